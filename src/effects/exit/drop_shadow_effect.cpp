#include "effects/exit/drop_shadow_effect.h"

#include <algorithm>
#include <cstdint>

#include "animation/fx_limits.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "fla/fla_value_records.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "ui/edit_text.h"

namespace {

std::int32_t Twips(std::int64_t pixels, std::int32_t at)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(at + pixels * 20, INT32_MIN, INT32_MAX));
}

} // namespace

DropShadowEffect::DropShadowEffect()
{
    SetName(L"Drop Shadow", true);
    InitDefaults();
}

text_fx* DropShadowEffect::Clone() const
{
    auto* copy = new DropShadowEffect;
    copy->CopyFrom(this);
    return copy;
}

const FxParamTable* DropShadowEffect::Params() const
{
    static const FxParamRow rows[] = {
        {.attribute = "shadow_x",
            .field = FxField<&DropShadowEffect::shadow_x>(),
            .default_value = 5,
            .label = L"X Offset:",
            .label_width = 50,
            .field_width = 50,
            .key_filter = kFilterSignedInteger},
        {.attribute = "shadow_y",
            .field = FxField<&DropShadowEffect::shadow_y>(),
            .default_value = 5,
            .label = L"Y Offset:",
            .label_width = 50,
            .field_width = 50,
            .key_filter = kFilterSignedInteger,
            .same_row = true},
        {.attribute = "shadow_color",
            .field = FxField<&DropShadowEffect::shadow_color>(),
            .kind = FxParamKind::kColor,
            .default_value = 0x808080,
            .min_value = 0,
            .max_value = 0xFFFFFFFF,
            .label = L"Color:",
            .label_width = 40,
            .field_width = 32},
    };
    // The whole text at once.
    static const FxParamTable table{.rows = rows, .default_apply_delay = 0, .default_apply = kAll};
    return &table;
}

void DropShadowEffect::SetDefaults()
{
    // Unlike other entry effects no exit effect.
    apply_delay = Params()->default_apply_delay;
    apply = Params()->default_apply;
    FxSetDefaults(*this, *Params());
}

void DropShadowEffect::CopyParams(const text_fx* source)
{
    if (source)
        FxCopyParams(*this, *source, *Params());
}

// Apply, delay and display cannot be edited: the panel has only the shadow's
// rows and the element only the shadow's attributes.
bool DropShadowEffect::CreateControls(Window* window, Control* pane, const toolbox::Rect& origin)
{
    std::int16_t x = origin.left;
    std::int16_t y = origin.top;
    FxCreateParamControls(*this, window, pane, x, y, *Params());
    ParamsToControls();
    return true;
}

bool DropShadowEffect::DestroyControls()
{
    FxDestroyParamControls(*this);
    return true;
}

void DropShadowEffect::ParamsToControls() { FxShowParams(*this, *Params()); }

bool DropShadowEffect::ControlsToParams()
{
    FxReadParamControls(*this, *Params());
    return true;
}

bool DropShadowEffect::ReadXmlAttributes(const XmlElement& element, const XmlAttributes& attributes)
{
    FxReadParams(*this, element, attributes, *Params());
    return true;
}

bool DropShadowEffect::WriteXmlAttributes(XmlWriter& writer)
{
    FxWriteParams(*this, writer, *Params());
    return true;
}

std::uint16_t DropShadowEffect::PlaceUnitSwf(
    text_item*, std::uint32_t, std::uint16_t glyph, std::uint32_t start, std::int32_t x, std::int32_t y, SwfFileWriter*)
{
    if (!sprite)
        return 0;
    if (!fxlimits::Fits16(start)) {
        FailBuild(L"An item lasts more than 65535 frames.");
        return 0;
    }
    const auto frame = static_cast<std::int32_t>(start);
    // The shadow first, so it lies below its letter.
    const std::uint16_t shadow_depth = NextDepth();
    if (!shadow_depth)
        return 0;
    auto shadow = std::make_unique<PlaceObject2Tag>();
    shadow->depth = shadow_depth;
    shadow->SetCharacterId(glyph);
    auto offset = std::make_unique<SwfMatrix>();
    offset->translateX = Twips(shadow_x, x);
    offset->translateY = Twips(shadow_y, y);
    shadow->SetMatrix(std::move(offset));
    // Solid shadow colour: no multiplier, the colour as add terms.
    auto tint = std::make_unique<SwfCxformWithAlpha>();
    tint->SetAddColour(shadow_color);
    shadow->SetColorTransform(std::move(tint));
    sprite->AddTag(std::move(shadow), frame);

    const std::uint16_t depth = NextDepth();
    if (!depth)
        return 0;
    auto letter = std::make_unique<PlaceObject2Tag>();
    letter->depth = depth;
    letter->SetCharacterId(glyph);
    auto at = std::make_unique<SwfMatrix>();
    at->translateX = x;
    at->translateY = y;
    letter->SetMatrix(std::move(at));
    sprite->AddTag(std::move(letter), frame);

    auto placed = std::make_unique<PlacedUnit>();
    placed->Set(glyph, x, y, 1.0, 1.0, 0, 0);
    swf_units[depth] = std::move(placed);
    return depth;
}

FlaLayer* DropShadowEffect::PlaceUnitFla(text_item*, std::uint32_t, std::uint16_t glyph, std::uint32_t start,
    std::int32_t x, std::int32_t y, FlaTimeline* timeline)
{
    if (!timeline)
        return nullptr;
    const std::uint32_t k = fxlimits::Sub(in_frames, start);
    if (!fxlimits::Fits16(k)) {
        FailBuild(L"An item lasts more than 65535 frames.");
        return nullptr;
    }
    auto add = [&](std::int32_t at_x, std::int32_t at_y, bool tinted) {
        FlaLayer* layer = timeline->AddLayer();
        FlaKeyframe* keyframe = layer->AddKeyframe();
        if (k > 1)
            keyframe->SetDuration(static_cast<std::uint16_t>(k));
        FlaInstance* instance = keyframe->AddInstance();
        instance->symbol_id = glyph;
        instance->SetX(at_x);
        instance->SetY(at_y);
        if (tinted) {
            auto tint = std::make_unique<FlaColorTransform>();
            tint->SetTint(shadow_color);
            instance->SetColorTransform(tint.release());
        }
        return layer;
    };
    add(Twips(shadow_x, x), Twips(shadow_y, y), true);
    FlaLayer* layer = add(x, y, false);
    auto placed = std::make_unique<PlacedUnit>();
    placed->Set(glyph, x, y, 1.0, 1.0, 0, 0);
    fla_units[layer] = std::move(placed);
    return layer;
}
