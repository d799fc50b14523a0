#include "effects/motion/up_down_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

UpDownEffect::UpDownEffect()
{
    SetName(L"Up Down", true);
    InitDefaults();
}

const FxParamTable* UpDownEffect::Params() const
{
    // Any text may be typed into either field; the distance is held where
    // its twips stay far inside 32 bits.
    static const FxParamRow rows[] = {
        SpeedRow(1000, 0),
        FxDistanceRow(FxField<&UpDownEffect::distance>(), 50, 40),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

std::uint32_t UpDownEffect::UnitFrames() const { return fxlimits::Mul(6, F()); }

FxTable UpDownEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    const std::int32_t d = 20 * distance;
    constexpr std::uint32_t kTurn = kMove | kScale | kRotate;
    // The letter stands at depth 2, placed with its scale pair. The moves
    // ease out; the falls' keyframes name their tween kind.
    return {.tracks = {{
                .depth = 2,
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.alpha = 0.0},
                .steps = {
                    {.frames = n, .easing = 100, .flags = kMove | kAlpha, .to = {.y = -d}, .tween_kind = 0},
                    {.frames = n, .flags = kTurn, .to = {.y = -d, .angle0 = 180, .angle1 = 180}, .tween_kind = 0},
                    {.frames = 2 * n,
                        .easing = 100,
                        .flags = kTurn,
                        .to = {.y = d, .angle0 = 180, .angle1 = 180},
                        .tween_kind = 4},
                    {.frames = n, .flags = kTurn, .to = {.y = d}, .tween_kind = 0},
                    {.frames = n, .easing = 100, .flags = kMove, .tween_kind = 4},
                },
                .place_matrix = FxMatrix::kScale,
                .fla_colour = FxFlaColour::kPlain,
            }}};
}
