#pragma once
// Effects that make every unit appear where it stands by fading.
// "Fade In": from transparent to opaque.
// "X Fade In": five waves of four translucent copies on the unit's
// diagonals, each wave closer, then the unit fades in.
// "Blur": the unit fades in while two translucent copies, one on each side,
// fade in and slide onto it.
#include "animation/speed_clip_effect.h"

class FadeInEffect : public fx_class<FadeInEffect, SpeedClipEffect> {
public:
    FadeInEffect();
    // The speed is saved as "fade_speed" and its field takes any text.
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"FadeIn_FX"; }
};

class XFadeInEffect : public fx_class<XFadeInEffect, SpeedClipEffect> {
public:
    // Internal: the copies always come in 5 waves 100 ms apart.
    std::int32_t ghost_interval = 100; // ms
    std::int32_t ghost_count = 5;

    XFadeInEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"XFadeIn_FX"; }
};

class BlurEffect : public fx_class<BlurEffect, SpeedClipEffect> {
public:
    BlurEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 500>(); }
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Blur_FX"; }
    // The unit's placement gives both copies and the letter their
    // character, in the order each form writes them.
    bool DefineSwfSymbols(text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter) override;
    bool DefineFlaSymbols(text_item* item, FlaDocument* document) override;
};
