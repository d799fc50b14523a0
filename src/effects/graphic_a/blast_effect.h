#pragma once
// "Blast": two turning copies of a ready-made explosion, tinted with the
// effect's colour, grow and fade at each letter's place while the letter
// grows out of it from a tenth of its size. The explosion is a bitmap of
// 150 x 150 pixels centred on the letter.
#include <cstdint>

#include "animation/picture_clip_effect.h"

class BlastEffect : public fx_class<BlastEffect, PictureClipEffect> {
public:
    std::uint32_t blast_color = 0xFFFFFFFF; // 0x00BBGGRR

    BlastEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Blast_FX"; }

protected:
    std::vector<FxSymbol> FormSymbols(Form form) override;
    void ForgetPictures() override;

private:
    // The two copies of the explosion.
    FxTable ExplosionTable(Form form) const;

    std::uint16_t blast_bitmap_id = 0;
    std::uint16_t explosion_id = 0;
    std::uint16_t blast_anim_id = 0;
};
