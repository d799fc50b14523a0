#pragma once
// "Jump Off": each unit crouches wide and flat, springs back to shape as it
// rises to the item's origin line, and flies up off the stage while it fades.
#include "animation/speed_exit.h"
#include "animation/unit_exit_effect.h"

// Two speeds per unit: the exit pass spaces the units by them.
class JumpOffEffect : public exit_fx_class<JumpOffEffect, SpeedExit<UnitExitEffect, 1000, 2>> {
public:
    JumpOffEffect();

    const FxParamTable* Params() const override;

protected:
    FxTrack ExitTrack(const PlacedUnit& state, FxForm form) const override;

private:
    // Half the line height in twips: the y every unit crouches to.
    std::int32_t CrouchY() const;
};
