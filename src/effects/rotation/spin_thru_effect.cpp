#include "effects/rotation/spin_thru_effect.h"

#include <cfloat>

#include "animation/fx_limits.h"
#include "ui/edit_text.h"

using namespace fxtable;

SpinThruEffect::SpinThruEffect()
{
    SetName(L"Spin Thru", true);
    InitDefaults();
}

const FxParamTable* SpinThruEffect::Params() const
{
    // A float member: the row holds the value within ±FLT_MAX before it
    // narrows, and writes it widened.
    static const FxParamRow rows[] = {
        SpeedRow(1000, kFilterUnsignedDecimal),
        {.attribute = "end_scale",
            .field = FxField<&SpinThruEffect::end_scale>(),
            .kind = FxParamKind::kDouble,
            .default_value = 5.0,
            .min_value = -FLT_MAX,
            .max_value = FLT_MAX,
            .label = L"End Scale:",
            .label_width = 60,
            .field_width = 40,
            .key_filter = kFilterUnsignedDecimal,
            .typed_min = -kFxTypedFactor,
            .typed_max = kFxTypedFactor},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

std::uint32_t SpinThruEffect::UnitFrames() const { return fxlimits::Mul(2, F()); }

FxTable SpinThruEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const bool fla = form == Form::kFla;
    FxTrack letter{
        .depth = 2,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.scale_x = 0.1, .scale_y = 0.1, .alpha = 0.0},
        .steps = {{.frames = f, .flags = kScale | kAlpha, .to = {}}},
    };
    // Without frames the letter just stands; there is nothing to spin out.
    if (f == 0)
        return {.tracks = {letter}};
    // The copy comes in behind the letter as it arrives, with its letter
    // copied before it is placed. The movie turns it by 355°; the
    // document's tween turns it once round by itself.
    const double e = end_scale;
    const double turn = fla ? 0.0 : 355.0;
    FxTrack copy = SplitCopyTrack(letter_clip_id, f,
        {.frames = f - 1,
            .flags = kScale | kRotate | kAlpha,
            .to = {.scale_x = e, .scale_y = e, .angle0 = turn, .angle1 = turn, .alpha = 0.0},
            .tween_kind = 6,
            .rotation = 1,
            .rotation_count = 1},
        2 * f);
    // Its layer lasts to the symbol's end.
    copy.fla_hold = true;
    // The document's layers run "Split" over "Letter"; the movie writes the
    // letter's frames first, so its last move stands before the copy's
    // action and placement.
    if (fla)
        return {.tracks = {copy, letter}};
    return {.tracks = {letter, copy}};
}
