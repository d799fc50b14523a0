#pragma once
// "Bitmap": each letter fades in behind a 6 × 6 mosaic of squares of one
// colour, each square flickering at a random opacity that shrinks frame by
// frame, until the mosaic goes. The flicker is a loop of frame actions,
// one list per mosaic frame; the fade is a tween.
#include "animation/clip_track_effect.h"

class BitmapEffect : public fx_class<BitmapEffect, ClipTrackEffect> {
public:
    std::int32_t fade_speed = 0; // ms
    std::uint32_t box_color = 0; // 0x00BBGGRR
    std::uint16_t box_id = 0; // the square clip of the build under way

    BitmapEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return MsToFrames(fade_speed); }
    std::uint32_t UnitMs() const override;
    // The square, the letter clip, then the effect clip, whose symbol
    // starts with an empty layer.
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Bitmap_FX"; }

    // The opacities of the mosaic frames: square opacities in frame i are
    // drawn from a(i) to 2 a(i) - 1 percent.
    std::vector<std::int32_t> Opacities() const;
    // The actions of a mosaic frame whose opacities start at a.
    static std::unique_ptr<DoActionTag> FlickerActions(std::int32_t a);
};
