#include "effects/graphic_b/graphic_b_catalogue.h"

#include <vector>

#include "animation/effect_registry.h"
#include "effects/graphic_b/mirror_effect.h"
#include "effects/graphic_b/turning_squares_effect.h"
#include "effects/graphic_b/twitch_effect.h"

namespace {

template <class Effect> text_fx* Make() { return new Effect; }

// The family's effects, a group of kindred effects at a time.
const std::vector<FxFactory> kFactories = {
    // Letters with their reflection.
    &Make<MirrorEffect>,
    // Letters under a turning square.
    &Make<TurningSquaresEffect>,
    // Letters that never stop twitching.
    &Make<TwitchEffect>,
};

} // namespace

void RegisterGraphicBEffects(EffectRegistry& registry)
{
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
