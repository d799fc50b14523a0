#pragma once
// "Blaster" and "Blaster 2": each letter starts several times its size at
// half opacity and shrinks into place, accelerating, while a blast flares
// over it: a disc, white in the middle, then the blast colour, then a
// darker, fainter shade of it, clear at three quarters of its radius. The
// blast changes size over the first half of the letter's time, then fades.
// "Blaster 2" draws a larger blast and shrinks it rather than growing it.
#include <cstdint>

#include "animation/fx_radial_disc.h"
#include "animation/speed_clip_effect.h"

class BlasterBase : public SpeedClipEffect {
public:
    enum Kind : std::uint8_t { kBlaster, kBlaster2 };

    std::uint32_t blast_color = 0; // 0x00BBGGRR
    double scale_factor = 0;
    std::uint16_t blast_id = 0;

    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    FxRadialDisc Blast(Form form) const;

protected:
    explicit BlasterBase(Kind kind);

private:
    Kind kind_;
};

class BlasterEffect : public fx_class<BlasterEffect, BlasterBase> {
public:
    BlasterEffect()
        : fx_class(kBlaster)
    {
    }
};

class Blaster2Effect : public fx_class<Blaster2Effect, BlasterBase> {
public:
    Blaster2Effect()
        : fx_class(kBlaster2)
    {
    }
};
