/*
 * Builds a four-step timeline: two equal swings that swell and shrink the letter, then a quick
 * shrink and regrowth. The constructors choose the name, the symbol prefix and, through swings_x_,
 * which axis turns; the base class does the rest. Tracks expresses the direction differently for
 * each form, as signed angles in the movie and as a rotation code in the document.
 */
#include "effects/rotation/twist_effects.h"

#include <cfloat>

#include "animation/fx_limits.h"

using namespace fxtable;

TwistEffect::TwistEffect()
{
    SetName(L"Twist", true);
    symbol_prefix = L"Twist_FX";
    InitDefaults();
}

SwirlEffect::SwirlEffect()
{
    swings_x_ = true;
    SetName(L"Twist 2", true);
    symbol_prefix = L"Swirl_FX";
    InitDefaults();
}

const FxParamTable* TwistBase::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(1000, 0),
        {.attribute = "scale_factor",
            .field = FxField<&TwistBase::scale_factor>(),
            .kind = FxParamKind::kDouble,
            .default_value = 7.0,
            .min_value = -DBL_MAX,
            .max_value = DBL_MAX,
            .label = L"Scale:",
            .label_width = 40,
            .field_width = 50,
            .typed_min = -kFxTypedFactor,
            .typed_max = kFxTypedFactor},
        FxCheckRow("clockwise", FxField<&TwistBase::clockwise>(), L"Clockwise", true, 80, true),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

std::uint32_t TwistBase::UnitFrames() const
{
    // The speed is widened to 64 bits before it is doubled, since twice a large 32-bit speed would
    // overflow.
    return fxlimits::Add(MsToFrames(2 * static_cast<std::int64_t>(speed)), fxlimits::Mul(2, MsToFrames(speed / 4)));
}

std::uint32_t TwistBase::UnitMs() const
{
    const std::uint32_t ms = fxlimits::NonNegative(speed);
    // The quarter is cut to whole milliseconds before doubling: a speed of 1000 gives 2 * (1000 +
    // 250) = 2500.
    return fxlimits::Mul(2, fxlimits::Add(ms, ms / 4));
}

FxTable TwistBase::Tracks(Form form) const
{
    const std::int64_t n = F();
    const std::int64_t q = n / 4;
    const double s = scale_factor;
    const bool swf = form == Form::kSwf;
    // The letter at a size with its swinging axis turned by angle degrees.
    auto swung = [this](double scale, double angle, double alpha) {
        // Only one of the two angles is set. The other axis stays at 0, which makes the half turn
        // a mirroring or an upside-down letter rather than a plain rotation.
        return swings_x_ ? FxState{.scale_x = scale, .scale_y = scale, .angle0 = angle, .alpha = alpha}
                         : FxState{.scale_x = scale, .scale_y = scale, .angle1 = angle, .alpha = alpha};
    };
    // The movie's angles carry the direction; the document turns to +180
    // either way and its tweens' turn gives the direction.
    const double way = swf && !clockwise ? -1 : 1;
    const std::uint8_t turn = clockwise ? 1 : 2;
    // In the movie the angle runs on from 180 to 359, or from -180 to -359 when not clockwise, so
    // the second swing continues the first. An end angle of 0 there would undo the first half turn
    // instead.
    const FxState swung_back = !swf ? FxState{} : swung(1.0, way * 359, 1.0);
    const std::uint32_t flags = kScale | kRotate | kAlpha;
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .steps = {
            {.frames = n, .easing = 80, .flags = flags, .to = swung(s, way * 180, 0.2), .tween_kind = 6, .rotation = turn},
            {.frames = n, .easing = -80, .flags = flags, .to = swung_back, .tween_kind = 6, .rotation = turn},
        },
        // The letter shows first as the letter clip itself.
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
    };
    // The shrink starts afresh from the upright letter.
    letter.steps.push_back({.frames = q,
        .flags = kScale | kAlpha,
        .to = {.scale_x = 0.2, .scale_y = 0.2, .alpha = 0.0},
        .from = FxState{}});
    // Without a .from, this regrowth picks up at the fifth-sized, transparent state the shrink
    // ended in. Below four frames q is 0, and both steps are still added.
    letter.steps.push_back({.frames = q, .flags = kScale | kAlpha, .to = {}});
    return {.tracks = {letter}};
}
