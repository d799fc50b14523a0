#include "effects/graphic_b/graphic_b_catalogue.h"

#include <vector>

#include "animation/effect_registry.h"
#include "effects/graphic_b/ping_effect.h"
#include "effects/graphic_b/x_line_effect.h"

namespace {

template <class Effect> text_fx* Make() { return new Effect; }

// The family's effects, a group of kindred effects at a time.
const std::vector<FxFactory> kFactories = {
    // A ready-made picture flashing over the letters.
    &Make<PingEffect>,
    // Glyphs placed by the effect itself, with lines crossing them.
    &Make<XLineEffect>,
};

} // namespace

void RegisterGraphicBEffects(EffectRegistry& registry)
{
    for (FxFactory make : kFactories)
        registry.AddBuiltIn(FxList::kEntry, make);
}
