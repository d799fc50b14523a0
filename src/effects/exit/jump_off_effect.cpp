#include "effects/exit/jump_off_effect.h"

#include <cstdint>

#include "animation/fx_exit_unit.h"
#include "animation/fx_limits.h"
#include "core/font.h"
#include "fla/fla_document.h"
#include "swf/swf_file_writer.h"

JumpOffEffect::JumpOffEffect()
{
    control_base = 100;
    SetName(L"Jump Off", true);
    InitDefaults();
}

text_fx* JumpOffEffect::Clone() const
{
    auto* copy = new JumpOffEffect;
    copy->CopyFrom(this);
    return copy;
}

const FxParamTable* JumpOffEffect::Params() const
{
    static const FxParamRow rows[] = {FxSpeedRow("speed", 1000, FxField<&JumpOffEffect::speed>())};
    static const FxParamTable table{
        .rows = rows, .first_control_id = 6100, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t JumpOffEffect::UnitFrames() const { return fxlimits::Mul(2, MsToFrames(speed)); }

std::uint32_t JumpOffEffect::UnitMs() const
{
    return speed < 0 ? 0 : fxlimits::Mul(2, static_cast<std::uint32_t>(speed));
}

std::int32_t JumpOffEffect::CrouchY() const
{
    const std::int64_t size = build_item.font ? build_item.font->GetSize() : 0;
    return static_cast<std::int32_t>((size * 20) >> 1);
}

void JumpOffEffect::PlaceOutUnitSwf(
    std::uint32_t index, TextUnit* unit, PlacedUnit* state, std::uint16_t*, std::uint16_t*)
{
    if (!unit || !state || !swf_writer)
        return;
    fxexit::ReplaceLetterSwf(*this, index, *unit, *state, fxexit::Replacement::kFullMatrix);
    const std::int64_t f = MsToFrames(speed);
    const std::int64_t h = (f - 1) >> 1;
    std::uint32_t frame = unit->start;

    TweenRecord r; // crouch
    r.flags = TweenRecord::kMove | TweenRecord::kScale;
    r.start_x = r.end_x = state->x;
    r.start_y = state->y;
    r.end_y = CrouchY();
    r.start_scale_x = state->scale_x;
    r.start_scale_y = state->scale_y;
    r.end_scale_x = 4.0;
    r.end_scale_y = 0.01;
    r.start_angle0 = state->angle0;
    r.start_angle1 = state->angle1;
    fxexit::TweenUnit(*this, *unit, r, &frame, static_cast<std::int32_t>(h), 40);

    r.ContinueFrom(r); // spring back to shape on the origin line
    r.end_y = 0;
    r.end_scale_x = r.end_scale_y = 1.0;
    fxexit::TweenUnit(*this, *unit, r, &frame, static_cast<std::int32_t>(h), 0);

    r.ContinueFrom(r); // fly off upwards
    r.flags = TweenRecord::kMove | TweenRecord::kScale | TweenRecord::kAlpha;
    r.end_y = -swf_writer->Height();
    r.end_mult[3] = 0.0;
    fxexit::TweenUnit(*this, *unit, r, &frame, static_cast<std::int32_t>(f - 1), 80);
    fxexit::RemoveUnitAt(*this, *unit, frame);
}

void JumpOffEffect::PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* state)
{
    if (!unit || !state || !fla_document)
        return;
    const std::int64_t f = MsToFrames(speed);
    const std::int64_t h = (f - 1) >> 1;
    const std::int32_t x0 = state->x;
    const std::int32_t m = CrouchY();
    std::vector<fxexit::ExitKeyframe> keys(5);
    fxexit::ExitKeyframe& crouch = keys[0];
    crouch.frames = h;
    crouch.tween = true;
    crouch.tween_kind = 2;
    crouch.ease = 40;
    crouch.named = true;
    crouch.x = x0;
    crouch.y = state->y;
    crouch.matrix = MakeFlaMatrix(x0, state->y, state->scale_x, state->scale_y, state->angle0, state->angle1);
    fxexit::ExitKeyframe& rise = keys[1];
    rise.frames = f - 1 - h;
    rise.tween = true;
    rise.tween_kind = 2;
    rise.x = x0;
    rise.y = m;
    rise.matrix = MakeFlaMatrix(x0, m, 4.0, 0.1, 0, 0);
    fxexit::ExitKeyframe& flight = keys[2];
    flight.frames = f - 1 - h;
    flight.tween = true;
    flight.tween_kind = 2;
    flight.ease = 80;
    flight.x = x0;
    flight.y = 0;
    flight.matrix = MakeFlaMatrix(x0, 0, 1.0, 1.0, 0, 0);
    fxexit::ExitKeyframe& gone = keys[3];
    gone.x = x0;
    gone.y = -fla_document->Height(FlaDocument::kTwips);
    gone.fade = fxexit::Fade::kInstanceAlpha;
    keys[4].empty = true;
    fxexit::AddExitKeyframesFla(*this, index, *unit, *state, keys);
}
