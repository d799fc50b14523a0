#include "effects/bounce/triple_mirror_effect.h"

#include <iterator>

using namespace fxtable;

TripleMirrorEffect::TripleMirrorEffect()
{
    SetName(L"Triple Mirror", true);
    InitDefaults();
}

const FxParamTable* TripleMirrorEffect::Params() const
{
    static const FxParamRow rows[] = {FxSpeedRow("speed", 500, FxField<&TripleMirrorEffect::speed>())};
    // This panel leaves 20 rather than 8 above the exit rows.
    static const FxParamTable table{
        .rows = rows, .default_apply_delay = 500, .default_apply = kLetter, .exit_rows_below = 20};
    return &table;
}

FxTable TripleMirrorEffect::UnitTable(
    Form form, std::uint32_t, std::uint16_t c, std::uint32_t s, std::int32_t x, std::int32_t y) const
{
    const std::int32_t w = Em();
    const std::int64_t n = UnitFrames();
    // The unit fades in where it stands while two copies at 0.7 slide apart
    // by one em and fade out.
    FxTrack unit = {
        .character = c,
        .start_frame = s,
        .start = {.x = x, .y = y, .alpha = 0.0},
        .steps = {{.frames = n, .flags = kAlpha, .to = {.x = x, .y = y}, .tween_kind = 0}},
        .place_colour = FxColour::kAlpha,
        .fla_colour = FxFlaColour::kTransformAlways,
    };
    auto copy = [&](std::int32_t to) {
        return FxTrack{
            .character = c,
            .start_frame = s,
            .start = {.x = x, .y = y, .alpha = 0.7},
            .steps = {{.frames = n, .flags = kMove | kAlpha, .to = {.x = to, .y = y, .alpha = 0.0}, .tween_kind = 0}},
            .place_colour = FxColour::kAlpha,
            .remove_after_table = true,
            .fla_hold = false,
        };
    };
    if (form == Form::kFla) {
        // The symbol's copies slide one frame less, a whole em, and end
        // with their last keyframe.
        FxTrack left = copy(x - w), right = copy(x + w);
        left.steps[0].frames = right.steps[0].frames = n - 1;
        return {.tracks = {left, right, unit}, .unit_track = 2};
    }
    // The movie's copies move by whole twips a frame.
    const std::int32_t dx = n > 0 ? w / static_cast<std::int32_t>(n) : 0;
    FxTrack left = copy(x - static_cast<std::int32_t>(n) * dx), right = copy(x + static_cast<std::int32_t>(n) * dx);
    left.remove_frame = right.remove_frame = s + n;
    if (n == 0) {
        // No frames to move in: the unit alone, at rest, its copies' depths kept.
        unit.start.alpha = 1.0;
        left.place = right.place = FxTrack::Place::kNone;
        left.remove_frame = right.remove_frame = -1;
    }
    return {.tracks = {unit, left, right}};
}
