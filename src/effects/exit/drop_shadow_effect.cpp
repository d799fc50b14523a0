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
    // The shadow copies are no units: an exit would take the letters and
    // leave the shadow on the stage, so no exit is ever taken.
    takes_no_exit = 1;
    SetName(L"Drop Shadow", true);
    InitDefaults();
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
            .key_filter = kFilterSignedInteger,
            .typed_min = -kFxTypedPixels,
            .typed_max = kFxTypedPixels},
        {.attribute = "shadow_y",
            .field = FxField<&DropShadowEffect::shadow_y>(),
            .default_value = 5,
            .label = L"Y Offset:",
            .label_width = 50,
            .field_width = 50,
            .key_filter = kFilterSignedInteger,
            .same_row = true,
            .typed_min = -kFxTypedPixels,
            .typed_max = kFxTypedPixels},
        FxColorRow("shadow_color", FxField<&DropShadowEffect::shadow_color>(), 0x808080),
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

FxTable DropShadowEffect::UnitTable(
    Form form, std::uint32_t, std::uint16_t glyph, std::uint32_t start, std::int32_t x, std::int32_t y) const
{
    FxTrack shadow = {
        .character = glyph,
        .start_frame = start,
        .start = {.x = Twips(shadow_x, x), .y = Twips(shadow_y, y)},
        .place_colour = FxColour::kSolid,
        .solid_colour = shadow_color,
        .fla_colour = FxFlaColour::kSolid,
    };
    FxTrack letter = {.character = glyph, .start_frame = start, .start = {.x = x, .y = y}};
    if (form == Form::kSwf)
        return {.tracks = {shadow, letter}, .unit_track = 1};
    // Both keyframes stand at the layers' first frame and span what is left
    // of the item when that is more than one frame.
    shadow.start_frame = letter.start_frame = 0;
    const std::uint32_t k = fxlimits::Sub(in_frames, start);
    return {.tracks = {shadow, letter}, .end_frame = k > 1 ? k : 0, .unit_track = 1};
}
