#include "effects/exit/stretch_fade_exit_effect.h"

#include <cstdint>

#include "animation/fx_exit_unit.h"
#include "ui/edit_text.h"

StretchFadeExitEffect::StretchFadeExitEffect(Kind kind, const wchar_t* display_name)
    : kind_(kind)
{
    control_base = 100;
    SetName(display_name, true);
    InitDefaults();
}

text_fx* FadeOutTallEffect::Clone() const
{
    auto* copy = new FadeOutTallEffect;
    copy->CopyFrom(this);
    return copy;
}

text_fx* FadeOutWideEffect::Clone() const
{
    auto* copy = new FadeOutWideEffect;
    copy->CopyFrom(this);
    return copy;
}

text_fx* BlowOutEffect::Clone() const
{
    auto* copy = new BlowOutEffect;
    copy->CopyFrom(this);
    return copy;
}

const FxParamTable* StretchFadeExitEffect::Params() const
{
    static const FxParamRow kSpeed = FxSpeedRow("speed", 1000, FxField<&StretchFadeExitEffect::speed>());
    static const FxParamRow stretch_rows[] = {
        kSpeed,
        {.attribute = "out_stretch",
            .field = FxField<&StretchFadeExitEffect::out_stretch>(),
            .kind = FxParamKind::kDouble,
            .default_value = 3.0,
            .min_value = -1e6,
            .max_value = 1e6,
            .label = L"Stretch:",
            .label_width = 40,
            .field_width = 50,
            .key_filter = kFilterUnsignedDecimal},
    };
    // "Blow Out" has no stretch of its own.
    static const FxParamRow blow_rows[] = {kSpeed};
    static const FxParamTable stretching{
        .rows = stretch_rows, .first_control_id = 6100, .default_apply_delay = 200, .default_apply = kLetter};
    static const FxParamTable blowing{
        .rows = blow_rows, .first_control_id = 6100, .default_apply_delay = 200, .default_apply = kLetter};
    return kind_ == kBlow ? &blowing : &stretching;
}

std::uint32_t StretchFadeExitEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t StretchFadeExitEffect::UnitMs() const { return speed < 0 ? 0 : static_cast<std::uint32_t>(speed); }

void StretchFadeExitEffect::EndScales(double* sx, double* sy) const
{
    switch (kind_) {
    case kTall:
        *sx = 1.0;
        *sy = out_stretch;
        break;
    case kWide:
        *sx = out_stretch;
        *sy = 1.0;
        break;
    case kBlow: *sx = *sy = 3.0; break;
    }
}

void StretchFadeExitEffect::PlaceOutUnitSwf(
    std::uint32_t index, TextUnit* unit, PlacedUnit* state, std::uint16_t*, std::uint16_t*)
{
    if (!unit || !state)
        return;
    // "Blow Out" grows from the upright letter whatever the entry left.
    const bool upright = kind_ == kBlow;
    fxexit::ReplaceLetterSwf(
        *this, index, *unit, *state, upright ? fxexit::Replacement::kTranslate : fxexit::Replacement::kFullMatrix);
    TweenRecord r;
    r.flags = TweenRecord::kScale | TweenRecord::kAlpha;
    r.start_x = r.end_x = state->x;
    r.start_y = r.end_y = state->y;
    r.start_scale_x = state->scale_x;
    r.start_scale_y = state->scale_y;
    EndScales(&r.end_scale_x, &r.end_scale_y);
    if (!upright) {
        r.start_angle0 = state->angle0;
        r.start_angle1 = state->angle1;
    }
    r.end_mult[3] = 0.0;
    std::uint32_t frame = unit->start;
    fxexit::TweenUnit(*this, *unit, r, &frame, static_cast<std::int32_t>(UnitFrames()) - 1, 0);
    fxexit::RemoveUnitAt(*this, *unit, frame);
}

void StretchFadeExitEffect::PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* state)
{
    if (!unit || !state)
        return;
    std::vector<fxexit::ExitKeyframe> keys(3);
    fxexit::ExitKeyframe& exit = keys[0];
    exit.frames = static_cast<std::int64_t>(UnitFrames()) - 1;
    exit.tween = true;
    exit.tween_kind = 2;
    exit.named = true;
    exit.x = state->x;
    exit.y = state->y;
    if (kind_ != kBlow)
        exit.matrix = MakeFlaMatrix(state->x, state->y, state->scale_x, state->scale_y, state->angle0, state->angle1);
    fxexit::ExitKeyframe& end = keys[1];
    double sx = 1.0, sy = 1.0;
    EndScales(&sx, &sy);
    end.x = state->x;
    end.y = state->y;
    end.matrix = MakeFlaMatrix(state->x, state->y, sx, sy, 0, 0);
    end.fade = fxexit::Fade::kTransform;
    keys[2].empty = true;
    fxexit::AddExitKeyframesFla(*this, index, *unit, *state, keys);
}
