#include "effects/exit/skew_off_effect.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>

#include "animation/fx_exit_unit.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "ui/edit_text.h"

SkewOffEffect::SkewOffEffect()
{
    control_base = 100;
    SetName(L"Skew Off", true);
    InitDefaults();
}

text_fx* SkewOffEffect::Clone() const
{
    auto* copy = new SkewOffEffect;
    copy->CopyFrom(this);
    return copy;
}

const FxParamTable* SkewOffEffect::Params() const
{
    static const FxParamRow rows[] = {
        FxSpeedRow("speed", 2000, FxField<&SkewOffEffect::speed>()),
        {.attribute = "out_stretch",
            .field = FxField<&SkewOffEffect::out_stretch>(),
            .kind = FxParamKind::kDouble,
            .default_value = 80.0,
            .min_value = -1e6,
            .max_value = 1e6,
            .label = L"Stretch:",
            .label_width = 40,
            .field_width = 50,
            .key_filter = kFilterUnsignedDecimal},
        {.attribute = "clockwise",
            .field = FxField<&SkewOffEffect::clockwise>(),
            .kind = FxParamKind::kBool,
            .default_value = 0,
            .min_value = 0,
            .max_value = 1,
            .label = L"Clockwise",
            .label_width = 100},
    };
    static const FxParamTable table{
        .rows = rows, .first_control_id = 6100, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t SkewOffEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t SkewOffEffect::UnitMs() const { return speed < 0 ? 0 : static_cast<std::uint32_t>(speed); }

bool SkewOffEffect::DefineSwfSymbols(text_item*, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    TweenRecord r;
    r.flags = TweenRecord::kScale | TweenRecord::kRotate | TweenRecord::kAlpha;
    r.end_scale_x = 0.8;
    r.end_scale_y = out_stretch;
    r.end_angle1 = clockwise ? 180 : -180;
    r.end_mult[3] = 0.0;
    return fxexit::DefineTweenClipSwf(*this, writer, id_counter, r, static_cast<std::int32_t>(UnitFrames()) - 1);
}

bool SkewOffEffect::DefineFlaSymbols(text_item*, FlaDocument* document)
{
    FlaSymbol* symbol = fxexit::AddClipSymbolFla(*this, document, L"SkewOff_%u");
    if (!symbol)
        return false;
    std::vector<fxexit::ExitKeyframe> keys(3);
    keys[0].frames = static_cast<std::int64_t>(UnitFrames()) - 1;
    keys[0].tween = true;
    keys[0].tween_kind = 6;
    keys[0].rotation = clockwise ? 1 : 2;
    keys[0].named = true;
    // The sense of the swing comes from the rotation above.
    keys[1].matrix = MakeFlaMatrix(0, 0, 0.8, out_stretch, 0, -180);
    keys[1].fade = fxexit::Fade::kInstanceAlpha;
    keys[2].empty = true;
    fxexit::AddKeyframesFla(*this, symbol->timeline->AddLayer(), letter_clip_id, L"ltr", nullptr, keys);
    return true;
}

void SkewOffEffect::PlaceOutUnitSwf(
    std::uint32_t index, TextUnit* unit, PlacedUnit* state, std::uint16_t*, std::uint16_t*)
{
    PlaceOutLetterSwf(index, unit, state);
}

void SkewOffEffect::PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* state)
{
    PlaceOutLetterFla(index, unit, state);
}
