/*
 * Adds the bounce, fade, split, pulse and related text effects to the effect registry as built-in
 * entries. Each effect class is represented by a pointer to a small function that creates it, and
 * RegisterBounceEffects passes these on in table order without creating an effect itself.
 */
#include "effects/bounce/bounce_catalogue.h"

#include "animation/effect_registry.h"
#include "effects/bounce/bounce_effect.h"
#include "effects/bounce/fade_effects.h"
#include "effects/bounce/flow_in_effect.h"
#include "effects/bounce/glyph_placing_effects.h"
#include "effects/bounce/hard_bounce_effect.h"
#include "effects/bounce/moving_bounce_effects.h"
#include "effects/bounce/pulse_effects.h"
#include "effects/bounce/scaling_bounce_effects.h"
#include "effects/bounce/scramble_effect.h"
#include "effects/bounce/split_effects.h"
#include "effects/bounce/triple_mirror_effect.h"
#include "effects/bounce/vibration_effects.h"

namespace {

// Gives every class the same function signature, so each must derive from text_fx and have a
// default constructor. The object comes from new, so whoever calls the factory has to see to its
// release.
template <class Effect> text_fx* Make() { return new Effect; }

// A new effect needs its header included above and a line here.
constexpr FxFactory kFactories[] = {
    &Make<BounceEffect>,
    &Make<DropEffect>,
    &Make<HardBounceEffect>,
    &Make<BouncyEffect>,
    &Make<PopOutEffect>,
    &Make<DoubleBounceEffect>,
    &Make<BounceStretchEffect>,
    &Make<JiggleEffect>,
    &Make<TriangleBounceEffect>,
    &Make<BounceSplitEffect>,
    &Make<BlowInOutEffect>,
    &Make<ScrambleEffect>,
    &Make<FadeInEffect>,
    &Make<XFadeInEffect>,
    &Make<BlurEffect>,
    &Make<FlowInEffect>,
    &Make<PulseEffect>,
    &Make<PulseOutEffect>,
    &Make<ZoomInEffect>,
    &Make<SplitEffect>,
    &Make<SplitTallEffect>,
    &Make<SplitWideEffect>,
    &Make<VibeEffect>,
    &Make<VibrationsEffect>,
    &Make<TripleMirrorEffect>,
};

} // namespace

void RegisterBounceEffects(EffectRegistry& registry)
{
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
