#pragma once
// "Turning Squares": each letter is covered by a square of one colour, five
// times the font size, tilted and three-quarters opaque, that turns upright
// while it shrinks and fades to half in the first half of the time, then
// spins half a turn away to a speck and fades out in the second, while the
// letter fades in under it.
#include "animation/clip_track_effect.h"

class TurningSquaresEffect : public fx_class<TurningSquaresEffect, ClipTrackEffect> {
public:
    std::int32_t fade_speed = 0; // ms
    std::uint32_t square_color = 0; // 0x00BBGGRR
    std::uint16_t square_id = 0; // the square clip of the build under way

    TurningSquaresEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return MsToFrames(fade_speed); }
    std::uint32_t UnitMs() const override;
    // The square, the letter clip, then the effect clip.
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"TurningSquares_FX"; }
};
