#pragma once
// Every family of built-in effects, in one table. The catalogue lives below
// the effect libraries, so it cannot name them; the program hands it this
// table once, and from then on every EffectRegistry::RegisterAll announces
// each family before it makes the prototypes.
#include <span>

#include "animation/effect_registry.h"

// The families, in the order they announce their effects.
std::span<const FxFamily> EffectFamilies();

// Makes the catalogue announce every family whenever it registers.
void UseEffectFamilies(EffectRegistry& registry = EffectRegistry::Get());
