/*
 * Holds one factory function for each stretch and scale effect and hands them all to the registry
 * as built-in entry effects. The registry receives function pointers, so an effect object appears
 * only when one of them is called. A new effect needs its header included and a line in the list.
 */
#include "effects/stretch/stretch_catalogue.h"

#include <vector>

#include "animation/effect_registry.h"
#include "effects/stretch/big_hop_in_effect.h"
#include "effects/stretch/blow_in_effects.h"
#include "effects/stretch/cross_effect.h"
#include "effects/stretch/diag_stretch_effect.h"
#include "effects/stretch/elastic_effect.h"
#include "effects/stretch/frequency_effect.h"
#include "effects/stretch/funnel_effects.h"
#include "effects/stretch/hyper_stretch_effect.h"
#include "effects/stretch/low_scale_effect.h"
#include "effects/stretch/pull_back_effect.h"
#include "effects/stretch/pulled_effects.h"
#include "effects/stretch/pump_stretch_effect.h"
#include "effects/stretch/rubber_effect.h"
#include "effects/stretch/scale_in_effect.h"
#include "effects/stretch/slide_up_effect.h"
#include "effects/stretch/splash_in_effect.h"
#include "effects/stretch/squeeze_effect.h"
#include "effects/stretch/stretch_step_effects.h"
#include "effects/stretch/tilted_stretch_effect.h"
#include "effects/stretch/triple_char_effect.h"
#include "effects/stretch/uncompress_effect.h"
#include "effects/stretch/zoom_flash_effect.h"

namespace {

// Each instantiation is a separate function with the one signature the list stores. The caller
// gets a new heap object through its base pointer, and Effect needs a public default constructor.
template <class Effect> text_fx* Make() { return new Effect; }

// The family's effects, a group of kindred effects at a time.
const std::vector<FxFactory> kFactories = {
    // Letters stretched and scaled into their place.
    &Make<BigHopInEffect>,
    &Make<BlowInEffect>,
    &Make<BlowInBounceEffect>,
    &Make<CrossEffect>,
    &Make<DiagStretchEffect>,
    &Make<ElasticEffect>,
    &Make<FrequencyEffect>,
    &Make<FunnelDownEffect>,
    &Make<FunnelUpEffect>,
    &Make<FunnelLeftEffect>,
    &Make<FunnelRightEffect>,
    &Make<HyperStretchEffect>,
    &Make<LowScaleEffect>,
    &Make<PullBackEffect>,
    &Make<PulledLeftEffect>,
    &Make<PulledRightEffect>,
    &Make<PumpStretchEffect>,
    &Make<RubberEffect>,
    &Make<ScaleInEffect>,
    &Make<SqueezeEffect>,
    &Make<StretchStepEffect>,
    &Make<StretchStep2Effect>,
    &Make<TiltedStretchEffect>,
    &Make<TripleCharEffect>,
    &Make<UncompressEffect>,
    &Make<ZoomFlashEffect>,
    // Glyphs placed by the effect itself.
    &Make<SlideUpEffect>,
    // Whole lines splashed in.
    &Make<SplashInEffect>,
};

} // namespace

// kFactories is filled during start-up initialisation, so this must not run from another unit's
// static initialiser.
void RegisterStretchEffects(EffectRegistry& registry)
{
    // Effects reach the registry in list order, so moving a line changes the order of
    // registration.
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
