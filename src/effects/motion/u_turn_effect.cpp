#include "effects/motion/u_turn_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

UTurnEffect::UTurnEffect()
{
    SetName(L"U Turn", true);
    InitDefaults();
}

std::uint32_t UTurnEffect::UnitFrames() const { return fxlimits::Mul(2, F()); }

FxTable UTurnEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    const std::int32_t s = Em();
    constexpr std::uint32_t kAll = kMove | kScale | kRotate | kAlpha;
    // Out at the far end of the U, edge-on, before and after the turn-about.
    const FxState out{.x = 4 * s, .y = -s, .scale_x = 0.01, .angle0 = 180, .alpha = 0.5};
    const FxState about{.x = 4 * s, .y = -s, .scale_x = 0.01, .alpha = 0.7};
    // The turn-about is a frame of its own; when the halves have no frames
    // it has none either, and the letter simply rests in its place.
    const FxStep turn = n > 0 ? FxStep{.kind = FxStep::Kind::kJump, .to = about, .colour = FxColour::kAlpha}
                              : FxStep{.frames = 0, .to = about};
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.y = -2 * s, .angle0 = 180, .alpha = 0.2},
                .steps = {{.frames = n, .flags = kAll, .to = out}, turn, {.frames = n, .flags = kAll}},
                .fla_colour = FxFlaColour::kPlain,
            }}};
}
