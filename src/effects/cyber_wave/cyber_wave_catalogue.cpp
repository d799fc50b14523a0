#include "effects/cyber_wave/cyber_wave_catalogue.h"

#include <vector>

#include "animation/effect_registry.h"
#include "effects/cyber_wave/cyber_boxes_effects.h"
#include "effects/cyber_wave/lazer_beam_effect.h"

namespace {

template <class Effect> text_fx* Make() { return new Effect; }

// The family's effects, a group of kindred effects at a time.
const std::vector<FxFactory> kFactories = {
    // Ready-made art: boxes sliding in, a laser drawing the letters.
    &Make<CyberBoxesEffect>,
    &Make<CyberColumnsEffect>,
    &Make<LazerBeamEffect>,
};

} // namespace

void RegisterCyberWaveEffects(EffectRegistry& registry)
{
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
