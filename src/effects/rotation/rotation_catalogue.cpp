#include "effects/rotation/rotation_catalogue.h"

#include <vector>

#include "animation/effect_registry.h"

namespace {

template <class Effect> text_fx* Make() { return new Effect; }

// The family's effects, in the order of their names.
const std::vector<FxFactory> kFactories = {};

} // namespace

void RegisterRotationEffects(EffectRegistry& registry)
{
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
