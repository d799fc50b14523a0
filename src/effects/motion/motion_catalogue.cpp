/*
 * Turns a list of effect classes into entries of the effect registry. Each class named in
 * kFactories becomes an instance of Make, and RegisterMotionEffects hands the registry those
 * function pointers in table order, without building an effect itself. A new effect therefore
 * needs its header included and one line in the table. The table is a vector filled during static
 * initialisation, so registration must not be started from another source file's static
 * initialiser, which could run first and find it empty.
 */
#include "effects/motion/motion_catalogue.h"

#include <vector>

#include "animation/effect_registry.h"
#include "effects/motion/alternate_effect.h"
#include "effects/motion/alternate_random_effect.h"
#include "effects/motion/bump_effect.h"
#include "effects/motion/collision_effect.h"
#include "effects/motion/come_in_effect.h"
#include "effects/motion/come_together_effect.h"
#include "effects/motion/come_together_step_effect.h"
#include "effects/motion/criss_cross_effect.h"
#include "effects/motion/dimension_effect.h"
#include "effects/motion/earthquake_effect.h"
#include "effects/motion/elevator_effect.h"
#include "effects/motion/fall_split_effects.h"
#include "effects/motion/flag_effect.h"
#include "effects/motion/floater_effect.h"
#include "effects/motion/from_anywhere_effect.h"
#include "effects/motion/from_edge_effects.h"
#include "effects/motion/glow_circle_effect.h"
#include "effects/motion/jump_fall_in_effect.h"
#include "effects/motion/leapfrog_effect.h"
#include "effects/motion/lift_shadow_effect.h"
#include "effects/motion/line_drop_effect.h"
#include "effects/motion/mini_drop_effect.h"
#include "effects/motion/multi_fly_in_effect.h"
#include "effects/motion/shadow_trail_effects.h"
#include "effects/motion/shocked_effects.h"
#include "effects/motion/side_split_effects.h"
#include "effects/motion/silent_effect.h"
#include "effects/motion/sprint_effects.h"
#include "effects/motion/square_zig_zag_effect.h"
#include "effects/motion/stitch_effect.h"
#include "effects/motion/surfin_effect.h"
#include "effects/motion/sway_effect.h"
#include "effects/motion/ticker_effects.h"
#include "effects/motion/u_turn_effect.h"
#include "effects/motion/unravel_effect.h"
#include "effects/motion/up_down_effect.h"
#include "effects/motion/wall_bang_effect.h"
#include "effects/motion/zipper_effect.h"

namespace {

// Returning the base pointer gives each instance the same signature, which is what lets unrelated
// effects share one table. The class must derive from text_fx and be constructible without
// arguments, so twins set what tells them apart in their own constructors, as ShockedRightEffect
// does with side_. The object comes from a plain new and nothing here keeps it: whoever calls the
// factory must see to its release.
template <class Effect> text_fx* Make() { return new Effect; }

// The family's effects, a group of kindred moves at a time.
const std::vector<FxFactory> kFactories = {
    // Single moves to the letter's place.
    &Make<FromLeftEffect>,
    &Make<FromRightEffect>,
    &Make<FromTopEffect>,
    &Make<FromBottomEffect>,
    &Make<BumpEffect>,
    &Make<ComeInEffect>,
    &Make<MiniDropEffect>,
    &Make<StitchEffect>,
    &Make<SquareZigZagEffect>,
    &Make<UpDownEffect>,
    &Make<UTurnEffect>,
    &Make<WallBangEffect>,

    // Jumps, loops and swings.
    &Make<JumpFallInEffect>,
    &Make<LeapfrogEffect>,
    &Make<FlagEffect>,
    &Make<FloaterEffect>,
    &Make<SurfinEffect>,
    &Make<SwayEffect>,

    // Letters shown more than once.
    &Make<ComeTogetherEffect>,
    &Make<ComeTogetherStepEffect>,
    &Make<ZipperEffect>,
    &Make<LiftShadowEffect>,
    &Make<DimensionEffect>,
    &Make<ShadowTrailEffect>,
    &Make<ShadowTrailScaledEffect>,
    &Make<MultiFlyInEffect>,
    &Make<FallSplitOffEffect>,
    &Make<FallSplitThruEffect>,
    &Make<SideSplitLeftEffect>,
    &Make<SideSplitRightEffect>,
    &Make<ShockedLeftEffect>,
    &Make<ShockedRightEffect>,
    &Make<SprintFromLeftEffect>,
    &Make<SprintFromRightEffect>,
    &Make<SprintToMiddleEffect>,
    &Make<SprintToMiddleHangEffect>,

    // Moves driven by frame actions.
    &Make<AlternateEffect>,
    &Make<AlternateRandomEffect>,
    &Make<CollisionEffect>,
    &Make<CrissCrossEffect>,
    &Make<EarthquakeEffect>,
    &Make<FromAnywhereEffect>,
    &Make<UnravelEffect>,

    // The whole text at once.
    &Make<ElevatorEffect>,
    &Make<SilentEffect>,
    &Make<TickerFromLeftEffect>,
    &Make<TickerFromRightEffect>,

    // Gradient discs.
    &Make<GlowCircleEffect>,
    &Make<LineDropEffect>,
};

} // namespace

// Keeps no record of earlier calls: a second call passes the same factories to the registry again,
// in the same order.
void RegisterMotionEffects(EffectRegistry& registry)
{
    // The whole table goes to the kEntry list, so an effect meant for another list can't simply be
    // added to kFactories.
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
