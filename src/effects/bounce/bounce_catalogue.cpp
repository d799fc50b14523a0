#include "effects/bounce/bounce_catalogue.h"

#include "animation/effect_registry.h"
#include "effects/bounce/bounce_effect.h"
#include "effects/bounce/glyph_placing_effects.h"
#include "effects/bounce/hard_bounce_effect.h"
#include "effects/bounce/moving_bounce_effects.h"
#include "effects/bounce/scaling_bounce_effects.h"
#include "effects/bounce/scramble_effect.h"

namespace {

template <class Effect>
text_fx* Make()
{
    return new Effect;
}

constexpr FxFactory kFactories[] = {
    &Make<BounceEffect>,        &Make<DropEffect>,   &Make<HardBounceEffect>,
    &Make<BouncyEffect>,        &Make<PopOutEffect>, &Make<DoubleBounceEffect>,
    &Make<BounceStretchEffect>, &Make<JiggleEffect>, &Make<TriangleBounceEffect>,
    &Make<BounceSplitEffect>,   &Make<BlowInOutEffect>, &Make<ScrambleEffect>,
};

} // namespace

void RegisterBounceEffects(EffectRegistry& registry)
{
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
