#pragma once
// What the soft-dot effects share: their two parameter rows and the dot,
// a disc whose radial gradient fades from the dots' colour to clear.
#include <cstdint>

#include "animation/fx_params.h"
#include "animation/fx_radial_disc.h"
#include "animation/speed_clip_effect.h"

namespace fxdots {

// The parameter rows of the dot effects: the phase or unit speed saved as
// `speed_attribute`, and the dots' colour.
template <class Effect> const FxParamTable* Params(const char* speed_attribute, int default_ms, std::uint32_t delay_ms);

// A soft dot of `radius` twips in the movie, whose gradient fills it; the
// document draws it `fla_radius` large, with a gradient of its own size.
// The outer end of the gradient is the dots' colour, clear, unless `outer`
// says another.
FxRadialDisc Dot(
    FxForm form, std::int32_t radius, std::int32_t fla_radius, std::uint32_t colour, const FxRgb* outer = nullptr);

} // namespace fxdots

template <class Effect>
const FxParamTable* fxdots::Params(const char* speed_attribute, int default_ms, std::uint32_t delay_ms)
{
    static const FxParamRow rows[] = {
        FxSpeedRow(speed_attribute, default_ms, FxField<&SpeedClipEffect::speed>(), 0),
        FxColorRow("dot_color", FxField<&Effect::dot_color>(), 0xFFFFFFFF),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = delay_ms, .default_apply = text_fx::kLetter};
    return &table;
}
