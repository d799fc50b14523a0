#pragma once
// "Fire": a small fire burns under each letter. A flame picture flickers
// through a fixed run of stretches and squashes while three smoke puffs
// rise from it and fade, and the letter rises out of the fire from a flat
// sliver to full size; then the flame shrinks to nothing and the fire is
// taken away. Flame and smoke are bitmaps drawn for a 32-point font.
#include <cstdint>

#include "animation/picture_clip_effect.h"

class FireEffect : public fx_class<FireEffect, PictureClipEffect> {
public:
    FireEffect();
    const FxParamTable* Params() const override;
    // The fire burns for six steps of the speed.
    std::uint32_t UnitFrames() const override { return 6 * F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(6); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Fire_FX"; }

protected:
    std::vector<FxSymbol> FormSymbols(Form form) override;
    void ForgetPictures() override;

private:
    // The smoke puffs and the flame.
    FxTable FireTable(Form form) const;

    std::uint16_t fire_anim_id = 0;
    std::uint16_t flame_shape_id = 0;
    std::uint16_t flame_bitmap_id = 0;
    std::uint16_t smoke_bitmap_id = 0;
    std::uint16_t smoke_shape_id = 0;
};
