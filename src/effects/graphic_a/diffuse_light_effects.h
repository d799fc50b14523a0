#pragma once
// "Diffuse Light" and "Diffuse Light 2": a soft light disc, three font
// sizes across, shrinks to half while the letter fades in, then to a tenth
// while it fades out. The second twin starts letter and light twice their
// size with the x axis turned by 45 degrees and straightens them.
#include <cstdint>

#include "animation/fx_radial_disc.h"
#include "animation/speed_clip_effect.h"

struct DiffuseLightVariant;

class DiffuseLightBase : public SpeedClipEffect {
public:
    std::uint32_t light_color = 0xFFFFFFFF; // 0x00BBGGRR
    std::uint16_t light_id = 0;

    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    FxRadialDisc Light(Form form) const;

protected:
    explicit DiffuseLightBase(const DiffuseLightVariant& variant);

private:
    const DiffuseLightVariant& variant_;
};

class DiffuseLightEffect : public fx_class<DiffuseLightEffect, DiffuseLightBase> {
public:
    DiffuseLightEffect();
};

class DiffuseLight2Effect : public fx_class<DiffuseLight2Effect, DiffuseLightBase> {
public:
    DiffuseLight2Effect();
};
