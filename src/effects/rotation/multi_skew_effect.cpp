#include "effects/rotation/multi_skew_effect.h"

#include <iterator>

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

// Each phase: the state the letter jumps to, and the scale it shrinks to
// (upright) over the phase.
struct Phase {
    FxState jump;
    double shrinks_to;
};

constexpr Phase kPhases[] = {
    {{.scale_x = 3.0, .scale_y = 2.0, .angle0 = 45}, 0.75},
    {{.scale_x = 3.0, .scale_y = 2.0, .angle0 = -45}, 0.75},
    {{.scale_x = 2.0, .scale_y = 3.0, .angle1 = -45}, 0.75},
    {{.scale_x = 2.0, .scale_y = 3.0, .angle1 = 45}, 0.75},
    {{.scale_x = 2.5, .scale_y = 2.5, .angle0 = -30, .angle1 = -60}, 0.75},
    {{.scale_x = 2.5, .scale_y = 2.5, .angle0 = 30, .angle1 = 60}, 1.0},
};

} // namespace

MultiSkewEffect::MultiSkewEffect()
{
    SetName(L"Multi Skew", true);
    InitDefaults();
}

const FxParamTable* MultiSkewEffect::Params() const { return SpeedParams<500, 200, 0>(); }

std::uint32_t MultiSkewEffect::UnitFrames() const { return fxlimits::Add(fxlimits::Mul(6, F()), 5); }

FxTable MultiSkewEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    // The placement is the first jump; the other five are one-frame moves
    // between the shrinks. No frame carries a colour transform.
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = kPhases[0].jump,
        .place_colour = FxColour::kNone,
    };
    for (const Phase& phase : kPhases) {
        if (&phase != &kPhases[0])
            letter.steps.push_back({.kind = FxStep::Kind::kJump, .to = phase.jump});
        letter.steps.push_back({.frames = f,
            .flags = kScale | kRotate,
            .to = {.scale_x = phase.shrinks_to, .scale_y = phase.shrinks_to},
            .tween_kind = 6});
    }
    return {.tracks = {letter}};
}
