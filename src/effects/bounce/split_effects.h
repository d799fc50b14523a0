#pragma once
// Effects in which every unit fades in at its place while translucent copies
// of it split away and fade out.
// "Split": two half-transparent copies slide apart, one up and one down.
// "Split Tall" / "Split Wide": one copy grows taller (wider), first to half
// the stretch factor, then to the whole, while it fades out.
#include "effects/bounce/speed_clip_effect.h"

class SplitEffect : public SpeedClipEffect {
public:
    std::int32_t split_distance = 80;  // pixels; internal, never saved or shown

    SplitEffect();
    text_fx* Clone() const override;
    void SetDefaults() override;
    ParamTable Table() override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxClipTracks Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Split_FX"; }
};

// "Split Tall" and "Split Wide" share all but the axis they stretch.
class SplitStretchEffect : public SpeedClipEffect {
public:
    double stretch = 1.0;

    ParamTable Table() override;
    void SetDefaults() override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxClipTracks Tracks(Form form) const override;
    // Both write the symbol format of "Split Tall".
    const wchar_t* SymbolPrefix() const override { return L"SplitTall_FX"; }

protected:
    explicit SplitStretchEffect(bool wide) : wide_(wide) {}

private:
    bool wide_;
};

class SplitTallEffect : public SplitStretchEffect {
public:
    SplitTallEffect();
    text_fx* Clone() const override;
};

class SplitWideEffect : public SplitStretchEffect {
public:
    SplitWideEffect();
    text_fx* Clone() const override;
};
