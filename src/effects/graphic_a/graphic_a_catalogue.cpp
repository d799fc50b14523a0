/*
 * Holds the list of factories for one family of effects and passes it to the registry. No effect
 * is created here: the registry gets function pointers and can make an effect when it needs one. A
 * new effect needs its header above and one line in kFactories.
 */
#include "effects/graphic_a/graphic_a_catalogue.h"

#include <vector>

#include "animation/effect_registry.h"
#include "effects/graphic_a/airport_effect.h"
#include "effects/graphic_a/ball_effect.h"
#include "effects/graphic_a/bang_effect.h"
#include "effects/graphic_a/bitmap_effect.h"
#include "effects/graphic_a/blast_effect.h"
#include "effects/graphic_a/boggle_effect.h"
#include "effects/graphic_a/creatures_effect.h"
#include "effects/graphic_a/dance_beat_effect.h"
#include "effects/graphic_a/diffuse_light_effects.h"
#include "effects/graphic_a/dot_poof_effect.h"
#include "effects/graphic_a/dot_trail_effect.h"
#include "effects/graphic_a/dots_effect.h"
#include "effects/graphic_a/explode_in_effect.h"
#include "effects/graphic_a/fence_effect.h"
#include "effects/graphic_a/fire_effect.h"
#include "effects/graphic_a/heart_beat_effect.h"
#include "effects/graphic_a/hickup_effects.h"
#include "effects/graphic_a/letter_field_effects.h"

namespace {

// Gives every effect class a factory of the same type. The class needs a constructor without
// arguments and must convert to text_fx; the caller owns the new object.
template <class Effect> text_fx* Make() { return new Effect; }

// The family's effects, a group of kindred effects at a time.
const std::vector<FxFactory> kFactories = {
    // Gradient discs and lights.
    &Make<DiffuseLightEffect>,
    &Make<DiffuseLight2Effect>,
    &Make<DotPoofEffect>,
    &Make<DotsEffect>,
    &Make<DotTrailEffect>,
    &Make<ExplodeInEffect>,

    // Scripted loops.
    &Make<AirportEffect>,
    &Make<BitmapEffect>,
    &Make<LetterFieldEffect>,
    &Make<LetterFieldSpinEffect>,

    // Copies, beats and gulps.
    &Make<BangEffect>,
    &Make<BoggleEffect>,
    &Make<CreaturesEffect>,
    &Make<DanceBeatEffect>,
    &Make<HeartBeatEffect>,
    &Make<HickupEffect>,
    &Make<HickupRotateEffect>,

    // Ready-made pictures.
    &Make<BallEffect>,
    &Make<BlastEffect>,
    &Make<FenceEffect>,
    &Make<FireEffect>,
};

} // namespace

// Adds the effects in the order of kFactories. That vector is filled during static initialisation,
// so the call must come after it.
void RegisterGraphicAEffects(EffectRegistry& registry)
{
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
