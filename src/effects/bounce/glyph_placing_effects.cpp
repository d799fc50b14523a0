/*
 * Places glyphs at absolute item coordinates, two tracks to a unit: one that remains as the unit
 * and one passing copy. UnitTable receives the unit's start frame and position and counts both
 * tracks from them, the second starting one run of f frames after the first. In the movie form the
 * copy gets a removal frame, which depends on its finished steps and is therefore set last. The
 * order of the returned tracks matters, because the table identifies the unit by index.
 */
#include "effects/bounce/glyph_placing_effects.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "animation/fx_coordinates.h"
#include "animation/fx_limits.h"
#include "ui/edit_text.h"

using namespace fxtable;

// ---- "Bounce Split"

BounceSplitEffect::BounceSplitEffect()
{
    SetName(L"Bounce Split", true);
    InitDefaults();
}

const FxParamTable* BounceSplitEffect::Params() const
{
    // The speed comes first here but second on the panel, which is why same_row is set on it and
    // not on the distance.
    static const FxParamRow rows[] = {
        {.attribute = "drop_speed",
            .field = FxField<&BounceSplitEffect::drop_speed>(),
            .kind = FxParamKind::kMs,
            .default_value = 2000,
            .min_value = 0,
            .label = L"Speed:",
            .label_width = 40,
            .field_width = 50,
            .key_filter = kFilterUnsignedDecimal,
            .same_row = true,
            .control_id = 6100},
        {.attribute = "drop_distance",
            .field = FxField<&BounceSplitEffect::drop_distance>(),
            .default_value = 100,
            .label = L"Distance:",
            .label_width = 50,
            .field_width = 50,
            .key_filter = kFilterDigits,
            .control_id = 6103,
            .typed_min = -kFxTypedPixels,
            .typed_max = kFxTypedPixels},
    };
    // The one row shows the distance first, numbered after the speed's
    // three controls.
    static constexpr std::uint8_t kPanelOrder[] = {1, 0};
    static const FxParamTable table{.rows = rows,
        .panel_order = kPanelOrder,
        .first_control_id = 6100,
        .default_apply_delay = 100,
        .default_apply = kLetter};
    return &table;
}

// Widened before doubling, since twice a large 32-bit speed would overflow. The two halves are the
// fall and the copy's leap.
std::uint32_t BounceSplitEffect::UnitFrames() const { return MsToFrames(2 * static_cast<std::int64_t>(drop_speed)); }

std::uint32_t BounceSplitEffect::UnitMs() const { return fxlimits::Mul(2, fxlimits::NonNegative(drop_speed)); }

FxTable BounceSplitEffect::UnitTable(
    Form form, std::uint32_t, std::uint16_t g, std::uint32_t st, std::int32_t x, std::int32_t y) const
{
    const std::int64_t f = MsToFrames(drop_speed);
    // The share of each squash step; the fall keeps f - 2 * g2, so the glyph's three steps fill f
    // exactly and the copy can start at st + f.
    const std::int64_t g2 = T(f * 0.2);
    // The copy's way down. Its way up takes f - q - 1, so the two make f - 1: with f = 60, q is 29
    // and the rise 30. For f = 1 the subtraction gives -1, which max lifts to 0.
    const std::int64_t q = std::max<std::int64_t>(f / 2 - 1, 0);
    // Computed in 64 bits and only then narrowed. Up is the smaller y: y = 1000 and a distance of
    // 100 pixels give 1000 - 2000 = -1000. These are item coordinates, so the states below must
    // repeat x and y; a state that omits them would send the glyph to the origin.
    const std::int32_t up = fxlimits::Coordinate(std::int64_t{y} - std::int64_t{drop_distance} * 20);
    // The glyph falls, squashes and springs back.
    const FxTrack glyph = {
        .character = g,
        .start_frame = st,
        .start = {.x = x, .y = up, .scale_y = 1.75},
        .steps = {
            {.frames = f - 2 * g2, .easing = -80, .flags = kMove | kScale, .to = {.x = x, .y = y}},
            {.frames = g2, .easing = 40, .flags = kMove | kScale, .to = {.x = x, .y = y + (Em() >> 1), .scale_x = 3.25, .scale_y = 0.05}},
            {.frames = g2, .flags = kMove | kScale, .to = {.x = x, .y = y}},
        },
    };
    // As it lands, a half-transparent copy leaps up and falls back fading.
    FxTrack copy = {
        .character = g,
        .start_frame = st + f,
        .start = {.x = x, .y = y, .alpha = 0.5},
        .steps = {
            {.frames = f - q - 1, .easing = 100, .flags = kMove | kScale, .to = {.x = x, .y = up, .scale_x = 2.0, .scale_y = 0.6, .alpha = 0.5}},
            {.frames = q, .easing = -100, .flags = kMove | kScale | kAlpha, .to = {.x = x, .y = y, .scale_x = 4.0, .scale_y = 0.4, .alpha = 0.0}},
        },
        .rest_rule = false,
        .fla_hold = false,
    };
    // The movie takes it away; the symbol's layer ends with its last keyframe.
    if (form == Form::kSwf)
        copy.remove_frame = FxTable::LastFrame(copy) + 1;
    // The falling glyph has to stay first, as no unit_track is given here.
    return {.tracks = {glyph, copy}};
}

// ---- "Blow In Out"

BlowInOutEffect::BlowInOutEffect()
{
    SetName(L"Blow In Out", true);
    InitDefaults();
}

const FxParamTable* BlowInOutEffect::Params() const
{
    static const FxParamRow rows[] = {FxSpeedRow("blow_speed", 500, FxField<&BlowInOutEffect::blow_speed>())};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

std::uint32_t BlowInOutEffect::UnitFrames() const { return MsToFrames(2 * static_cast<std::int64_t>(blow_speed)); }

// A negative speed counts as 0 before the doubling; the default of 500 gives 1000 ms.
std::uint32_t BlowInOutEffect::UnitMs() const { return fxlimits::Mul(2, fxlimits::NonNegative(blow_speed)); }

FxTable BlowInOutEffect::UnitTable(
    Form form, std::uint32_t, std::uint16_t g, std::uint32_t st, std::int32_t x, std::int32_t y) const
{
    const std::int64_t f = MsToFrames(blow_speed);
    // Six times enlarged and transparent at the point opposite the unit
    // across the centre of the text.
    const FxState far = {.x = 2 * x - (unit_bounds.left + (unit_bounds.right - unit_bounds.left) / 2),
        .y = 2 * y - (unit_bounds.top + (unit_bounds.bottom - unit_bounds.top) / 2),
        .scale_x = 6.0,
        .scale_y = 6.0,
        .alpha = 0.0};
    // The far point lies as far from the unit as the unit lies from the text's centre, on the
    // outer side: for bounds 0 to 1000 and x = 800 it is 2 * 800 - 500 = 1100. A unit at the
    // centre only changes size. The start state leaves the scale out, which cannot be seen at
    // alpha 0; the first step's from state supplies the six-fold size.
    FxTrack copy = {
        .character = g,
        .start_frame = st,
        .start = {.x = far.x, .y = far.y, .alpha = 0.0},
        .steps = {
            {.frames = f, .easing = -80, .flags = kMove | kScale | kAlpha, .to = {.x = x, .y = y}, .from = far},
            {.frames = f - 1, .easing = 80, .flags = kMove | kScale | kAlpha, .to = far},
        },
        .place_colour = FxColour::kAlphaMultiplier,
        .rest_rule = false,
        .fla_colour = FxFlaColour::kPlain,
        .fla_hold = false,
    };
    // LastFrame takes the finished track, so this must follow the steps. The flight out is one
    // frame shorter than the flight in, which makes 2 * f - 1 frames in all.
    if (form == Form::kSwf)
        copy.remove_frame = FxTable::LastFrame(copy) + 1;
    // The unit itself appears where it belongs when the copy arrives.
    const FxTrack stays = {.character = g, .start_frame = st + f, .start = {.x = x, .y = y}};
    // unit_track counts from zero and points at the glyph that stays; it has to change if the
    // tracks are reordered.
    return {.tracks = {copy, stays}, .unit_track = 1};
}
