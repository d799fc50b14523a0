/*
 * Computes the timing and the tracks of a letter followed by fading copies, for both the plain and
 * the scaled effect. UnitFrames and UnitMs measure how long one letter takes, while Tracks builds
 * the letter first, then the copies, then a track that only stops the clip. The clip and the
 * document place copies and the stop at different frames, so a change to one formula has to be
 * checked against the others. The scaled twin shares all of this and differs through scaled_
 * alone.
 */
#include "effects/motion/shadow_trail_effects.h"

#include <algorithm>
#include <limits>
#include <string>

#include "ui/edit_text.h"

using namespace fxtable;

namespace {

constexpr std::uint32_t kCopyDelayMs = 100;
// Copies whose depths or frames would pass 16 bits cannot be written.
constexpr std::int64_t kMaxFrame = 65535;

// Callers add up in 64 bits and narrow only here, so a huge count is capped instead of wrapping:
// 2147483647 shadows at 100 ms each are far beyond 32 bits. Negative totals become 0.
std::uint32_t Clamp32(std::int64_t value)
{
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

ShadowTrailEffect::ShadowTrailEffect()
{
    SetName(L"Shadow Trail", true);
    InitDefaults();
}

// The base constructor has already run and set the plain effect's name, so SetName here replaces
// it.
ShadowTrailScaledEffect::ShadowTrailScaledEffect()
{
    scaled_ = true;
    SetName(L"Shadow Trail Scaled", true);
    InitDefaults();
}

const FxParamTable* ShadowTrailEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(1000, kFilterUnsignedDecimal),
        {.attribute = "max_shadows",
            .field = FxField<&ShadowTrailEffect::max_shadows>(),
            .default_value = 5,
            .min_value = 0,
            .label = L"Max Shadows:",
            .label_width = 80,
            .field_width = 50,
            .key_filter = kFilterDigits,
            .typed_min = 0,
            .typed_max = kFxTypedCount},
        {.attribute = "shadow_x",
            .field = FxField<&ShadowTrailEffect::shadow_x>(),
            .default_value = -100,
            .min_value = -100000,
            .max_value = 100000,
            .label = L"Start X:",
            .label_width = 45,
            .field_width = 40,
            .key_filter = kFilterSignedInteger},
        {.attribute = "shadow_y",
            .field = FxField<&ShadowTrailEffect::shadow_y>(),
            .default_value = 0,
            .min_value = -100000,
            .max_value = 100000,
            .label = L"Start Y:",
            .label_width = 45,
            .field_width = 40,
            .key_filter = kFilterSignedInteger,
            .same_row = true},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

// Matches the clip's stop_frame in Tracks: with F() = 30, a delay of 3 frames and 5 shadows, 30 +
// 15 + 1 = 46. A negative count is taken as 0 in both places.
std::uint32_t ShadowTrailEffect::UnitFrames() const
{
    return Clamp32(std::int64_t{F()} + std::int64_t{MsToFrames(kCopyDelayMs)} * std::max(max_shadows, 0) + 1);
}

// The same sum in milliseconds, so the final 1 is a millisecond here: speed 1000 with 5 shadows
// gives 1501.
std::uint32_t ShadowTrailEffect::UnitMs() const
{
    return Clamp32(std::int64_t{std::max(speed, 0)} + std::int64_t{kCopyDelayMs} * std::max(max_shadows, 0) + 1);
}

FxTable ShadowTrailEffect::Tracks(Form form) const
{
    const std::int64_t m = F();
    const std::int64_t q = MsToFrames(kCopyDelayMs);
    const std::int64_t n = std::max(max_shadows, 0);
    const bool fla = form == Form::kFla;
    // The clip stops the frame after the last copy is gone; the document
    // one frame earlier.
    const std::int64_t stop_frame = n * q + m + (fla ? 0 : 1);
    // Passing this test also bounds the loop below and keeps k + 1 within the 16-bit depth. Since
    // stop_frame is one higher for the clip, settings that just fit the document can still be
    // refused for the clip.
    if (n + 1 > kMaxFrame || stop_frame > kMaxFrame) {
        // Too many copies: a table that cannot be written fails the build.
        FxTrack too_long{.depth = 0, .character = letter_clip_id, .start_frame = kMaxFrame + 1};
        return {.tracks = {too_long}};
    }
    const double from_scale = scaled_ ? 0.01 : 1.0;
    const FxState start{.x = 20 * shadow_x, .y = 20 * shadow_y, .scale_x = from_scale, .scale_y = from_scale};
    const std::uint32_t flags = scaled_ ? kMove | kScale : kMove;
    const std::uint8_t kind = scaled_ ? 2 : 0;

    FxTrack letter{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"ltr",
        .start = start,
        .steps = {{.frames = m, .easing = 100, .flags = flags, .tween_kind = kind}},
    };
    FxTable clip{.tracks = {letter}, .stop = FxTable::Stop::kNone, .end_frame = stop_frame};
    // Copy k fades by 0.8 / N more than the one before it.
    const double step = n > 0 ? 0.8 / static_cast<double>(n) : 0.0;
    // With 5 copies the step is 0.16 and the alphas run 0.84, 0.68, 0.52, 0.36, 0.2; whatever the
    // count, the last copy ends up at about 0.2.
    double alpha = 1.0;
    for (std::int64_t k = 1; k <= n; ++k) {
        alpha -= step;
        FxState from = start;
        from.alpha = alpha;
        FxState to{.alpha = alpha};
        // In the document copy k starts a frame after copy k - 1's start
        // time; the clip places it at its own time.
        const std::int64_t placed = fla ? (k - 1) * q + 1 : k * q;
        // Depth 1 belongs to the letter, so copy k takes k + 1. Both ends of its run carry the
        // same alpha, so a copy doesn't fade while it moves.
        FxTrack copy{
            .depth = static_cast<std::uint16_t>(k + 1),
            .character = letter_clip_id,
            .name = L"trail" + std::to_wstring(k) + L"ltr",
            .start_frame = placed,
            .start = from,
            .steps = {{.frames = m, .easing = 100, .flags = flags, .to = to, .tween_kind = kind}},
            .letter = FxTrack::Letter::kCopy,
            .fla_colour = FxFlaColour::kPlain,
            .fla_hold = false,
        };
        // With m = 30 and q = 3, copy 5 is placed at 15, arrives at 45 and goes at 46, which is
        // also stop_frame.
        if (!fla)
            copy.remove_frame = placed + m + 1;
        clip.tracks.push_back(copy);
    }
    // Added last, so that in the clip the stop follows the last copy's removal, which falls on the
    // same frame.
    FxTrack stop{.start_frame = stop_frame, .end = {.stop = true}};
    stop.fla_hold = false;
    clip.tracks.push_back(stop);
    return clip;
}
