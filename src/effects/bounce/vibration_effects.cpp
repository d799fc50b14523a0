/*
 * Builds the frame tables of two effects that send scaled, fading copies out from a unit. In both,
 * Tracks() derives its start frames and tween lengths from F(), so the copies follow the speed.
 * UnitFrames() and UnitMs() state the unit's length separately from the tracks, so a change to the
 * timing in Tracks() has to be matched there.
 */
#include "effects/bounce/vibration_effects.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "animation/fx_limits.h"

using namespace fxtable;

// ---- "Vibe"

VibeEffect::VibeEffect()
{
    SetName(L"Vibe", true);
    InitDefaults();
}

// One frame more than the tweens take, because Tracks() removes the copies at frame f + 1.
std::uint32_t VibeEffect::UnitFrames() const { return fxlimits::Add(F(), 1); }

FxTable VibeEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    // The stagger between starts, about a fifth of the length. With f = 20 and s = 4, the copies
    // start at 0, 4, 8 and 12 and the unit at 16. Each tween lasts f less its own start, so all of
    // them end together at frame 20.
    const std::int64_t s = T(f * 0.2);
    FxTable clip;
    // Four copies grow and fade from staggered starts. The first, "ltr",
    // is there from the first frame and receives the unit's letter; the
    // others, and the unit growing in last, take it from there.
    constexpr double kEndScales[] = {6.0, 4.5, 3.0, 2.0};
    for (int m = 0; m < 4; ++m) {
        const double end = kEndScales[m];
        clip.tracks.push_back({
            .depth = static_cast<std::uint16_t>(m + 1),
            .character = letter_clip_id,
            .name = m == 0 ? L"ltr" : L"vibe" + std::to_wstring(m + 1),
            .layer_name = m == 0 ? L"Letter" : L"",
            .start_frame = m * s,
            .steps
            = {{.frames = f - m * s, .flags = kScale | kAlpha, .to = {.scale_x = end, .scale_y = end, .alpha = 0.0}}},
            .remove_frame = f + 1,
            .place_matrix = FxMatrix::kNone,
            .place_colour = FxColour::kNone,
            .letter = m == 0 ? FxTrack::Letter::kNone : FxTrack::Letter::kCopy,
            .fla_colour = FxFlaColour::kPlain,
        });
    }
    // The unit grows in from 75 %.
    clip.tracks.push_back({
        .depth = 6,
        .character = letter_clip_id,
        .name = L"vibeltr",
        .start_frame = 4 * s,
        .start = {.scale_x = 0.75, .scale_y = 0.75, .alpha = 0.0},
        .steps = {{.frames = f - 4 * s, .flags = kScale | kAlpha}},
        .letter = FxTrack::Letter::kCopy,
        .fla_colour = FxFlaColour::kPlain,
    });
    return clip;
}

// ---- "Vibrations"

VibrationsEffect::VibrationsEffect()
{
    SetName(L"Vibrations", true);
    InitDefaults();
}

const FxParamTable* VibrationsEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(1000),
        {.field = FxField<&VibrationsEffect::vibration_count>(), .default_value = 4},
        {.field = FxField<&VibrationsEffect::vibration_interval>(),
            .kind = FxParamKind::kMs,
            .default_value = 400,
            .min_value = 0},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

// Half the speed for the unit's entrance, the whole speed for one copy, and an interval for each
// copy after the first. The defaults give 1000 + 500 + 3 × 400 = 2700 ms.
std::uint32_t VibrationsEffect::UnitMs() const
{
    const std::int64_t speed_ms = speed < 0 ? 0 : speed;
    const std::int64_t ms
        = speed_ms + (speed_ms >> 1) + static_cast<std::int64_t>(vibration_count - 1) * std::max(vibration_interval, 0);
    // A count of 0 makes the interval term negative. A sum below zero has to become 0 before the
    // cast, which would otherwise turn it into a huge unsigned value.
    return ms < 0 ? 0 : fxlimits::Saturate32(static_cast<std::uint64_t>(ms));
}

FxTable VibrationsEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const std::int64_t h = (f >> 1) + 1;
    const std::int64_t g = MsToFrames(vibration_interval);
    const std::int32_t c = vibration_count < 0 ? 0 : vibration_count;
    // The symbol's copies tween one frame longer than the clip's and end
    // with their last keyframe; the one that reaches the symbol's last
    // frame stays to the end.
    const bool fla = form == Form::kFla;
    std::int64_t fla_end = h;
    for (std::int32_t i = 0; i < c; ++i)
        fla_end = std::max(fla_end, i * g + h + f - 1);
    FxTable clip;
    for (std::int32_t i = 0; i < c; ++i) {
        // With f = 20, g = 8 and four copies, h is 11 and the starts are 11, 19, 27 and 35. The
        // clip removes the copies at 30, 38, 46 and 54. The symbol removes the first three at 31,
        // 39 and 47; the last would go at 55, past fla_end = 54, so it gets -1.
        const std::int64_t start = i * g + h;
        std::int64_t remove = start + f - 1;
        if (fla)
            remove = start + f > fla_end ? -1 : start + f;
        clip.tracks.push_back({
            .depth = static_cast<std::uint16_t>(i + 1),
            .character = letter_clip_id,
            .name = L"vibr" + std::to_wstring(i + 1),
            .start_frame = start,
            .start = {.alpha = 0.5},
            .steps = {{.frames = fla ? f - 1 : f - 2,
                .flags = kScale | kAlpha,
                .to = {.scale_x = 4.0, .scale_y = 2.0, .alpha = 0.0}}},
            .remove_frame = remove,
            .place_matrix = FxMatrix::kNone,
            .letter = FxTrack::Letter::kCopy,
        });
    }
    // Takes the depth above the copies, or depth 1 when there are none. Its tween lasts h frames,
    // so the first copy starts just as the unit comes to rest.
    clip.tracks.push_back({
        .depth = static_cast<std::uint16_t>(c + 1),
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.scale_x = 3.0, .scale_y = 3.0, .alpha = 0.0},
        .steps = {{.frames = h, .flags = kScale | kAlpha}},
    });
    return clip;
}
