#include "effects/graphic_b/graphic_b_catalogue.h"

#include <vector>

#include "animation/effect_registry.h"
#include "effects/graphic_b/rainbow_effects.h"
#include "effects/graphic_b/typewrite_effect.h"

namespace {

template <class Effect> text_fx* Make() { return new Effect; }

// The family's effects, a group of kindred effects at a time.
const std::vector<FxFactory> kFactories = {
    &Make<RainbowEffect>,
    &Make<RainbowRandomEffect>,
    &Make<TypewriteEffect>,
};

} // namespace

void RegisterGraphicBEffects(EffectRegistry& registry)
{
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
