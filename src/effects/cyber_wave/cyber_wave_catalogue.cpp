#include "effects/cyber_wave/cyber_wave_catalogue.h"

#include <vector>

#include "animation/effect_registry.h"
#include "effects/cyber_wave/alpha_wave_effect.h"
#include "effects/cyber_wave/fly_in_wave_effect.h"
#include "effects/cyber_wave/ripple_effect.h"
#include "effects/cyber_wave/wave_effect.h"

namespace {

template <class Effect> text_fx* Make() { return new Effect; }

// The family's effects, a group of kindred effects at a time.
const std::vector<FxFactory> kFactories = {
    // Letters carried along waves, or pulsing in one.
    &Make<AlphaWaveEffect>,
    &Make<FlyInWaveEffect>,
    &Make<RippleEffect>,
    &Make<WaveEffect>,
};

} // namespace

void RegisterCyberWaveEffects(EffectRegistry& registry)
{
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
