#include "effects/rotation/stair_flip_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

StairFlipEffect::StairFlipEffect()
{
    SetName(L"Stair Flip", true);
    InitDefaults();
}

const FxParamTable* StairFlipEffect::Params() const
{
    // Held within ±100000 pixels, so a stair in twips, twice that and its
    // share of a frame all stay within 32 bits.
    static const FxParamRow rows[] = {
        SpeedRow(1000, 0),
        {.attribute = "stair_size",
            .field = FxField<&StairFlipEffect::stair_size>(),
            .kind = FxParamKind::kInt,
            .default_value = 50,
            .min_value = -100000,
            .max_value = 100000,
            .label = L"Stair SIze:",
            .label_width = 60,
            .field_width = 40},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t StairFlipEffect::UnitFrames() const
{
    const std::uint32_t f = F();
    return fxlimits::Add(f, fxlimits::Mul(4, f >> 1));
}

std::uint32_t StairFlipEffect::UnitMs() const
{
    const std::uint32_t ms = fxlimits::NonNegative(speed);
    return fxlimits::Add(ms, fxlimits::Mul(4, ms >> 1));
}

FxTable StairFlipEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const std::int64_t h = f >> 1;
    const std::int32_t s = 20 * stair_size;
    const std::int32_t half = s >> 1;
    // Each flip tips the letter to within 180 / F degrees of edge-on, so no
    // frame shows it exactly edge-on. Without frames there is no tilt.
    const double a = f == 0 ? 0.0 : 90.0 - 180.0 / static_cast<double>(f);
    const bool fla = form == Form::kFla;
    auto at = [](std::int64_t x, std::int64_t y, double angle0 = 0, double angle1 = 0) {
        return FxState{
            .x = static_cast<std::int32_t>(x), .y = static_cast<std::int32_t>(y), .angle0 = angle0, .angle1 = angle1};
    };
    // The document squeezes the start both ways; the movie only its width.
    FxTrack letter{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.x = s, .y = -2 * s, .scale_x = 0.25, .scale_y = fla ? 0.25 : 1.0, .angle0 = 180, .alpha = 0.0},
    };
    const std::uint32_t flip = kMove | kScale | kRotate;
    // The drop, into the place when no frames are left for the flips.
    letter.steps.push_back(
        {.frames = f, .flags = flip | kAlpha, .to = h == 0 ? FxState{} : at(s, -s), .tween_kind = 6});
    if (h == 0)
        return {.tracks = {letter}};
    if (!fla) {
        // Each flip tips to −A, jumps to the mirrored tilt +A and turns back.
        letter.steps.insert(letter.steps.end(),
            {
                {.frames = h, .flags = flip, .to = at(s - half, -s, -a)},
                {.frames = h, .flags = flip, .to = at(s - 2 * half, -s), .from = at(s - half, -s, a)},
                {.frames = h, .flags = flip, .to = at(0, -s + half, 0, -a)},
                {.frames = h, .flags = flip, .to = at(0, -s + 2 * half), .from = at(0, -s + half, 0, a)},
            });
        return {.tracks = {letter}};
    }
    // The document keys the tilts one frame apart and lets kind-4 tweens
    // fill in between; from the landing on, its x positions lie D, a
    // frame's move, to the left, until the last tween brings the letter
    // home. Its second flip tips the other way.
    const std::int64_t d = s / f;
    const FxStep hold{.kind = FxStep::Kind::kHold, .frames = 1};
    letter.steps.insert(letter.steps.end(),
        {
            {.frames = h, .to = at(s - half, -s, -a), .tween_kind = 4},
            hold,
            {.frames = h - 1, .to = at(-d, -s), .from = at(s - half - d, -s, a), .tween_kind = 4},
            {.frames = h, .to = at(-d, -s + half, 0, a), .tween_kind = 4},
            hold,
            {.frames = h - 1, .to = {}, .from = at(-d, -s + half + d, 0, -a), .tween_kind = 4},
        });
    return {.tracks = {letter}};
}
