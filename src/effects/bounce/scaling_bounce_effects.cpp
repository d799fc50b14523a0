/*
 * Builds the keyframe tables of three effects that bounce a letter by scaling it. Each Tracks
 * splits F() into shares for the swells and shrinks, and UnitFrames reports a unit's length
 * separately, so a change to the shares in one has to be carried to the other.
 */
#include "effects/bounce/scaling_bounce_effects.h"

#include <cstdint>
#include <iterator>

using namespace fxtable;

// ---- "Bouncy"

BouncyEffect::BouncyEffect()
{
    SetName(L"Bouncy", true);
    InitDefaults();
}

// Each share goes through T on its own, as in Tracks; converting only the total could differ by
// some frames. With F() = 20 this gives 20 + 28 + 20 + 12 + 2 = 82, while the steps of the clip
// add up to 84.
std::uint32_t BouncyEffect::UnitFrames() const
{
    const double d = F();
    return static_cast<std::uint32_t>(F() + 2 * T(d * 0.7) + 2 * T(d * 0.5) + 2 * T(d * 0.3) + T(d * 0.1));
}

std::uint32_t BouncyEffect::UnitMs() const
{
    const double s = speed;
    return Ms(s * 0.7 + s + s * 0.5 + s * 0.3 + s * 0.1);
}

FxTable BouncyEffect::Tracks(Form) const
{
    const double d = F();
    // Each swell: its share of F, its size and its alpha.
    struct Swell {
        double share, scale, alpha;
    };
    constexpr Swell kSwells[] = {{0.7, 3.0, 0.2}, {0.5, 2.2, 0.4}, {0.3, 1.5, 0.6}, {0.1, 1.1, 0.8}};
    FxTrack t = {
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.scale_x = 4.0, .scale_y = 4.0, .alpha = 0.2},
        .steps = {{.frames = F(), .easing = -80, .flags = kScale | kAlpha}},
    };
    for (const Swell& swell : kSwells) {
        t.steps.push_back({.frames = T(d * swell.share),
            .easing = 80,
            .flags = kScale | kAlpha,
            .to = {.scale_x = swell.scale, .scale_y = swell.scale, .alpha = swell.alpha}});
        // Naming no target brings the letter back to natural size and full alpha, so each swell
        // starts from there. Shrinks ease by -80 and swells by 80, which makes the two halves of a
        // bounce mirror each other.
        t.steps.push_back({.frames = T(d * swell.share), .easing = -80, .flags = kScale | kAlpha});
    }
    return {.tracks = {t}};
}

// ---- "Pop Out"

PopOutEffect::PopOutEffect()
{
    SetName(L"Pop Out", true);
    InitDefaults();
}

FxTable PopOutEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    // The growth gets the remainder, so both steps add up to exactly f however T rounds: f = 30
    // gives 21 frames of shrinking after 9 of growing. Full alpha is reached with the growth, so
    // the shrink flags only kScale.
    const std::int64_t shrink = T(f * 0.7);
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.scale_x = 0.05, .scale_y = 0.05, .alpha = 0.0},
                .steps = {
                    {.frames = f - shrink, .easing = -80, .flags = kScale | kAlpha, .to = {.scale_x = 3.0, .scale_y = 3.0}},
                    {.frames = shrink, .easing = 80, .flags = kScale},
                },
            }}};
}

// ---- "Double Bounce"

DoubleBounceEffect::DoubleBounceEffect()
{
    SetName(L"Double Bounce", true);
    InitDefaults();
}

// The table and its rows are static because the caller gets a bare pointer; all objects of the
// class share them.
const FxParamTable* DoubleBounceEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(500),
        {.field = FxField<&DoubleBounceEffect::bounce_height>(), .default_value = 100},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

FxTable DoubleBounceEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const std::int64_t half = f >> 1;
    const std::int32_t p = bounce_height;
    // The clip falls over f frames and rises over half; the symbol the other way round.
    const bool swf = form == Form::kSwf;
    // Heights are twips, negative being up: p = 100 starts at -2000 and hops to -1000. p / 2 is an
    // integer division, so 101 also hops to -1000. In either form the steps last f + 2 * half
    // frames, 48 for f = 24, which is the 2 * F() of UnitFrames.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.y = -20 * p, .scale_x = 2.5, .scale_y = 2.5},
                .steps = {
                    {.frames = swf ? f : half, .easing = -80, .flags = kMove | kScale},
                    {.frames = swf ? half : f,
                        .easing = 80,
                        .flags = kMove | kScale,
                        .to = {.y = (p / 2) * -20, .scale_x = 2.0, .scale_y = 2.0}},
                    {.frames = half, .easing = 80, .flags = kMove | kScale},
                },
            }}};
}
