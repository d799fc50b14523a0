/*
 * Lays out one track whose offsets grow with the point size, so small and large text fall in the
 * same proportion.
 */
#include "effects/motion/mini_drop_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

MiniDropEffect::MiniDropEffect()
{
    SetName(L"Mini Drop", true);
    InitDefaults();
}

// The added frame keeps the fall one frame long even when F() gives 0.
std::uint32_t MiniDropEffect::UnitFrames() const { return fxlimits::Add(F(), 1); }

FxTable MiniDropEffect::Tracks(Form) const
{
    // Twips, 20 to a point: at 24 points size is 480, so the letter starts 192 above its place and
    // drifts 48 to the right.
    const double size = PointSize() * 20;
    // The fall drifts and tilts without a scale term; the snap writes the
    // identity with its scale pair.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.y = static_cast<std::int32_t>(T(-size * 0.4)), .alpha = 0.0},
                .steps = {
                    {.frames = UnitFrames(),
                        .flags = kMove | kRotate | kAlpha,
                        .to = {.x = static_cast<std::int32_t>(T(size * 0.1)), .angle0 = 15, .angle1 = 15},
                        .tween_kind = 4},
                    {.kind = FxStep::Kind::kJump, .matrix = FxMatrix::kScale},
                },
            }}};
}
