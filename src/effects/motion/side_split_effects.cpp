#include "effects/motion/side_split_effects.h"

#include <algorithm>

using namespace fxtable;

SideSplitLeftEffect::SideSplitLeftEffect()
{
    SetName(L"Side Split Left", true);
    InitDefaults();
}

SideSplitRightEffect::SideSplitRightEffect()
{
    side_ = 1;
    SetName(L"Side Split Right", true);
    InitDefaults();
}

FxTable SideSplitEffect::Tracks(Form form) const
{
    const std::int64_t n = F();
    const std::int32_t d = side_ * 20 * distance;
    const std::int32_t em = Em();
    FxTrack letter{
        .depth = 3,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.x = -d, .scale_y = 0.1, .alpha = 0.0},
        .steps = {{.frames = n, .flags = kMove | kScale | kAlpha}},
        .fla_colour = FxFlaColour::kPlain,
    };
    // The copies are placed where the letter arrives, each after taking
    // its letter, and are gone a frame after their runs (at least a frame
    // after they are placed).
    auto copy = [&](std::uint16_t depth, const wchar_t* name, const wchar_t* layer, std::int32_t y, double angle0,
                    double angle1) {
        return SplitCopyTrack(letter_clip_id, n,
            {.frames = n - 1,
                .flags = kMove | kScale | kRotate | kAlpha,
                .to
                = {.x = d, .y = y, .scale_x = 0.8, .scale_y = 1.2, .angle0 = angle0, .angle1 = angle1, .alpha = 0.0},
                .tween_kind = 6},
            std::max(2 * n, n + 1), depth, name, layer);
    };
    FxTrack down = copy(1, L"splitltr", L"Split", em, -130, -110);
    FxTrack up = copy(2, L"splitltr2", L"Split2", -em, 110, 130);
    if (form == Form::kSwf)
        return {.tracks = {letter, down, up}};
    // The document's first copy simply ends with its run; the second one's
    // empty keyframe after its run carries "stop();".
    down.remove_frame = -1;
    return {.tracks = {down, up, letter}};
}
