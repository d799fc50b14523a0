#include "effects/graphic_b/graphic_b_catalogue.h"

#include <vector>

#include "animation/effect_registry.h"
#include "effects/graphic_b/equalizer_effect.h"
#include "effects/graphic_b/line_group_effect.h"
#include "effects/graphic_b/matrix_effect.h"
#include "effects/graphic_b/mirror_effect.h"
#include "effects/graphic_b/nova_effect.h"
#include "effects/graphic_b/ping_effect.h"
#include "effects/graphic_b/psychedelic_effects.h"
#include "effects/graphic_b/rainbow_effects.h"
#include "effects/graphic_b/spooky_effect.h"
#include "effects/graphic_b/strobe_effects.h"
#include "effects/graphic_b/triple_zoom_effect.h"
#include "effects/graphic_b/turning_squares_effect.h"
#include "effects/graphic_b/twitch_effect.h"
#include "effects/graphic_b/typewrite_effect.h"
#include "effects/graphic_b/white_streak_effect.h"
#include "effects/graphic_b/x_line_effect.h"

namespace {

template <class Effect> text_fx* Make() { return new Effect; }

// The family's effects, a group of kindred effects at a time.
const std::vector<FxFactory> kFactories = {
    &Make<MatrixEffect>,
    // A ready-made picture flashing over the letters.
    &Make<PingEffect>,
    // Letters that flash.
    &Make<StrobeEffect>,
    &Make<Strobe2Effect>,
    // Letters under a glow of light: lines, a burst, a flare.
    &Make<LineGroupEffect>,
    &Make<NovaEffect>,
    &Make<WhiteStreakEffect>,
    // Letters with their reflection.
    &Make<MirrorEffect>,
    // Letters under a turning square.
    &Make<TurningSquaresEffect>,
    // Letters blended through colours.
    &Make<RainbowEffect>,
    &Make<RainbowRandomEffect>,
    // Letters swapped for random copies of themselves, for ever.
    &Make<Psychedelic1Effect>,
    &Make<Psychedelic2Effect>,
    // Letters riding columns of bars that never rest.
    &Make<EqualizerEffect>,
    // Glyphs placed by the effect itself, with lines crossing them.
    &Make<XLineEffect>,
    // Whole lines zoomed in as three copies.
    &Make<TripleZoomEffect>,
    // Letters after a swarm of squares, in the document.
    &Make<SpookyEffect>,
    // Letters that never stop twitching.
    &Make<TwitchEffect>,
    // Letters typed after a cursor.
    &Make<TypewriteEffect>,
};

} // namespace

void RegisterGraphicBEffects(EffectRegistry& registry)
{
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
