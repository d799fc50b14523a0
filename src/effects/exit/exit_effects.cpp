/*
 * Gives the registry one factory function per effect, the table's rows for the exit list and then
 * Drop Shadow for the entry list; no effect is constructed until a factory is called.
 */
#include "effects/exit/exit_effects.h"

#include "animation/effect_registry.h"
#include "effects/exit/blur_out_effect.h"
#include "effects/exit/directional_exit_effect.h"
#include "effects/exit/drop_shadow_effect.h"
#include "effects/exit/explode2_effect.h"
#include "effects/exit/explode_effect.h"
#include "effects/exit/fade_out_effect.h"
#include "effects/exit/flow_out_effect.h"
#include "effects/exit/jump_off_effect.h"
#include "effects/exit/single_tween_exit_effect.h"
#include "effects/exit/skew_off_effect.h"
#include "effects/exit/spin_exit_effect.h"
#include "effects/exit/stretch_fade_exit_effect.h"

namespace {

// Each call returns a new heap object as a raw pointer; Effect needs a default constructor and a
// conversion to text_fx*.
template <class Effect> text_fx* Make() { return new Effect; }

constexpr FxFactory kExits[] = {
    Make<ExitDownEffect>,
    Make<ExitLeftEffect>,
    Make<ExitRightEffect>,
    Make<ExitUpEffect>,
    Make<FadeOutEffect>,
    Make<FadeOutTallEffect>,
    Make<FadeOutWideEffect>,
    Make<BlowOutEffect>,
    Make<BlurOutEffect>,
    Make<ExplodeEffect>,
    Make<Explode2Effect>,
    Make<FallAwayEffect>,
    Make<HelicopterEffect>,
    Make<ScaleAwayEffect>,
    Make<SlideAwayEffect>,
    Make<SlideDownEffect>,
    Make<JumpOffEffect>,
    Make<SkewOffEffect>,
    Make<FlowOutEffect>,
    Make<SpinAwayEffect>,
    Make<SpinOutEffect>,
};

} // namespace

void RegisterExitEffects(EffectRegistry& registry)
{
    // Adds every row under kExit in table order, so an effect for another list needs its own call.
    for (FxFactory make : kExits)
        registry.AddBuiltIn(FxList::kExit, make);
    registry.AddBuiltIn(FxList::kEntry, Make<DropShadowEffect>);
}
