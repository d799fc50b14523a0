#pragma once
// "Line Drop": a short line of the chosen colour slides in above the
// letter's column at the drop distance and on out again, the letter
// unfolds out of it and drops into its place.
#include <cstdint>

#include "animation/fx_line_clip.h"
#include "animation/speed_clip_effect.h"

class LineDropEffect : public fx_class<LineDropEffect, SpeedClipEffect> {
public:
    std::int32_t drop_distance = 100; // pixels
    std::uint32_t line_color = 0xFFFFFF; // 0x00BBGGRR
    std::uint16_t line_id = 0;

    LineDropEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return 2 * F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(2); }
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"LineDrop_FX"; }

private:
    // The line's length: one and a half font heights.
    std::int32_t LineLength() const;
    FxLineClip Line() const;
};
