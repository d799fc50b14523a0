/*
 * Builds, for a SWF movie or an FLA document, a stopped clip that holds the letter clip under the
 * name "ltr", and leaves the placing of units to the shared letter placement. Either build settles
 * letter_clip_id before effect_clip_id, because the clip refers to the letter. The panel methods
 * go through the apply, display and exit rows in that order: ParamsToControls fills what
 * CreateControls made, and ControlsToParams reads it back. The XML methods cover just the apply
 * and display values.
 */
#include "animation/none_effect.h"

#include <string>

#include "animation/fx_symbols.h"
#include "animation/none_out_effect.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "swf/actions.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"

NoneEffect::NoneEffect()
{
    uses_letter_clip = 1;
    SetName(L"[None]", true);
    InitDefaults();
}

text_fx* NoneEffect::Clone() const
{
    // CopyFrom runs on a fully constructed effect and replaces what the constructor set; each call
    // returns a new heap object.
    auto* copy = new NoneEffect;
    copy->CopyFrom(this);
    return copy;
}

bool NoneEffect::OnCommand(std::uint32_t command, toolbox::Event*) { return OnOutFxCommand(command); }

void NoneEffect::SetDefaults()
{
    apply_delay = 200;
    apply = kLetter;
    SetOutFx(new NoneOutEffect);
}

bool NoneEffect::DefineSwfSymbols(text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    // The letter clip comes first: the placement below needs its id, and both clips draw on the
    // same id counter. If it fails, the build ends before an effect clip is written.
    if (!fxsymbols::LetterClip(*this, writer, id_counter))
        return false;
    std::uint16_t id = 0;
    if (!NextId(id_counter, &id))
        return false;
    // Stored only once NextId has succeeded, so a failed draw leaves the previous effect_clip_id
    // as it was.
    effect_clip_id = id;
    auto clip = std::make_unique<DefineSpriteTag>(id);
    auto place = std::make_unique<PlaceObject2Tag>();
    place->depth = 1;
    place->SetCharacterId(letter_clip_id);
    PlaceObject2::SetName(*place, L"ltr");
    clip->AddTag(std::move(place), 0);
    auto stop = std::make_unique<DoActionTag>();
    stop->AddAction(std::make_unique<ActionStop>());
    clip->AddTag(std::move(stop), 0);
    writer->AddTag(std::move(clip));
    return true;
}

bool NoneEffect::DefineFlaSymbols(text_item* item, FlaDocument* document)
{
    if (!fxsymbols::LetterSymbol(*this))
        return false;
    FlaSymbol* symbol = document->AddSymbol();
    // The item's index keeps the symbols of several items apart: index 3 gives "None_FX3".
    symbol->SetName(L"None_FX" + std::to_wstring(build_item.index));
    effect_clip_id = symbol->Id();
    FlaLayer* layer = symbol->timeline->AddLayer();
    layer->SetName(L"Letter");
    FlaKeyframe* keyframe = layer->AddKeyframe();
    FlaInstance* instance = keyframe->AddInstance();
    instance->symbol_id = letter_clip_id;
    instance->SetName(L"ltr");
    keyframe->UseScriptText();
    keyframe->AppendScript(L"stop();");
    return true;
}

FlaLayer* NoneEffect::PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
    std::int32_t x, std::int32_t y, FlaTimeline* timeline)
{
    return PlaceLetterFla(item, index, glyph, start, x, y, timeline, false);
}

std::uint16_t NoneEffect::PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
    std::int32_t x, std::int32_t y, SwfFileWriter* writer)
{
    return PlaceLetterSwf(item, index, glyph, start, x, y, writer, false);
}

bool NoneEffect::CreateControls(Window* window, Control* pane, const toolbox::Rect& origin)
{
    std::int16_t x = origin.left, y = origin.top;
    CreateApplyControls(window, pane, x, y, true);
    CreateDisplayControls(window, pane, x, y);
    // The exit rows start again at the left edge, while y carries on from where the rows above
    // left it.
    x = origin.left;
    CreateOutFxControls(window, pane, x, y);
    ParamsToControls();
    return true;
}

void NoneEffect::ParamsToControls()
{
    ShowApplyParams();
    ShowDisplayParam();
    ShowOutFxParams();
}

bool NoneEffect::ControlsToParams()
{
    ReadApplyParams();
    ReadDisplayParam();
    ReadOutFxParams();
    return true;
}

bool NoneEffect::DestroyControls()
{
    DestroyApplyControls();
    DestroyDisplayControls();
    DestroyOutFxControls();
    return true;
}

bool NoneEffect::ReadXmlAttributes(const XmlElement& element, const XmlAttributes& attributes)
{
    ReadApplyAttributes(element, attributes);
    ReadDisplayAttribute(element, attributes);
    return true;
}

bool NoneEffect::WriteXmlAttributes(XmlWriter& writer)
{
    WriteApplyAttributes(writer);
    WriteDisplayAttribute(writer);
    return true;
}
