#pragma once
// "Lazer Beam": a laser draws each letter. Four horizontal beams in the
// laser's colour run from the letter's centre to the stage's right edge and
// sweep up and down across it, a glowing disc pulses at its centre and a
// star grows and shrinks there; halfway through, the letter zooms in from
// a quarter of its size while it fades in, and at the end the laser is
// gone. The panel ties the delay between letters to four times the speed,
// so each letter's laser starts about when the previous one ends.
#include <cstdint>

#include "animation/picture_clip_effect.h"

class LazerBeamEffect : public fx_class<LazerBeamEffect, PictureClipEffect> {
public:
    std::uint32_t lazer_color = 0x00FF00; // 0x00BBGGRR

    LazerBeamEffect();
    const FxParamTable* Params() const override;
    bool ControlsToParams() override;
    // Four quarters of the speed's frames.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(4); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"LazerBeam_FX"; }

protected:
    std::vector<FxSymbol> FormSymbols(Form form) override;
    void ForgetPictures() override;

private:
    // The beams, the glow and the star, all from the first frame.
    FxTable AnimTable(Form form) const;
    FxSymbol Beam();

    std::uint16_t anim_clip_id = 0;
    std::uint16_t beam_id = 0;
    std::uint16_t glow_id = 0;
    std::uint16_t star_id = 0;
    std::uint16_t star_bitmap_id = 0;
};
