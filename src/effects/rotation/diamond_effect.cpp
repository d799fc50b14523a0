#include "effects/rotation/diamond_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

DiamondEffect::DiamondEffect()
{
    SetName(L"Diamond Twist", true);
    InitDefaults();
}

const FxParamTable* DiamondEffect::Params() const { return SpeedParams<1000, 200, 0>(); }

std::uint32_t DiamondEffect::UnitFrames() const { return fxlimits::Add(fxlimits::Mul(5, F()), 1); }

FxTable DiamondEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const std::int32_t h = Em();
    const std::uint32_t twist = kMove | kScale | kRotate;
    // Each corner with the axes the letter has swung by the time it gets there.
    auto corner = [](std::int32_t x, std::int32_t y, double angle0, double angle1) {
        return FxState{.x = x, .y = y, .angle0 = angle0, .angle1 = angle1};
    };
    FxTrack letter{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.y = -h},
        .steps = {
            {.frames = f, .flags = twist, .to = corner(h, 0, 180, 0), .tween_kind = 4},
            {.frames = f, .flags = twist, .to = corner(0, h, 180, 180), .tween_kind = 4},
            {.frames = f, .flags = twist, .to = corner(-h, 0, 0, 180), .tween_kind = 4},
            {.frames = f, .flags = twist, .to = corner(0, -h, 0, 0), .tween_kind = 4},
            // The drop carries a plain translation.
            {.frames = f, .flags = kMove, .to = {}, .tween_kind = 4},
            // At rest for a frame, then the frame that stops.
            {.kind = FxStep::Kind::kHold, .frames = 1},
        },
        .end = {.stop = true},
    };
    // The copy stands from the first frame to the one before the last; the
    // movie takes it away after the Stop of the last frame.
    const std::int64_t last = 5 * f + 1;
    FxTrack copy{
        .depth = 2,
        .character = letter_clip_id,
        .name = L"shadowltr",
        .start = {.alpha = 0.5},
        .remove_frame = form == Form::kSwf ? last : -1,
        .place_matrix = FxMatrix::kNone,
        .remove_after_table = true,
        .letter = FxTrack::Letter::kCopy,
        .letter_at = FxTrack::LetterAt::kBeforePlacement,
    };
    FxTable clip{.tracks = {letter, copy}, .stop = FxTable::Stop::kNone};
    // The document's copy layer is one keyframe that ends a frame before
    // the letter's.
    if (form == Form::kFla)
        clip.end_frame = last - 1;
    return clip;
}
