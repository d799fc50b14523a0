#pragma once
// "Wide Turn": each letter sweeps almost once around a clockwise circle to
// the right of its resting place, spinning 355 degrees while it grows from
// a tenth of its size to ten times as wide and fades in to 70 %, speeding
// up; then it stands on its place, ten times as wide and 0.8 as tall, and
// shrinks evenly to its size while becoming opaque. The sweep takes 70 % of
// the frames, the shrink the rest.
// "Wide Turn Big": the letter swings over the top of the circle to its far
// side growing huge, back along the bottom shrinking, then stands ten by
// one and a half times its size and shrinks to it: 1.3 times the speed.
#include <cstdint>

#include "animation/speed_clip_effect.h"

class WideTurnBase : public SpeedClipEffect {
public:
    std::int32_t radius = 50; // pixels

    const wchar_t* SymbolPrefix() const override { return L"WideTurn_FX"; }

protected:
    // The sweep's and the shrink's frames of n: m = trunc(0.7 n), r = n − m.
    static std::int64_t SweepPart(std::int64_t n);
    // The letter's track: its tenth-sized, transparent start, the path's
    // jumps, the jump to the stretched state and the shrink of r frames.
    FxTable Table(std::vector<FxStep> path, const FxState& stretched, std::int64_t r) const;
    // The rows; filtered, the speed takes digits and one point and the radius
    // digits only.
    static const FxParamTable* Rows(bool filtered);
};

class WideTurnEffect : public fx_class<WideTurnEffect, WideTurnBase> {
public:
    WideTurnEffect();
    const FxParamTable* Params() const override { return Rows(true); }
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
};

class WideTurnBigEffect : public fx_class<WideTurnBigEffect, WideTurnBase> {
public:
    WideTurnBigEffect();
    const FxParamTable* Params() const override { return Rows(false); }
    // The swing over the top takes the shrink's share too: m + 2r.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
};
