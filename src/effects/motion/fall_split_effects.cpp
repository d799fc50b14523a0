#include "effects/motion/fall_split_effects.h"

#include <algorithm>

using namespace fxtable;

namespace {

// The copy drifts down and right, turning and changing its proportions
// ("Off"), or drops straight down growing to three times its size ("Thru").
constexpr struct {
    const wchar_t* name;
    bool drifts_right;
    double scale_x, scale_y, angle0, angle1;
} kTwins[] = {
    {L"Fall Split Off", true, 0.8, 1.2, -100, -50},
    {L"Fall Split Thru", false, 3.0, 3.0, 0, 0},
};

} // namespace

FallSplitOffEffect::FallSplitOffEffect()
{
    SetName(kTwins[twin_].name, true);
    InitDefaults();
}

FallSplitThruEffect::FallSplitThruEffect()
{
    twin_ = 1;
    SetName(kTwins[twin_].name, true);
    InitDefaults();
}

FxTable FallSplitEffect::Tracks(Form form) const
{
    const auto& end = kTwins[twin_];
    const std::int64_t f = F();
    const std::int32_t d = 20 * distance;
    FxTrack letter{
        .depth = 2,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.y = -d, .scale_x = 0.1, .scale_y = 0.1, .alpha = 0.0},
        .steps = {{.frames = f, .flags = kMove | kScale | kAlpha}},
    };
    // The copy is placed where the letter lands, below it, takes the
    // letter first and is gone a frame after its run (at least one frame
    // after it is placed, so a speed without frames still shows the Stop
    // after the copy).
    const FxTrack copy = SplitCopyTrack(letter_clip_id, f,
        {.frames = f - 1,
            .flags = kMove | kScale | kRotate | kAlpha,
            .to = {.x = end.drifts_right ? d : 0,
                .y = d,
                .scale_x = end.scale_x,
                .scale_y = end.scale_y,
                .angle0 = end.angle0,
                .angle1 = end.angle1,
                .alpha = 0.0},
            .tween_kind = 6},
        std::max(2 * f, f + 1));
    // The letter's tags of the landing frame come before the copy's; the
    // document lists the copy's layer first.
    if (form == Form::kFla)
        return {.tracks = {copy, letter}};
    return {.tracks = {letter, copy}};
}
