#include "effects/bounce/scramble_effect.h"

#include "animation/fx_action_list.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "swf/actions.h"
#include "swf/control_tags.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"

namespace {

using V = FxPushValue;

// Clip event flags.
constexpr std::uint32_t kLoad = 1;
constexpr std::uint32_t kEnterFrame = 2;
// Movie clip properties.
constexpr float kXScale = 2.0f;
constexpr float kYScale = 3.0f;
constexpr float kAlpha = 6.0f;

void AddClipAction(PlaceObject2Tag& place, std::uint32_t event, std::unique_ptr<DoActionTag> actions)
{
    auto action = std::make_unique<SwfClipAction>(event);
    action->SetActions(std::move(actions));
    place.AddClipAction(std::move(action));
}

std::unique_ptr<PlaceObject2Tag> Place(
    std::uint16_t depth, std::uint16_t character, const wchar_t* name, std::int32_t x, std::int32_t y)
{
    auto place = std::make_unique<PlaceObject2Tag>();
    place->depth = depth;
    place->SetCharacterId(character);
    place->SetMatrix(text_fx::MakeSwfMatrix(x, y, 1.0, 1.0, 0, 0));
    PlaceObject2::SetName(*place, name);
    return place;
}

// The fader's letter: on load it takes the scramble clip's letter; every
// frame it grows by 6 % and fades by 8 %, until it stops and removes its
// clip.
std::unique_ptr<DoActionTag> FaderLoad()
{
    FxActionList list;
    list.Push({V::String(L"sx"), V::Integer(100)})
        .Do<ActionSetVariable>()
        .Push({V::String(L"sy"), V::Integer(100)})
        .Do<ActionSetVariable>()
        .Push({V::String(L"alpha"), V::Integer(100)})
        .Do<ActionSetVariable>()
        .Push({V::String(L"../ltr:dummyletter"), V::String(L"../../ltr:dummyletter")})
        .Do<ActionGetVariable>()
        .Do<ActionSetVariable>()
        .Push({V::String(L"step"), V::Integer(1)})
        .Do<ActionSetVariable>();
    return list.Finish();
}

std::unique_ptr<DoActionTag> FaderEnterFrame()
{
    FxActionList list;
    for (const wchar_t* c : {L"sx", L"sy", L"alpha", L"_parent", L"stop", L"removeMovieClip", L".."})
        list.Constant(c);
    auto grow = [&list](const wchar_t* var, std::int32_t by, bool up) {
        list.Push({V::Constant(var), V::Constant(var)}).Do<ActionGetVariable>().Push({V::Integer(by)});
        if (up)
            list.Do<ActionAdd2>();
        else
            list.Do<ActionSubtract>();
        list.Do<ActionSetVariable>();
    };
    grow(L"sx", 6, true);
    grow(L"sy", 6, true);
    grow(L"alpha", 8, false);
    list.Push({V::Double(0.0), V::Constant(L"alpha")})
        .Do<ActionGetVariable>()
        .Do<ActionLess2>()
        .Do<ActionNOT>()
        .Do<ActionNOT>()
        .If("visible");
    for (const wchar_t* method : {L"stop", L"removeMovieClip"})
        list.Push({V::Double(0.0), V::Constant(L"_parent")})
            .Do<ActionGetVariable>()
            .Push({V::Constant(method)})
            .Do<ActionCallMethod>()
            .Do<ActionPop>();
    list.Jump("end").Label("visible");
    for (auto [property, var] : {std::pair{kXScale, L"sx"}, std::pair{kYScale, L"sy"}, std::pair{kAlpha, L"alpha"}})
        list.Push({V::Constant(L".."), V::Float(property), V::Constant(var)})
            .Do<ActionGetVariable>()
            .Do<ActionSetProperty>();
    list.Label("end");
    return list.Finish();
}

// A unit's load event: steps = random(20), the timers, waitFor = 50.
std::unique_ptr<DoActionTag> UnitLoad()
{
    FxActionList list;
    list.Push({V::Constant(L"steps"), V::Integer(20)})
        .Do<ActionRandomNumber>()
        .Do<ActionSetVariable>()
        .Push({V::Constant(L"startTimer")})
        .Do<ActionGetTime>()
        .Do<ActionSetVariable>()
        .Push({V::Constant(L"checkTimer"), V::Constant(L"startTimer")})
        .Do<ActionGetVariable>()
        .Do<ActionSetVariable>()
        .Push({V::Constant(L"waitFor"), V::Integer(50)})
        .Do<ActionSetVariable>();
    return list.Finish();
}

// A random character from chr(48) to chr(121), left on the stack.
void RandomLetter(FxActionList& list, FxPushValue target)
{
    list.Push({std::move(target), V::Integer(48), V::Integer(74)})
        .Do<ActionRandomNumber>()
        .Do<ActionAdd2>()
        .Do<ActionASCIIToChar>()
        .Do<ActionSetVariable>();
}

} // namespace

ScrambleEffect::ScrambleEffect()
{
    uses_letter_clip = 1;
    // The random letters are drawn from these (and a few signs).
    extra_chars = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    SetName(L"Scramble", true);
    InitDefaults();
}

// No parameters of its own: only the defaults of the shared fields.
const FxParamTable* ScrambleEffect::Params() const
{
    static const FxParamTable table{.rows = {}, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

std::unique_ptr<DoActionTag> ScrambleEffect::UnitEnterFrameActions(const std::wstring& name)
{
    FxActionList list;
    for (const std::wstring& c : {std::wstring(L"waitFor"), std::wstring(L"checkTimer"), std::wstring(L"steps"),
             std::wstring(L"ltr:dummyletter"), L"../" + name + L"/ltr:final", std::wstring(), std::wstring(L"k"),
             std::wstring(L"ltrfade")})
        list.Constant(c);
    // Nothing until more than waitFor ms have passed since the last check.
    list.Push({V::Constant(L"waitFor")})
        .Do<ActionGetVariable>()
        .Do<ActionGetTime>()
        .Push({V::Constant(L"checkTimer")})
        .Do<ActionGetVariable>()
        .Do<ActionSubtract>()
        .Do<ActionLess2>()
        .Do<ActionNOT>()
        .If("done");
    // While steps is 0 or above: a new random letter ...
    list.Push({V::Constant(L"steps")})
        .Do<ActionGetVariable>()
        .Push({V::Double(0.0)})
        .Do<ActionLess2>()
        .Do<ActionNOT>()
        .Do<ActionNOT>()
        .If("checked");
    RandomLetter(list, V::Constant(L"ltr:dummyletter"));
    // ... on the last change the final letter, at full alpha ...
    list.Push({V::Double(0.0), V::Constant(L"steps")})
        .Do<ActionGetVariable>()
        .Do<ActionEquals2>()
        .Do<ActionNOT>()
        .If("fade");
    list.Push({V::Constant(L"ltr:dummyletter"), V::Constant(L"../" + name + L"/ltr:final")})
        .Do<ActionGetVariable>()
        .Do<ActionSetVariable>()
        .Do<ActionSetTarget>(L"../" + name)
        .Push({V::Constant(L""), V::Float(kAlpha), V::Integer(100)})
        .Do<ActionSetProperty>()
        .Do<ActionSetTarget>(L"");
    // ... and a fading copy of the letter it leaves.
    list.Label("fade")
        .Push({V::Constant(L"k"), V::Constant(L"k")})
        .Do<ActionGetVariable>()
        .Do<ActionIncrement>()
        .Do<ActionSetVariable>()
        .Push({V::Constant(L"ltrfade"), V::Constant(L"ltrfade"), V::Constant(L"k")})
        .Do<ActionGetVariable>()
        .Do<ActionAdd2>()
        .Push({V::Integer(16384), V::Integer(14000), V::Constant(L"k")})
        .Do<ActionGetVariable>()
        .Do<ActionSubtract>()
        .Do<ActionAdd2>()
        .Do<ActionCloneSprite>()
        .Push({V::Constant(L"steps"), V::Constant(L"steps")})
        .Do<ActionGetVariable>()
        .Do<ActionDecrement>()
        .Do<ActionSetVariable>();
    list.Label("checked").Push({V::Constant(L"checkTimer")}).Do<ActionGetTime>().Do<ActionSetVariable>();
    list.Label("done");
    return list.Finish();
}

bool ScrambleEffect::DefineSwfSymbols(text_item*, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    letter_clip_id = build_item.letter_clip_id ? build_item.letter_clip_id(writer, id_counter) : 0;
    if (letter_clip_id == 0) {
        FailBuild(L"The item's text style has no letter clip.");
        return false;
    }
    auto fader_actions = FaderEnterFrame();
    auto fader_load = FaderLoad();
    if (!fader_actions || !fader_load) {
        FailBuild(L"The scramble actions could not be laid out.");
        return false;
    }
    if (!NextId(id_counter, &fader_clip_id))
        return false;
    auto fader = std::make_unique<DefineSpriteTag>(fader_clip_id, 0);
    auto letter = Place(1, letter_clip_id, L"ltr", 0, 0);
    letter->SetMatrix(nullptr);
    AddClipAction(*letter, kLoad, std::move(fader_load));
    AddClipAction(*letter, kEnterFrame, std::move(fader_actions));
    fader->AppendTag(std::move(letter));
    fader->AppendTag(std::make_unique<ShowFrameTag>());
    writer->AddTag(fader.release(), false);

    if (!NextId(id_counter, &scramble_clip_id))
        return false;
    auto clip = std::make_unique<DefineSpriteTag>(scramble_clip_id, 0);
    clip->AddTag(Place(1, letter_clip_id, L"ltr", 0, 0), 0);
    clip->AddTag(Place(2, fader_clip_id, L"ltrfade", 0, 0), 0);
    writer->AddTag(clip.release(), false);
    return true;
}

std::uint16_t ScrambleEffect::PlaceUnitSwf(
    text_item*, std::uint32_t index, std::uint16_t, std::uint32_t st, std::int32_t x, std::int32_t y, SwfFileWriter*)
{
    const std::uint16_t depth = NextDepth();
    if (depth == 0)
        return 0;
    const std::wstring name = L"ltr_" + std::to_wstring(index);
    const auto frame = static_cast<std::int32_t>(st);

    // The unit keeps its own letter as "final", shows a random one and
    // starts half transparent.
    FxActionList first;
    first
        .Push(
            {V::String(name + L"/ltr:final"), V::String(std::wstring(1, static_cast<wchar_t>(current_char & 0xFFFF)))})
        .Do<ActionSetVariable>();
    RandomLetter(first, V::String(name + L"/ltr:dummyletter"));
    first.Push({V::String(name)})
        .Do<ActionGetVariable>()
        .Push({V::Float(kAlpha), V::Integer(50)})
        .Do<ActionSetProperty>();
    auto enter = UnitEnterFrameActions(name);
    auto actions = first.Finish();
    auto load = UnitLoad();
    if (!enter || !actions || !load) {
        FailBuild(L"The scramble actions could not be laid out.");
        return 0;
    }
    sprite->AddTag(std::move(actions), frame);

    auto place = Place(depth, scramble_clip_id, name.c_str(), x, y);
    AddClipAction(*place, kLoad, std::move(load));
    AddClipAction(*place, kEnterFrame, std::move(enter));
    sprite->AddTag(std::move(place), frame);
    sprite->AddTag(nullptr, static_cast<std::int32_t>(st + UnitFrames()));

    swf_units[depth] = std::make_unique<PlacedUnit>();
    swf_units[depth]->Set(letter_clip_id, x, y, 1.0, 1.0, 0, 0);
    return depth;
}

bool ScrambleEffect::DefineFlaSymbols(text_item*, FlaDocument* document)
{
    letter_clip_id = build_item.letter_symbol_id ? build_item.letter_symbol_id() : 0;
    if (letter_clip_id == 0 || letter_clip_id == 65535) {
        FailBuild(L"The item's text style has no letter symbol.");
        return false;
    }
    const std::wstring index = std::to_wstring(build_item.index);

    FlaSymbol* fader = document->AddSymbol();
    fader->SetName(L"Scramble_FXFader" + index);
    fader_clip_id = fader->Id();
    FlaInstance* letter = fader->timeline->AddLayer()->AddKeyframe()->AddInstance();
    letter->symbol_id = letter_clip_id;
    letter->SetName(L"ltr");
    letter->SetY(0);
    letter->UseScriptText();
    for (const wchar_t* line : {L"onClipEvent(load) {", L"sx = 100;", L"sy = 100;", L"alpha = 100;",
             L"_parent.ltr.dummyletter = _parent._parent.ltr.dummyletter;", L"step = 1;", L"}",
             L"onClipEvent(enterFrame) {", L"\tsx += 6;", L"\tsy += 6;", L"\talpha -= 8;", L"\tif (alpha <= 0) {",
             L"\t\t_parent.stop();", L"\t\t_parent.removeMovieClip();", L"\t}", L"\telse {",
             L"\t\tsetProperty(\"..\", _xscale, sx);", L"\t\tsetProperty(\"..\", _yscale, sy);",
             L"\t\tsetProperty(\"..\", _alpha, alpha);", L"\t}", L"}"})
        letter->AppendScript(line);

    FlaSymbol* clip = document->AddSymbol();
    clip->SetName(L"Scramble_FX" + index);
    scramble_clip_id = clip->Id();
    FlaInstance* shown = clip->timeline->AddLayer()->AddKeyframe()->AddInstance();
    shown->symbol_id = letter_clip_id;
    shown->SetName(L"ltr");
    shown->SetY(0);
    FlaInstance* fades = clip->timeline->AddLayer()->AddKeyframe()->AddInstance();
    fades->symbol_id = fader_clip_id;
    fades->SetName(L"ltrfade");
    return true;
}

FlaLayer* ScrambleEffect::PlaceUnitFla(text_item*, std::uint32_t index, std::uint16_t, std::uint32_t st, std::int32_t x,
    std::int32_t y, FlaTimeline* timeline)
{
    const std::wstring name = L"ltr_" + std::to_wstring(index);
    FlaLayer* layer = timeline->AddLayer();
    FlaKeyframe* keyframe = layer->AddKeyframe();
    if (st > 0) {
        keyframe->SetDuration(static_cast<std::uint16_t>(st - 1));
        keyframe = layer->AddKeyframe();
    }
    FlaInstance* unit = keyframe->AddInstance();
    unit->symbol_id = scramble_clip_id;
    unit->SetX(x);
    unit->SetY(y);
    unit->SetName(name);
    unit->UseScriptText();
    for (const std::wstring& line : {std::wstring(L"onClipEvent(load) {"), std::wstring(L"\tsteps = random(20);"),
             std::wstring(L"\tstartTimer = getTimer();"), std::wstring(L"\tcheckTimer = startTimer;"),
             std::wstring(L"\twaitFor = 50;"), std::wstring(L"}"), std::wstring(L"onClipEvent(enterFrame) {"),
             std::wstring(L"\tif(getTimer() - checkTimer > waitFor) {"), std::wstring(L"\t\tif(steps >= 0) {"),
             std::wstring(L"\t\t\tltr.dummyletter = chr(48 + random(74));"), std::wstring(L"\t\t\tif (0 == steps) {"),
             L"\t\t\t\tltr.dummyletter = _parent." + name + L".ltr.final;",
             L"\t\t\t\ttellTarget(\"../" + name + L"\") {", std::wstring(L"\t\t\t\t\tsetProperty(\"\", _alpha, 100);"),
             std::wstring(L"\t\t\t\t}"), std::wstring(L"\t\t\t}"), std::wstring(L"\t\t\tk++;"),
             std::wstring(L"\t\t\tduplicateMovieClip('ltrfade', 'ltrfade' + k, 14000-k);"),
             std::wstring(L"\t\t\tsteps--;"), std::wstring(L"\t\t}"), std::wstring(L"\t\tcheckTimer = getTimer();"),
             std::wstring(L"\t}"), std::wstring(L"}")})
        unit->AppendScript(line);
    keyframe->UseScriptText();
    AddFlaVariableScript(keyframe, (name + L".ltr").c_str(), L"final", current_char & 0xFFFF);
    keyframe->AppendScript(name + L".ltr.dummyletter = chr(48 + random(74));");
    keyframe->AppendScript(L"setProperty(" + name + L", _alpha, 50);");
    if (in_frames > st) {
        if (in_frames - st > 65535) {
            FailBuild(L"A unit's animation passes 65535 frames.");
            return layer;
        }
        keyframe->SetDuration(static_cast<std::uint16_t>(in_frames - st));
    }
    fla_units[layer] = std::make_unique<PlacedUnit>();
    fla_units[layer]->Set(letter_clip_id, x, y, 1.0, 1.0, 0, 0);
    return layer;
}
