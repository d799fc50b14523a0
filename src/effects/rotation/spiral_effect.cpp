#include "effects/rotation/spiral_effect.h"

#include <algorithm>

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

// A leg's end: height (twips, up negative), scales and alpha, turned half
// a turn on the far side of the loop.
FxState At(std::int32_t y, double scale_x, double scale_y, double alpha, bool turned = false)
{
    const double angle = turned ? 180 : 0;
    return {.y = y, .scale_x = scale_x, .scale_y = scale_y, .angle0 = angle, .angle1 = angle, .alpha = alpha};
}

} // namespace

SpiralEffect::SpiralEffect()
{
    SetName(L"Spiral", true);
    InitDefaults();
}

const FxParamTable* SpiralEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(400, 0),
        {.field = FxField<&SpiralEffect::loop_radius>(), .default_value = 50},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t SpiralEffect::UnitFrames() const { return fxlimits::Add(fxlimits::Mul(8, F()), 2); }

FxTable SpiralEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const std::int64_t a64 = 20 * static_cast<std::int64_t>(loop_radius);
    const std::int32_t a = static_cast<std::int32_t>(std::clamp<std::int64_t>(a64, -2000000000, 2000000000));
    const std::int32_t b = static_cast<std::int32_t>(T(a * 0.6));
    const bool swf = form == Form::kSwf;
    const std::uint32_t flags = kMove | kScale | kAlpha;
    auto leg = [&](const FxState& to) { return FxStep{.frames = f, .flags = flags, .to = to}; };
    // The turn-overs: one frame each, turned at the top, upright at the
    // bottom.
    auto turn_over
        = [&](const FxState& to) { return FxStep{.kind = FxStep::Kind::kJump, .to = to, .colour = FxColour::kAlpha}; };
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .steps = {
            leg(At(-b, 0.75, 0.5, 0.8)),
            leg(At(-a, 0.75, 0.06, 0.6)),
            turn_over(At(-a, 0.75, 0.06, 0.6, true)),
            // On the way down the movie and the document flatten the letter
            // differently.
            leg(At(-b, 0.75, swf ? 0.06 : 0.5, 0.4, true)),
            leg(At(0, 0.75, swf ? 0.5 : 0.75, 0.25, true)),
            leg(At(b, 0.75, swf ? 0.75 : 0.5, 0.4, true)),
            leg(At(a, 0.75, 0.06, 0.6, true)),
            turn_over(At(a, 0.75, 0.06, 0.6)),
            leg(At(b, 0.75, 0.5, 0.8)),
            leg(FxState{}),
        },
        // The letter shows first as the letter clip itself.
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
    };
    return {.tracks = {letter}};
}
