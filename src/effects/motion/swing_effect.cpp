/*
 * Builds the letter's track by repeating the cycle a derived class returns from SwingCycle, and
 * makes the rows for its settings. The reported length and the keyframes both come from sway_count
 * and the speed, so a change to the stroke count must reach both.
 */
#include "effects/motion/swing_effect.h"

#include "animation/fx_limits.h"
#include "ui/edit_text.h"

// A count of 2 with strokes of 12 frames gives 4 × 2 × 12 = 96.
std::uint32_t SwingEffect::UnitFrames() const { return fxlimits::Saturate32(swing::Frames(sway_count, F())); }

std::uint32_t SwingEffect::UnitMs() const
{
    return fxlimits::Saturate32(swing::Frames(sway_count, fxlimits::NonNegative(speed)));
}

FxTable SwingEffect::Tracks(Form) const
{
    FxTrack t = {
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .end = swing::RestEnd(),
        .place_matrix = FxMatrix::kNone,
    };
    // A count of 0 or a stroke without frames appends no steps, leaving just the end state.
    swing::AppendCycles(t, sway_count, F(), SwingCycle());
    return {.tracks = {t}};
}

FxParamRow SwingEffect::CountRow()
{
    return {.attribute = "sway_count",
        .field = FxField<&SwingEffect::sway_count>(),
        .default_value = 2,
        .min_value = 0,
        .label = L"Count:",
        .label_width = 40,
        .field_width = 40,
        .key_filter = kFilterDigits,
        .typed_min = 0,
        .typed_max = kFxTypedCount};
}

FxParamRow SwingEffect::TravelRow(const char* attribute, const wchar_t* label, FxFieldRef field, double default_px)
{
    return {.attribute = attribute,
        .field = field,
        .default_value = default_px,
        .min_value = -100000,
        .max_value = 100000,
        .label = label,
        .label_width = 50,
        .field_width = 40,
        .key_filter = kFilterDigits};
}
