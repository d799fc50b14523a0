#include "effects/motion/motion_catalogue.h"

#include <vector>

#include "animation/effect_registry.h"

namespace {

template <class Effect> text_fx* Make() { return new Effect; }

// The family's effects, a group of kindred moves at a time.
const std::vector<FxFactory> kFactories = {
    // Single moves to the letter's place.

    // Jumps, loops and swings.

    // Letters shown more than once.

    // Moves driven by frame actions.

    // The whole text at once.

    // Gradient discs.
};

} // namespace

void RegisterMotionEffects(EffectRegistry& registry)
{
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
