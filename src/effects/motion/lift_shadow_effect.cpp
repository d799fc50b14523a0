/*
 * Places the same letter clip twice at one offset, once as a still shadow in a solid colour and
 * once as the letter that slides home. At the start the letter, on the higher depth, covers its
 * shadow, and moving away uncovers it. With both offsets 0 nothing moves and the shadow stays
 * covered.
 */
#include "effects/motion/lift_shadow_effect.h"

#include "ui/edit_text.h"

using namespace fxtable;

LiftShadowEffect::LiftShadowEffect()
{
    SetName(L"Lift Shadow", true);
    InitDefaults();
}

const FxParamTable* LiftShadowEffect::Params() const
{
    // The offsets may be negative, which puts the shadow on the opposite side. Their limit keeps
    // the twips well inside 32 bits: 20 * 100000 is 2000000.
    static const FxParamRow rows[] = {
        SpeedRow(1000, kFilterUnsignedDecimal),
        {.attribute = "shadow_x",
            .field = FxField<&LiftShadowEffect::shadow_x>(),
            .default_value = 5,
            .min_value = -100000,
            .max_value = 100000,
            .label = L"X Offset:",
            .label_width = 50,
            .field_width = 50,
            .key_filter = kFilterSignedInteger},
        {.attribute = "shadow_y",
            .field = FxField<&LiftShadowEffect::shadow_y>(),
            .default_value = 5,
            .min_value = -100000,
            .max_value = 100000,
            .label = L"Y Offset:",
            .label_width = 50,
            .field_width = 50,
            .key_filter = kFilterSignedInteger,
            .same_row = true},
        FxColorRow("shadow_color", FxField<&LiftShadowEffect::shadow_color>(), 0x808080),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

FxTable LiftShadowEffect::Tracks(Form) const
{
    const std::int32_t right = 20 * shadow_y;
    const std::int32_t down = 20 * shadow_x;
    // The shadow has a name of its own, so it shows the unit's letter and
    // not the letter clip's own.
    FxTrack shadow{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"shadowltr",
        .layer_name = L"Shadow",
        .start = {.x = right, .y = down},
        .place_colour = FxColour::kSolid,
        .solid_colour = shadow_color,
        .letter = FxTrack::Letter::kCopy,
        .fla_colour = FxFlaColour::kSolid,
    };
    // The step names no target, so it ends in the default state, the letter's own place; only the
    // position changes, at full size and opacity throughout.
    FxTrack letter{
        .depth = 2,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.x = right, .y = down},
        .steps = {{.frames = F(), .flags = kMove, .tween_kind = 0}},
        .end = {.stop = true},
    };
    // The letter's end carries the Stop, so the table adds none.
    return {.tracks = {shadow, letter}, .stop = FxTable::Stop::kNone};
}
