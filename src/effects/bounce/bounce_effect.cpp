/*
 * Builds the keyframe tables of two effects around one shared landing. A helper gives the track
 * its start state and first three steps; the longer effect appends eight more for its hops.
 * UnitFrames has to equal the sum of the step lengths that Tracks lays out, so a change to the
 * shares in one must be made in the other.
 */
#include "effects/bounce/bounce_effect.h"

using namespace fxtable;

namespace {

// The fall and its squash, which "Bounce" and "Drop" share: from above the
// stage, stretched and transparent, down to the unit's place, flat, back.
FxTrack FallAndSquash(std::uint16_t letter, std::int64_t f, std::int32_t stage_height, std::int32_t em)
{
    const std::int64_t g = T(f * 0.2);
    // The fall takes what the two squash steps leave, so the three add up to f however g was
    // rounded: f = 30 and g = 6 give 18, 6 and 6. Only the fall flags alpha, as the unit stays
    // opaque afterwards.
    return {
        .character = letter,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.y = -stage_height, .scale_y = 1.75, .alpha = 0.0},
        .steps = {
            {.frames = f - 2 * g, .easing = -80, .flags = kMove | kScale | kAlpha},
            {.frames = g, .easing = 40, .flags = kMove | kScale, .to = {.y = em >> 1, .scale_x = 3.25, .scale_y = 0.05}},
            {.frames = g, .flags = kMove | kScale},
        },
    };
}

} // namespace

BounceEffect::BounceEffect()
{
    SetName(L"Bounce", true);
    InitDefaults();
}

std::uint32_t BounceEffect::UnitFrames() const
{
    const std::int64_t f = F();
    const std::int64_t f2 = T(f * 0.6);
    // Tracks adds four steps of n and four of g2, and n + g2 equals f2 - g2. With f = 30, f2 = 18
    // and g2 = 3 that is 30 + 15 * 4 = 90.
    return static_cast<std::uint32_t>(f + (f2 - T(f2 * 0.2)) * 4);
}

std::uint32_t BounceEffect::UnitMs() const { return SpeedTimes(3); }

FxTable BounceEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    const std::int64_t f2 = T(f * 0.6);
    const std::int64_t g2 = T(f2 * 0.2);
    const std::int64_t n = f2 - 2 * g2;
    const std::int32_t em = Em();
    FxTrack t = FallAndSquash(letter_clip_id, f, StageHeight(), em);
    // Both hops use the same lengths, but the second rises half as high. A step without a target
    // returns to the unit's place at natural size.
    t.steps.insert(t.steps.end(),
        {
            {.frames = n, .easing = 80, .flags = kMove | kScale, .to = {.y = -2 * em, .scale_y = 1.2}},
            {.frames = n, .easing = -80, .flags = kMove | kScale},
            {.frames = g2, .easing = 40, .flags = kMove | kScale, .to = {.y = em >> 1, .scale_x = 2.0, .scale_y = 0.1}},
            {.frames = g2, .flags = kMove | kScale},
            {.frames = n, .easing = 80, .flags = kMove | kScale, .to = {.y = -em, .scale_y = 1.1}},
            {.frames = n, .easing = -80, .flags = kMove | kScale},
            {.frames = g2, .easing = 40, .flags = kMove | kScale, .to = {.y = em >> 1, .scale_x = 2.0, .scale_y = 0.2}},
            {.frames = g2, .flags = kMove | kScale},
        });
    return {.tracks = {t}};
}

DropEffect::DropEffect()
{
    SetName(L"Drop", true);
    InitDefaults();
}

FxTable DropEffect::Tracks(Form) const { return {.tracks = {FallAndSquash(letter_clip_id, F(), StageHeight(), Em())}}; }
