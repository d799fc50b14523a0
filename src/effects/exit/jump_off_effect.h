#pragma once
// "Jump Off": each unit crouches wide and flat, springs back to shape as it
// rises to the item's origin line, and flies up off the stage while it fades.
#include "animation/unit_exit_effect.h"

class JumpOffEffect : public exit_fx_class<JumpOffEffect, UnitExitEffect> {
public:
    JumpOffEffect();

    // Two speeds per unit: the exit pass spaces the units by them.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    const FxParamTable* Params() const override;

    std::int32_t speed = 1000;

protected:
    FxTrack ExitTrack(const PlacedUnit& state, FxForm form) const override;

private:
    // Half the line height in twips: the y every unit crouches to.
    std::int32_t CrouchY() const;
};
