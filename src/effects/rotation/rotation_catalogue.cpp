/*
 * Hands a factory for each effect in its table to the effect registry. The table holds plain
 * function pointers, one instantiation of Make per effect class, so building the table constructs
 * no effect. The registering function walks it from front to back and files every entry under the
 * entry list. A further effect needs its header included here and its own line in the table.
 */
#include "effects/rotation/rotation_catalogue.h"

#include <vector>

#include "animation/effect_registry.h"
#include "effects/rotation/diamond_effect.h"
#include "effects/rotation/double_dip_effect.h"
#include "effects/rotation/drop_flip_effect.h"
#include "effects/rotation/flip_in_split_effect.h"
#include "effects/rotation/flying_roll_effect.h"
#include "effects/rotation/h_spinner_effect.h"
#include "effects/rotation/kick_in_effect.h"
#include "effects/rotation/multi_skew_effect.h"
#include "effects/rotation/quarter_turn_effect.h"
#include "effects/rotation/revert_effects.h"
#include "effects/rotation/rotate360_effect.h"
#include "effects/rotation/skew_effect.h"
#include "effects/rotation/small_roll_effect.h"
#include "effects/rotation/spin_thru_effect.h"
#include "effects/rotation/spinner_effect.h"
#include "effects/rotation/spiral_effect.h"
#include "effects/rotation/stair_flip_effect.h"
#include "effects/rotation/turn_in_effects.h"
#include "effects/rotation/turn_up_effect.h"
#include "effects/rotation/twist_effects.h"
#include "effects/rotation/whirlpool_effects.h"
#include "effects/rotation/wide_turn_effects.h"

namespace {

// Gives each effect class a function of the same signature, so one vector can hold them all. The
// class must be default constructible and convert to text_fx. Nothing here keeps the new object,
// so whoever calls the factory has to take charge of it.
template <class Effect> text_fx* Make() { return new Effect; }

// The family's effects, in the order of their names.
const std::vector<FxFactory> kFactories = {
    &Make<Rotate360Effect>,
    &Make<DiamondEffect>,
    &Make<DoubleDipEffect>,
    &Make<DoubleQuarterTurnEffect>,
    &Make<DropFlipEffect>,
    &Make<FlyingRollEffect>,
    &Make<KickInEffect>,
    &Make<FlipInSplitEffect>,
    &Make<MultiSkewEffect>,
    &Make<QuarterTurnEffect>,
    &Make<RevertEffect>,
    &Make<Revert2Effect>,
    &Make<SkewEffect>,
    &Make<SmallRollEffect>,
    &Make<SpinnerEffect>,
    &Make<HSpinnerEffect>,
    &Make<SpiralEffect>,
    &Make<TurnUpEffect>,
    &Make<TwistEffect>,
    &Make<SwirlEffect>,
    &Make<SpinThruEffect>,
    &Make<StairFlipEffect>,
    &Make<TurnInFromLeftEffect>,
    &Make<TurnInFromRightEffect>,
    &Make<WhirlpoolEffect>,
    &Make<WhirlpoolAlternateEffect>,
    &Make<WideTurnEffect>,
    &Make<WideTurnBigEffect>,
};

} // namespace

// Call this only once static initialisation is over: kFactories is a vector filled at that stage,
// and an earlier call could find it empty.
void RegisterRotationEffects(EffectRegistry& registry)
{
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
