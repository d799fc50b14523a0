#include "effects/stretch/stretch_catalogue.h"

#include <vector>

#include "animation/effect_registry.h"
#include "effects/stretch/big_hop_in_effect.h"
#include "effects/stretch/blow_in_effects.h"
#include "effects/stretch/diag_stretch_effect.h"
#include "effects/stretch/elastic_effect.h"
#include "effects/stretch/funnel_effects.h"
#include "effects/stretch/hyper_stretch_effect.h"
#include "effects/stretch/low_scale_effect.h"
#include "effects/stretch/pull_back_effect.h"
#include "effects/stretch/slide_up_effect.h"

namespace {

template <class Effect> text_fx* Make() { return new Effect; }

// The family's effects, a group of kindred effects at a time.
const std::vector<FxFactory> kFactories = {
    // Letters stretched and scaled into their place.
    &Make<BigHopInEffect>,
    &Make<BlowInEffect>,
    &Make<BlowInBounceEffect>,
    &Make<DiagStretchEffect>,
    &Make<ElasticEffect>,
    &Make<FunnelDownEffect>,
    &Make<FunnelUpEffect>,
    &Make<FunnelLeftEffect>,
    &Make<FunnelRightEffect>,
    &Make<HyperStretchEffect>,
    &Make<LowScaleEffect>,
    &Make<PullBackEffect>,
    // Glyphs placed by the effect itself.
    &Make<SlideUpEffect>,
};

} // namespace

void RegisterStretchEffects(EffectRegistry& registry)
{
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
