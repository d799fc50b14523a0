#include "effects/cyber_wave/fly_in_wave_effect.h"

using namespace fxtable;

namespace {

// A state of the flight: place, one scale for both axes, one angle for
// both, alpha.
constexpr FxState At(std::int32_t x, std::int32_t y, double scale, double angle, double alpha)
{
    return {.x = x, .y = y, .scale_x = scale, .scale_y = scale, .angle0 = angle, .angle1 = angle, .alpha = alpha};
}

constexpr std::uint32_t kWhole = kMove | kScale | kRotate | kAlpha;

} // namespace

FlyInWaveEffect::FlyInWaveEffect()
{
    SetName(L"Fly In Wave", true);
    InitDefaults();
}

const FxParamTable* FlyInWaveEffect::Params() const
{
    static const FxParamRow rows[] = {
        FxSpeedRow("fade_speed", 1000, FxField<&FlyInWaveEffect::fade_speed>(), 0),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

FxTable FlyInWaveEffect::Tracks(Form form) const
{
    const FxState dot = At(0, 0, 0.01, 0.0, 0.0);
    // The clip waits six frames with the letter invisible; the document
    // tweens over the pause to the dot at full alpha, as its keyframes have
    // always stood, so the letter fades in there rather than while it grows.
    const FxStep pause = form == Form::kFla ? FxStep{.frames = 6, .to = At(0, 0, 0.01, 0.0, 1.0)}
                                            : FxStep{.kind = FxStep::Kind::kHold, .frames = 6};
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = At(-2400, -480, 15.0, 13.0, 0.0),
                .steps = {
                    {.frames = 4, .flags = kWhole, .to = At(-1000, -280, 10.0, -5.5, 0.7), .tween_kind = 6},
                    {.frames = 3, .flags = kWhole, .to = At(660, -300, 4.0, -23.0, 0.8), .tween_kind = 6},
                    {.frames = 9, .flags = kWhole, .to = dot, .tween_kind = 6},
                    pause,
                    {.frames = 8, .flags = kWhole, .to = At(0, 0, 2.5, 0.0, 1.0)},
                    // The alpha stays where the growth left it.
                    {.frames = 4, .flags = kMove | kScale},
                },
            }}};
}
