#include "effects/bounce/vibration_effects.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "animation/fx_limits.h"

using namespace fxclip;

// ---- "Vibe"

VibeEffect::VibeEffect()
{
    SetName(L"Vibe", true);
    InitDefaults();
}

std::uint32_t VibeEffect::UnitFrames() const { return fxlimits::Add(F(), 1); }

FxClipTracks VibeEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    const std::int64_t s = T(f * 0.2);
    FxClipTracks clip;
    // Four copies grow and fade from staggered starts. The first, "ltr",
    // is there from the first frame and receives the unit's letter; the
    // others, and the unit growing in last, take it from there.
    constexpr double kEndScales[] = {6.0, 4.5, 3.0, 2.0};
    for (int m = 0; m < 4; ++m) {
        FxTrack copy = Letter(letter_clip_id, At(0, 0));
        copy.depth = static_cast<std::uint16_t>(m + 1);
        if (m > 0) {
            copy.name = L"vibe" + std::to_wstring(m + 1);
            copy.letter_copy = true;
        }
        copy.layer_name = m == 0 ? L"Letter" : L"";
        copy.place_matrix = false;
        copy.place_alpha_transform = false;
        copy.fla_alpha_as_transform = false;
        copy.start_frame = m * s;
        copy.segments = {RunNoEase(f - m * s, 0, kScale | kAlpha, At(0, 0, kEndScales[m], kEndScales[m], 0.0))};
        copy.remove_frame = f + 1;
        clip.tracks.push_back(copy);
    }
    // The unit grows in from 75 %.
    FxTrack letter = Letter(letter_clip_id, At(0, 0, 0.75, 0.75, 0.0));
    letter.depth = 6;
    letter.name = L"vibeltr";
    letter.letter_copy = true;
    letter.layer_name.clear();
    letter.fla_alpha_as_transform = false;
    letter.start_frame = 4 * s;
    letter.segments = {RunNoEase(f - 4 * s, 0, kScale | kAlpha, At(0, 0))};
    clip.tracks.push_back(letter);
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

std::uint32_t VibrationsEffect::UnitMs() const
{
    const std::int64_t speed_ms = speed < 0 ? 0 : speed;
    const std::int64_t ms
        = speed_ms + (speed_ms >> 1) + static_cast<std::int64_t>(vibration_count - 1) * std::max(vibration_interval, 0);
    return ms < 0 ? 0 : fxlimits::Saturate32(static_cast<std::uint64_t>(ms));
}

FxClipTracks VibrationsEffect::Tracks(Form form) const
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
    FxClipTracks clip;
    for (std::int32_t i = 0; i < c; ++i) {
        FxTrack copy = Letter(letter_clip_id, At(0, 0, 1.0, 1.0, 0.5));
        copy.depth = static_cast<std::uint16_t>(i + 1);
        copy.name = L"vibr" + std::to_wstring(i + 1);
        copy.letter_copy = true;
        copy.layer_name.clear();
        copy.place_matrix = false;
        copy.start_frame = i * g + h;
        copy.segments = {RunNoEase(fla ? f - 1 : f - 2, 0, kScale | kAlpha, At(0, 0, 4.0, 2.0, 0.0))};
        copy.remove_frame = copy.start_frame + f - 1;
        if (fla)
            copy.remove_frame = copy.start_frame + f > fla_end ? -1 : copy.start_frame + f;
        clip.tracks.push_back(copy);
    }
    FxTrack letter = Letter(letter_clip_id, At(0, 0, 3.0, 3.0, 0.0));
    letter.depth = static_cast<std::uint16_t>(c + 1);
    letter.segments = {RunNoEase(h, 0, kScale | kAlpha, At(0, 0))};
    clip.tracks.push_back(letter);
    return clip;
}
