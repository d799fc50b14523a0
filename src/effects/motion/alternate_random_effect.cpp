#include "effects/motion/alternate_random_effect.h"

#include "animation/fx_action_list.h"

AlternateRandomEffect::AlternateRandomEffect()
{
    SetName(L"Alternate Random", true);
    InitDefaults();
}

// The same rows, the speed saved as "fade_speed".
const FxParamTable* AlternateRandomEffect::Params() const { return Rows(true); }

FxUnitExtras AlternateRandomEffect::UnitExtras(Form, std::uint32_t, std::int32_t) const { return {}; }

// 50 < random(100): 49 of the 100 draws take the second half.
void AlternateRandomEffect::AddSecondHalfTest(FxActionList& actions) const
{
    actions.Assemble(L"Push(50, 100) RandomNumber Less2");
}

std::wstring AlternateRandomEffect::SecondHalfCondition() const { return L"random(100) > 50"; }
