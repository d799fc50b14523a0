#include "effects/exit/flow_out_effect.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>

#include "animation/fx_exit_unit.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "ui/edit_text.h"

FlowOutEffect::FlowOutEffect()
{
    control_base = 100;
    SetName(L"Flow Out", true);
    InitDefaults();
}

text_fx* FlowOutEffect::Clone() const
{
    auto* copy = new FlowOutEffect;
    copy->CopyFrom(this);
    return copy;
}

const FxParamTable* FlowOutEffect::Params() const
{
    static const FxParamRow rows[] = {
        FxSpeedRow("speed", 2000, FxField<&FlowOutEffect::speed>()),
        {.attribute = "flow_x",
            .field = FxField<&FlowOutEffect::flow_x>(),
            .default_value = -50,
            .label = L"End X:",
            .label_width = 45,
            .field_width = 40,
            .key_filter = kFilterSignedInteger},
        {.attribute = "flow_y",
            .field = FxField<&FlowOutEffect::flow_y>(),
            .default_value = -50,
            .label = L"End Y:",
            .label_width = 45,
            .field_width = 40,
            .key_filter = kFilterSignedInteger,
            .same_row = true},
        {.attribute = "flow_sx",
            .field = FxField<&FlowOutEffect::flow_sx>(),
            .kind = FxParamKind::kDouble,
            .default_value = 3.0,
            .min_value = -1e6,
            .max_value = 1e6,
            .label = L"Scale X:",
            .label_width = 45,
            .field_width = 40,
            .key_filter = kFilterUnsignedDecimal},
        {.attribute = "flow_sy",
            .field = FxField<&FlowOutEffect::flow_sy>(),
            .kind = FxParamKind::kDouble,
            .default_value = 3.0,
            .min_value = -1e6,
            .max_value = 1e6,
            .label = L"Scale Y:",
            .label_width = 45,
            .field_width = 40,
            .key_filter = kFilterUnsignedDecimal,
            .same_row = true},
    };
    static const FxParamTable table{
        .rows = rows, .first_control_id = 6100, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t FlowOutEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t FlowOutEffect::UnitMs() const { return speed < 0 ? 0 : static_cast<std::uint32_t>(speed); }

std::int32_t FlowOutEffect::EndX() const
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(flow_x * 20ll, INT32_MIN, INT32_MAX));
}

std::int32_t FlowOutEffect::EndY() const
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(flow_y * 20ll, INT32_MIN, INT32_MAX));
}

bool FlowOutEffect::DefineSwfSymbols(text_item*, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    TweenRecord r;
    r.flags = TweenRecord::kMove | TweenRecord::kScale | TweenRecord::kAlpha;
    r.end_x = EndX();
    r.end_y = EndY();
    r.end_scale_x = flow_sx;
    r.end_scale_y = flow_sy;
    r.end_mult[3] = 0.0;
    return fxexit::DefineTweenClipSwf(*this, writer, id_counter, r, static_cast<std::int32_t>(UnitFrames()) - 1);
}

bool FlowOutEffect::DefineFlaSymbols(text_item*, FlaDocument* document)
{
    // The same library name as "Skew Off"'s symbol.
    FlaSymbol* symbol = fxexit::AddClipSymbolFla(*this, document, L"SkewOff_%u");
    if (!symbol)
        return false;
    std::vector<fxexit::ExitKeyframe> keys(3);
    keys[0].frames = static_cast<std::int64_t>(UnitFrames()) - 1;
    keys[0].tween = true;
    keys[0].tween_kind = 2;
    keys[0].named = true;
    keys[1].x = EndX();
    keys[1].y = EndY();
    keys[1].matrix = MakeFlaMatrix(EndX(), EndY(), flow_sx, flow_sy, 0, 0);
    keys[1].fade = fxexit::Fade::kInstanceAlpha;
    keys[2].empty = true;
    fxexit::AddKeyframesFla(*this, symbol->timeline->AddLayer(), letter_clip_id, L"ltr", nullptr, keys);
    return true;
}

void FlowOutEffect::PlaceOutUnitSwf(
    std::uint32_t index, TextUnit* unit, PlacedUnit* state, std::uint16_t*, std::uint16_t*)
{
    PlaceOutLetterSwf(index, unit, state);
}

void FlowOutEffect::PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* state)
{
    PlaceOutLetterFla(index, unit, state);
}
