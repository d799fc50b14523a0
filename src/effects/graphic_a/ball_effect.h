#pragma once
// "Ball": a ball in the effect's colour swells and shrinks away at each
// letter's place, then the letter pops up from a quarter of its size,
// overshoots to one and a half times its size and settles. The ball is a
// ready-made shape drawn for a 25-point font, scaled to the item's font
// and tinted by a script when the clip starts.
#include <cstdint>

#include "animation/picture_clip_effect.h"

class BallEffect : public fx_class<BallEffect, PictureClipEffect> {
public:
    std::uint32_t ball_color = 0xFFFFFFFF; // 0x00BBGGRR

    BallEffect();
    const FxParamTable* Params() const override;
    // The ball's life, then the letter's pop: twice the speed's frames.
    std::uint32_t UnitFrames() const override { return 2 * F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(2); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Ball_FX"; }

protected:
    std::vector<FxSymbol> FormSymbols(Form form) override;
    void ForgetPictures() override;

private:
    // The ball grows to full size and shrinks to nothing.
    FxTable BallTable(Form form) const;

    std::uint16_t ball_shape_id = 0;
    std::uint16_t ball_scaled_id = 0;
    std::uint16_t ball_anim_id = 0;
};
