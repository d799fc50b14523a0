#include "effects/graphic_a/graphic_a_catalogue.h"

#include <vector>

#include "animation/effect_registry.h"

namespace {

template <class Effect> text_fx* Make() { return new Effect; }

// The family's effects, a group of kindred effects at a time.
const std::vector<FxFactory> kFactories = {
    // Gradient discs and lights.

    // Scripted loops.

    // Copies, beats and gulps.

    // Ready-made pictures.
};

} // namespace

void RegisterGraphicAEffects(EffectRegistry& registry)
{
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
