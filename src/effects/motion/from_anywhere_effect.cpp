#include "effects/motion/from_anywhere_effect.h"

using namespace fxtable;
using Kind = FxStep::Kind;

namespace {

constexpr int kVariants = 6;

// A variant: where the letter starts (in steps of the distances) and how it
// is drawn there, and where it comes close (in steps of the fixed offset).
struct Variant {
    int h, d, p; // start x in H, start y in D + P (or x in 3 × (H + P) when d is 0)
    double scale_x, scale_y, angle0, angle1;
    int near_x, near_y; // in P
};
constexpr Variant kVariantTable[kVariants] = {
    {1, -1, 0, 5.5, 10.0, -100, 180, 0, -1},
    {1, 1, 0, 5.5, 10.0, -100, 180, 0, 1},
    {-1, -1, 0, 5.5, 10.0, -100, 180, 0, -1},
    {-1, 1, 0, 5.5, 10.0, -100, 180, 0, 1},
    {0, 0, 3, 4.0, 10.0, 30, 90, 1, 0},
    {0, 0, -3, 4.0, 10.0, 30, 90, -1, 0},
};

} // namespace

FromAnywhereEffect::FromAnywhereEffect()
{
    SetName(L"From Anywhere", true);
    InitDefaults();
}

const FxParamTable* FromAnywhereEffect::Params() const
{
    static const FxParamRow rows[] = {
        FxSpeedRow("fade_speed", 1000, FxField<&SpeedClipEffect::speed>(), 0),
        FxDistanceRow(FxField<&FromAnywhereEffect::distance>(), 100, 50),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

FxTable FromAnywhereEffect::Tracks(Form form) const
{
    const std::int64_t u = F();
    const std::int64_t a = T(0.7 * static_cast<double>(u));
    const std::int64_t b = u - a;
    const std::int32_t d = 20 * distance;
    const std::int32_t h = 20 * (distance >> 1);
    const bool swf = form == Form::kSwf;
    // The fixed offset that keeps a start away even at distance 0.
    const std::int32_t p = swf ? 40 : 100;
    auto start = [&](const Variant& v) {
        const std::int32_t x = v.d != 0 ? v.h * h : v.p * (h + p);
        const std::int32_t y = v.d * (d + p);
        return FxState{.x = x,
            .y = y,
            .scale_x = v.scale_x,
            .scale_y = v.scale_y,
            .angle0 = v.angle0,
            .angle1 = v.angle1,
            .alpha = 0.0};
    };
    auto near = [&](const Variant& v) {
        return FxState{
            .x = v.near_x * p, .y = v.near_y * p, .scale_x = 1.5, .scale_y = 2.0, .angle0 = 15, .angle1 = 15};
    };
    FxTrack jump = RandomSectionJump(kVariants, u + 1);
    FxTrack letter{.depth = 1, .character = letter_clip_id, .name = L"ltr", .start = start(kVariantTable[0])};
    for (int k = 0; k < kVariants; ++k) {
        const Variant& v = kVariantTable[k];
        if (swf) {
            // The variant before stops in its last frame; each later one
            // begins with a jump to its start (with no frames to move in,
            // straight to rest).
            if (k > 0)
                letter.steps.push_back({.kind = Kind::kJump,
                    .to = u > 0 ? start(v) : FxState{},
                    .colour = FxColour::kAlpha,
                    .stop = true});
            letter.steps.push_back({.frames = a,
                .easing = 80,
                .flags = kMove | kScale | kRotate | kAlpha,
                .to = near(v),
                .tween_kind = 0});
            letter.steps.push_back({.frames = b, .flags = kMove | kScale | kRotate, .to = {}, .tween_kind = 0});
            continue;
        }
        letter.steps.push_back(
            {.frames = a, .easing = 80, .to = near(v), .from = start(v), .tween_kind = 6, .named = k > 0});
        letter.steps.push_back({.frames = b, .easing = 80, .to = {}, .tween_kind = 6});
        if (k + 1 < kVariants)
            letter.steps.push_back({.kind = Kind::kHold, .frames = 1});
    }
    if (swf) {
        letter.end.stop = true;
        return {.tracks = {jump, letter}, .stop = FxTable::Stop::kNone};
    }
    // The document's jump and stops stand on a layer of their own.
    FxTrack actions{.depth = 2,
        .layer_name = L"Actions",
        .steps = {{.kind = Kind::kHold, .frames = u, .script = jump.end.script}},
        .end = {.stop = true},
        .fla_hold = false};
    for (int k = 1; k < kVariants; ++k)
        actions.steps.push_back({.kind = Kind::kHold, .frames = u + 1, .stop = true});
    return {.tracks = {letter, actions}, .stop = FxTable::Stop::kNone};
}
