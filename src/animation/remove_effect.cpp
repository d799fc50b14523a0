/*
 * Ends a unit's display at its start frame: the SWF path puts a remove tag into the sprite, the
 * FLA path stretches the layer's last keyframe and adds a new one after it. The rest moves the
 * apply and display settings between object, panel and XML. When the whole-text flag is set, the
 * panel gets no rows and apply is forced to kAll, while the XML methods handle both settings
 * regardless.
 */
#include "animation/remove_effect.h"

#include "fla/fla_timeline.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"

RemoveEffect::RemoveEffect()
{
    takes_text_away = 1;
    SetName(L"Remove", true);
    InitDefaults();
}

text_fx* RemoveEffect::Clone() const
{
    auto* copy = new RemoveEffect;
    copy->CopyFrom(this);
    return copy;
}

void RemoveEffect::SetDefaults()
{
    apply_delay = 500;
    apply = kLetter;
}

void RemoveEffect::PlaceOutUnitSwf(std::uint32_t, TextUnit* unit, PlacedUnit* placed, std::uint16_t*, std::uint16_t*)
{
    if (!unit || !placed || !sprite)
        return;
    // RemoveObject2 names just a depth, so the unit must sit at unit->depth in this sprite.
    if (!sprite->AddTag(std::make_unique<RemoveObject2Tag>(unit->depth), std::int32_t(unit->start)))
        FailBuild(L"The text is too long for the movie: its frames pass 65535.");
}

void RemoveEffect::PlaceOutUnitFla(std::uint32_t, TextUnit* unit, PlacedUnit* placed)
{
    if (!unit || !placed || !unit->layer)
        return;
    FlaLayer* layer = unit->layer;
    // With a last keyframe of 1 frame and a start of 10, hold is 9 and the span 10. A start of 0
    // adds nothing instead of wrapping below zero.
    const std::uint32_t hold = unit->start > 0 ? unit->start - 1 : 0;
    FlaKeyframe* last = layer->LastKeyframe();
    const std::uint32_t span = (last ? last->duration : 0) + hold;
    // Checked before the layer is touched and before the cast to 16 bits, which would cut a longer
    // span short.
    if (span > 65535) {
        FailBuild(L"The text is too long for the document: a keyframe passes 65535 frames.");
        return;
    }
    if (!last)
        last = layer->AddKeyframe();
    last->SetDuration(std::uint16_t(span));
    // From here on the unit's layer shows nothing.
    layer->AddKeyframe();
}

bool RemoveEffect::CreateControls(Window* window, Control* pane, const toolbox::Rect& origin)
{
    if (!WholeText()) {
        std::int16_t x = origin.left, y = origin.top;
        CreateApplyControls(window, pane, x, y, true);
        CreateDisplayControls(window, pane, x, y);
    }
    ParamsToControls();
    return true;
}

void RemoveEffect::ParamsToControls()
{
    if (WholeText())
        return;
    ShowApplyParams();
    ShowDisplayParam();
}

bool RemoveEffect::ControlsToParams()
{
    // There are no rows to read here, so apply is set directly and the display setting stays as it
    // is.
    if (WholeText()) {
        apply = kAll;
        return true;
    }
    ReadApplyParams();
    ReadDisplayParam();
    return true;
}

bool RemoveEffect::DestroyControls()
{
    // Controls that were never made are left alone by Destroy, so this also
    // holds when the flags changed while the panel was shown.
    DestroyApplyControls();
    DestroyDisplayControls();
    return true;
}

bool RemoveEffect::ReadXmlAttributes(const XmlElement& element, const XmlAttributes& attributes)
{
    ReadApplyAttributes(element, attributes);
    ReadDisplayAttribute(element, attributes);
    return true;
}

bool RemoveEffect::WriteXmlAttributes(XmlWriter& writer)
{
    WriteApplyAttributes(writer);
    WriteDisplayAttribute(writer);
    return true;
}
