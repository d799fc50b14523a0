#include "effects/exit/directional_exit_effect.h"

#include <cstdint>

#include "animation/fx_exit_unit.h"
#include "fla/fla_document.h"
#include "swf/swf_file_writer.h"

DirectionalExitEffect::DirectionalExitEffect(Direction direction, const wchar_t* display_name)
    : direction_(direction)
{
    control_base = 100;
    SetName(display_name, true);
    InitDefaults();
}

text_fx* ExitDownEffect::Clone() const
{
    auto* copy = new ExitDownEffect;
    copy->CopyFrom(this);
    return copy;
}

text_fx* ExitLeftEffect::Clone() const
{
    auto* copy = new ExitLeftEffect;
    copy->CopyFrom(this);
    return copy;
}

text_fx* ExitRightEffect::Clone() const
{
    auto* copy = new ExitRightEffect;
    copy->CopyFrom(this);
    return copy;
}

text_fx* ExitUpEffect::Clone() const
{
    auto* copy = new ExitUpEffect;
    copy->CopyFrom(this);
    return copy;
}

const FxParamTable* DirectionalExitEffect::Params() const
{
    static const FxParamRow rows[] = {
        FxSpeedRow("speed", 1000, FxField<&DirectionalExitEffect::speed>()),
        {.attribute = "fade_away",
            .field = FxField<&DirectionalExitEffect::fade_away>(),
            .kind = FxParamKind::kBool,
            .default_value = 1,
            .min_value = 0,
            .max_value = 1,
            .label = L"Fade",
            .label_width = 80},
    };
    static const FxParamTable table{
        .rows = rows, .first_control_id = 6100, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t DirectionalExitEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t DirectionalExitEffect::UnitMs() const { return speed < 0 ? 0 : static_cast<std::uint32_t>(speed); }

void DirectionalExitEffect::EndPoint(
    const PlacedUnit& state, std::int32_t width, std::int32_t height, std::int32_t* x, std::int32_t* y) const
{
    *x = state.x;
    *y = state.y;
    switch (direction_) {
    case kDown: *y = height; break;
    case kLeft: *x = -width; break;
    case kRight: *x = width; break;
    case kUp: *y = -height; break;
    }
}

void DirectionalExitEffect::PlaceOutUnitSwf(
    std::uint32_t index, TextUnit* unit, PlacedUnit* state, std::uint16_t*, std::uint16_t*)
{
    if (!unit || !state || !swf_writer)
        return;
    fxexit::ReplaceLetterSwf(*this, index, *unit, *state, fxexit::Replacement::kFullMatrix);
    TweenRecord r;
    r.flags = fade_away ? TweenRecord::kMove | TweenRecord::kAlpha : TweenRecord::kMove;
    r.start_x = state->x;
    r.start_y = state->y;
    EndPoint(*state, swf_writer->Width(), swf_writer->Height(), &r.end_x, &r.end_y);
    r.start_scale_x = r.end_scale_x = state->scale_x;
    r.start_scale_y = r.end_scale_y = state->scale_y;
    r.start_angle0 = state->angle0;
    r.start_angle1 = state->angle1;
    r.end_mult[3] = 0.0;
    std::uint32_t frame = unit->start;
    fxexit::TweenUnit(*this, *unit, r, &frame, static_cast<std::int32_t>(UnitFrames()) - 1, -80);
    fxexit::RemoveUnitAt(*this, *unit, frame);
}

void DirectionalExitEffect::PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* state)
{
    if (!unit || !state || !fla_document)
        return;
    std::vector<fxexit::ExitKeyframe> keys(3);
    fxexit::ExitKeyframe& exit = keys[0];
    exit.frames = static_cast<std::int64_t>(UnitFrames()) - 1;
    exit.tween = true;
    exit.ease = -80;
    exit.named = true;
    exit.x = state->x;
    exit.y = state->y;
    exit.matrix = MakeFlaMatrix(state->x, state->y, state->scale_x, state->scale_y, state->angle0, state->angle1);
    fxexit::ExitKeyframe& end = keys[1];
    EndPoint(
        *state, fla_document->Width(FlaDocument::kTwips), fla_document->Height(FlaDocument::kTwips), &end.x, &end.y);
    if (fade_away)
        end.fade = fxexit::Fade::kInstanceAlpha;
    keys[2].empty = true;
    fxexit::AddExitKeyframesFla(*this, index, *unit, *state, keys);
}
