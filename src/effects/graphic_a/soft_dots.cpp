/*
 * Builds a soft dot's disc for the movie or the document; repeating the centre colour at the clear
 * rim keeps the fade from shifting hue, unless `outer` replaces it.
 */
#include "effects/graphic_a/soft_dots.h"

namespace fxdots {

FxRadialDisc Dot(FxForm form, std::int32_t radius, std::int32_t fla_radius, std::uint32_t colour, const FxRgb* outer)
{
    const FxRgb centre = FxRgb::Of(colour);
    const bool swf = form == FxForm::kSwf;
    return {.radius = swf ? radius : fla_radius,
        .gradient_size = swf ? 2 * radius : fla_radius,
        .stops = {{.ratio = 0, .colour = centre}, {.ratio = 255, .colour = outer ? *outer : centre, .alpha = 0}}};
}

} // namespace fxdots
