#include "effects/cyber_wave/cyber_wave_catalogue.h"

#include <vector>

#include "animation/effect_registry.h"
#include "effects/cyber_wave/alpha_wave_effect.h"
#include "effects/cyber_wave/blaster_effects.h"
#include "effects/cyber_wave/cyber_boxes_effects.h"
#include "effects/cyber_wave/cyber_talk_effect.h"
#include "effects/cyber_wave/cyber_type_effect.h"
#include "effects/cyber_wave/fly_in_wave_effect.h"
#include "effects/cyber_wave/lazer_beam_effect.h"
#include "effects/cyber_wave/ripple_effect.h"
#include "effects/cyber_wave/scan_effects.h"
#include "effects/cyber_wave/wave_effect.h"

namespace {

template <class Effect> text_fx* Make() { return new Effect; }

// The family's effects, a group of kindred effects at a time.
const std::vector<FxFactory> kFactories = {
    // Ready-made art: boxes sliding in, a laser drawing the letters.
    &Make<CyberBoxesEffect>,
    &Make<CyberColumnsEffect>,
    &Make<LazerBeamEffect>,
    // Letters carried along waves, or pulsing in one.
    &Make<AlphaWaveEffect>,
    &Make<FlyInWaveEffect>,
    &Make<RippleEffect>,
    &Make<WaveEffect>,
    // Letters under a glow of light: a blast, a beam, a flash.
    &Make<BlasterEffect>,
    &Make<Blaster2Effect>,
    &Make<CyberTypeEffect>,
    &Make<ScanEffect>,
    &Make<Scan2Effect>,
    // A random glyph of dots that gives way to the letter.
    &Make<CyberTalkEffect>,
};

} // namespace

void RegisterCyberWaveEffects(EffectRegistry& registry)
{
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
