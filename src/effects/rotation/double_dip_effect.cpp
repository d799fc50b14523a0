#include "effects/rotation/double_dip_effect.h"

#include <cfloat>

#include "animation/fx_limits.h"
#include "ui/edit_text.h"

using namespace fxtable;

namespace {

// The letter scaled alike on both axes and turned as a whole.
constexpr FxState Scaled(double scale, double angle = 0)
{
    return {.scale_x = scale, .scale_y = scale, .angle0 = angle, .angle1 = angle};
}

} // namespace

DoubleDipEffect::DoubleDipEffect()
{
    SetName(L"Double Dip", true);
    InitDefaults();
}

const FxParamTable* DoubleDipEffect::Params() const
{
    // The scale shows two decimals and is typed with them, a point or a
    // comma: digit keys alone would turn "2,5" into 25.
    static const FxParamRow rows[] = {
        SpeedRow(800, kFilterUnsignedDecimal),
        {.attribute = "scale_factor",
            .field = FxField<&DoubleDipEffect::scale_factor>(),
            .kind = FxParamKind::kDouble,
            .default_value = 3.0,
            .min_value = -DBL_MAX,
            .max_value = DBL_MAX,
            .label = L"Scale:",
            .label_width = 40,
            .field_width = 40,
            .key_filter = kFilterUnsignedDecimal,
            .typed_min = -kFxTypedFactor,
            .typed_max = kFxTypedFactor},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t DoubleDipEffect::UnitFrames() const { return fxlimits::Mul(5, F()); }

FxTable DoubleDipEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const double s = scale_factor;
    const std::uint32_t turn = kScale | kRotate;
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.alpha = 0.5},
        .steps = {
            {.frames = f, .flags = kScale | kAlpha, .to = Scaled(s)},
            {.frames = f, .flags = turn, .to = Scaled(0.5, 180), .tween_kind = 6, .rotation = 1},
            {.frames = f, .flags = turn, .to = Scaled(s, 180)},
            {.frames = f, .flags = turn, .to = Scaled(0.5), .tween_kind = 6, .rotation = 1},
            {.frames = f, .flags = turn, .to = Scaled(1.0)},
        },
        .fla_colour = FxFlaColour::kPlain,
    };
    // The movie turns the second half from −180 so that the angle keeps
    // rising; the document's tween turns on clockwise by itself.
    if (form == Form::kSwf)
        letter.steps[3].from = Scaled(s, -180);
    return {.tracks = {letter}};
}
