#include "effects/rotation/skew_effect.h"

using namespace fxtable;

SkewEffect::SkewEffect()
{
    SetName(L"Skew", true);
    InitDefaults();
}

const FxParamTable* SkewEffect::Params() const
{
    static const FxParamRow rows[] = {
        FxSpeedRow("fade_speed", 2000, FxField<&SpeedClipEffect::speed>(), 0),
        FxCheckRow("cw", FxField<&SkewEffect::cw>(), L"Clockwise", false, 100),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

FxTable SkewEffect::Tracks(Form form) const
{
    const std::int64_t n = F();
    // The streak: 0.8 wide, 80 times as tall, its y axis turned half a turn.
    auto streak = [](double angle) { return FxState{.scale_x = 0.8, .scale_y = 80.0, .angle1 = angle, .alpha = 0.0}; };
    const FxState rest;
    if (form == Form::kFla) {
        // The document starts from the same streak either way; its tween's
        // turn gives the direction.
        return {.tracks = {{
                    .character = letter_clip_id,
                    .name = L"ltr",
                    .start = streak(-180),
                    .steps = {{.frames = n,
                        .flags = kScale | kRotate | kAlpha,
                        .to = rest,
                        .tween_kind = 6,
                        .rotation = static_cast<std::uint8_t>(cw ? 1 : 2)}},
                }}};
    }
    // The movie sweeps over all but the last frame, which sets the letter
    // upright without a colour transform: the sweep has left it opaque.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .start = streak(cw ? -180 : 180),
                .steps = {{.frames = n - 1, .flags = kScale | kRotate | kAlpha, .to = rest},
                    {.kind = FxStep::Kind::kJump, .to = rest}},
            }}};
}
