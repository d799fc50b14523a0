#include "effects/rotation/flip_in_split_effect.h"

using namespace fxtable;

FlipInSplitEffect::FlipInSplitEffect()
{
    SetName(L"Flip In Split", true);
    InitDefaults();
}

const FxParamTable* FlipInSplitEffect::Params() const { return SpeedParams<2000, 200, 0>(); }

FxTable FlipInSplitEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const std::int64_t f1 = f >> 1;
    const std::int64_t f2 = f - f1;
    const std::int32_t h = Em();
    const auto p = static_cast<std::int32_t>(T(-h * 1.5));
    const auto q = static_cast<std::int32_t>(T(h * 1.5));
    // The movie computes the turn frame by frame from −359°; the document
    // starts upright and leaves it to one clockwise turn of the tween.
    const double turn = form == Form::kSwf ? -359.0 : 0.0;
    FxTable clip{.tracks = {{
                     .depth = 1,
                     .character = letter_clip_id,
                     .name = L"ltr",
                     .layer_name = L"Letter",
                     .start = {.x = p, .y = q, .angle0 = turn, .angle1 = turn, .alpha = 0.0},
                     .steps = {{.frames = f1,
                         .flags = kMove | kScale | kRotate | kAlpha,
                         .to = {},
                         .tween_kind = 6,
                         .rotation = 1,
                         .rotation_count = 1}},
                     .fla_colour = FxFlaColour::kPlain,
                 }}};
    // Without frames there is nothing to split off.
    if (f == 0)
        return clip;
    // Each copy has a name of its own and takes the letter's character as
    // it appears, so neither shows the letter clip's own text.
    auto copy = [&](std::uint16_t depth, const wchar_t* name, FxState to, bool last) {
        return FxTrack{
            .depth = depth,
            .character = letter_clip_id,
            .name = name,
            .start_frame = f1,
            .start = {.alpha = 0.8},
            .steps = {{.frames = f2 - 1, .flags = kMove | kScale | kAlpha, .to = to}},
            // In the document the first copy's layer just ends; the
            // second's holds the "stop();" in the frame after.
            .remove_frame = form == Form::kSwf || last ? f : -1,
            .place_matrix = FxMatrix::kNone,
            .letter = FxTrack::Letter::kCopy,
            .fla_colour = FxFlaColour::kPlain,
            .fla_hold = false,
        };
    };
    clip.tracks.push_back(copy(2, L"split1ltr", {.x = q, .y = p, .scale_x = 4.0, .scale_y = 4.0, .alpha = 0.0}, false));
    clip.tracks.push_back(
        copy(3, L"split2ltr", {.x = -h, .y = -h, .scale_x = 0.5, .scale_y = 0.5, .alpha = 0.0}, true));
    return clip;
}
