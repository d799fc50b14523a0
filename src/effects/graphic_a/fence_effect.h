#pragma once
// "Fence": each letter grows out of a point and fades in while a fence,
// tinted with the effect's colour, rises behind it and then collapses and
// fades away. The fence is a ready-made shape drawn for a 25-point font,
// scaled to the item's font. The clip runs for the speed and stops; the
// unit is given twice that time.
#include <cstdint>

#include "animation/picture_clip_effect.h"

class FenceEffect : public fx_class<FenceEffect, PictureClipEffect> {
public:
    std::uint32_t fence_color = 0xFFFFFFFF; // 0x00BBGGRR

    FenceEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return 2 * F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(2); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Fence_FX"; }

protected:
    std::vector<FxSymbol> FormSymbols(Form form) override;
    void ForgetPictures() override;

private:
    // The fence rises and collapses.
    FxTable FenceTable(Form form) const;

    std::uint16_t fence_shape_id = 0;
    std::uint16_t fence_scaled_id = 0;
    std::uint16_t fence_anim_id = 0;
};
