#include "effects/exit/explode_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <limits>

#include "animation/fx_action_list.h"
#include "animation/fx_exit_unit.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "swf/actions.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"

namespace {

std::int32_t Fixed16(double v)
{
    const double f = v * 65536.0 + 0.5;
    if (!(f > -2147483648.0))
        return std::numeric_limits<std::int32_t>::min();
    if (!(f < 2147483647.0))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(f);
}

// The fragment's matrix: turned by degrees, scaled, moved.
std::unique_ptr<SwfMatrix> FragmentMatrix(std::int32_t degrees, double sx, double sy, std::int32_t tx, std::int32_t ty)
{
    const float r = static_cast<float>(degrees * 3.141592653589793 / 180.0);
    const double s = std::sin(r);
    const double c = std::cos(r);
    auto m = std::make_unique<SwfMatrix>();
    m->SetRotateSkew0(Fixed16(s * sx), true);
    m->SetRotateSkew1(Fixed16(-s * sy), true);
    m->scaleX = Fixed16(sx * c);
    m->scaleY = Fixed16(c * sy);
    m->hasScale = true;
    m->translateX = tx;
    m->translateY = ty;
    return m;
}

// The lines of the FLA form of BurstActions.
const wchar_t* const kBurstScript[] = {
    L"i = 2;",
    L"ran = random(360);",
    L"while(Number(i)<10) {",
    L"duplicateMovieClip(\"ltr\", \"isk\" add i, i);",
    L"set(\"isk\" add i add \".ltr.dummyletter\", ltr.dummyletter);",
    L"setProperty(\"isk\" add i, _rotation, random(ran));",
    L"scalefactor = 40+Number(random(60));",
    L"setProperty(\"isk\" add i, _xscale, scalefactor);",
    L"setProperty(\"isk\" add i, _yscale, scalefactor);",
    L"i = Number(i)+1;",
    L"}",
};

std::wstring Numbered(const wchar_t* format, std::uint32_t n)
{
    wchar_t buffer[64];
    std::swprintf(buffer, 64, format, n);
    return buffer;
}

} // namespace

ExplodeEffect::ExplodeEffect()
{
    SetName(L"Explode", true);
    InitDefaults();
}

text_fx* ExplodeEffect::Clone() const
{
    auto* copy = new ExplodeEffect;
    copy->CopyFrom(this);
    return copy;
}

const FxParamTable* ExplodeEffect::Params() const
{
    static const FxParamRow rows[] = {FxSpeedRow("speed", 2000, FxField<&ExplodeEffect::speed>())};
    static const FxParamTable table{
        .rows = rows, .first_control_id = 6103, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

std::uint32_t ExplodeEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t ExplodeEffect::UnitMs() const { return speed < 0 ? 0 : static_cast<std::uint32_t>(speed); }

std::unique_ptr<DoActionTag> ExplodeEffect::BurstActions()
{
    using V = FxPushValue;
    const auto i = V::Constant(L"i"), ran = V::Constant(L"ran"), ltr = V::Constant(L"ltr"), isk = V::Constant(L"isk"),
               path = V::Constant(L"/ltr:dummyletter"), letter = V::Constant(L"ltr:dummyletter"),
               scale = V::Constant(L"scalefactor");
    FxActionList list;
    for (const auto* v : {&i, &ran, &ltr, &isk, &path, &letter, &scale})
        list.Constant(v->text);
    // The placed fragment shows the unit's letter too, not the letter
    // clip's initial text: its letter is given what the unit's placement
    // set on the fragment.
    list.Push({V::String(L"ltr/ltr:dummyletter"), letter}).Do<ActionGetVariable>().Do<ActionSetVariable>();
    list.Push({i, V::Integer(2)}).Do<ActionSetVariable>();
    list.Push({ran, V::Integer(360)}).Do<ActionRandomNumber>().Do<ActionSetVariable>();
    list.Label("loop");
    list.Push({i}).Do<ActionGetVariable>().Do<ActionToNumber>().Push({V::Integer(10)}).Do<ActionLess2>();
    list.Do<ActionNOT>().If("done");
    // duplicateMovieClip("ltr", "isk" add i, 16384 + i)
    list.Push({ltr, isk, i}).Do<ActionGetVariable>().Do<ActionStringAdd>();
    list.Push({V::Integer(16384), i}).Do<ActionGetVariable>().Do<ActionAdd2>().Do<ActionCloneSprite>();
    // the copy's letter
    list.Push({isk, i}).Do<ActionGetVariable>().Do<ActionStringAdd>().Push({path}).Do<ActionStringAdd>();
    list.Push({letter}).Do<ActionGetVariable>().Do<ActionSetVariable>();
    // _rotation = random(ran)
    list.Push({isk, i}).Do<ActionGetVariable>().Do<ActionStringAdd>();
    list.Push({V::Float(10.0f), ran}).Do<ActionGetVariable>().Do<ActionRandomNumber>().Do<ActionSetProperty>();
    // scalefactor = 40 + random(60), as _xscale and _yscale
    list.Push({scale, V::Integer(40), V::Integer(60)}).Do<ActionRandomNumber>().Do<ActionToNumber>();
    list.Do<ActionAdd2>().Do<ActionSetVariable>();
    for (float property : {2.0f, 3.0f}) {
        list.Push({isk, i}).Do<ActionGetVariable>().Do<ActionStringAdd>();
        list.Push({V::Float(property), scale}).Do<ActionGetVariable>().Do<ActionSetProperty>();
    }
    list.Push({i, i}).Do<ActionGetVariable>().Do<ActionToNumber>().Push({V::Integer(1)}).Do<ActionAdd2>();
    list.Do<ActionSetVariable>();
    list.Jump("loop").Label("done");
    return list.Finish();
}

bool ExplodeEffect::DefineSwfSymbols(text_item*, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    letter_clip_id = build_item.letter_clip_id ? build_item.letter_clip_id(writer, id_counter) : 0;
    std::uint16_t id = 0;
    if (!NextId(id_counter, &id))
        return false;
    fragment_clip_id = id;
    const std::int32_t n = static_cast<std::int32_t>(std::min<std::uint32_t>(UnitFrames(), 65534));
    auto fragment = std::make_unique<DefineSpriteTag>(id, 0);
    auto place = std::make_unique<PlaceObject2Tag>();
    place->depth = 1;
    place->SetCharacterId(letter_clip_id);
    PlaceObject2::SetName(*place, L"ltr");
    fragment->AddTag(std::move(place), 0);
    // Without frames the fragment only shows the letter: the unit's clip is
    // taken away in the frame it comes.
    if (n > 0) {
        const std::int32_t dxy = static_cast<std::int32_t>(2000.0 / n);
        const std::int32_t drot = 180 / n;
        const double ds = -0.6 / n;
        const double da = 1.0 / n;
        std::int32_t t = 0, rot = 0;
        double scale = 1.0, alpha = 1.0;
        for (std::int32_t f = 1; f <= n; ++f) {
            t += dxy;
            scale += ds;
            alpha = std::max(0.0, alpha - da);
            rot += drot;
            auto move = std::make_unique<PlaceObject2Tag>();
            move->move = true;
            move->depth = 1;
            move->SetMatrix(FragmentMatrix(rot, scale, scale, t, t));
            auto fade = std::make_unique<SwfCxformWithAlpha>();
            fade->SetAlpha(alpha);
            move->SetColorTransform(std::move(fade));
            fragment->AddTag(std::move(move), f);
        }
    }
    if (writer)
        writer->AddTag(fragment.release(), false);

    if (!NextId(id_counter, &id))
        return false;
    effect_clip_id = id;
    auto clip = std::make_unique<DefineSpriteTag>(id, 0);
    std::unique_ptr<DoActionTag> burst = BurstActions();
    if (!burst) {
        FailBuild(L"The exploding letters cannot be written.");
        return false;
    }
    clip->AddTag(std::move(burst), 0);
    auto piece = std::make_unique<PlaceObject2Tag>();
    piece->depth = 1;
    piece->SetCharacterId(static_cast<std::uint16_t>(fragment_clip_id));
    PlaceObject2::SetName(*piece, L"ltr");
    clip->AddTag(std::move(piece), 0);
    letter_copies.clear();
    if (writer)
        writer->AddTag(clip.release(), false);
    return true;
}

bool ExplodeEffect::DefineFlaSymbols(text_item*, FlaDocument* document)
{
    if (!document)
        return false;
    letter_clip_id = build_item.letter_symbol_id ? build_item.letter_symbol_id() : 0;
    FlaSymbol* fragment = document->AddSymbol();
    fragment->SetName(Numbered(L"Explode_Tween%u", build_item.index));
    fragment_clip_id = fragment->Id();
    std::vector<fxexit::ExitKeyframe> keys(2);
    keys[0].frames = UnitFrames();
    keys[0].tween = true;
    keys[0].tween_kind = 6;
    keys[0].named = true;
    // Half a turn at 0.4, out at (2000, 2000), transparent.
    const float pi = static_cast<float>(3.141592653589793);
    const double s = std::sin(pi), c = std::cos(pi);
    auto m = std::make_unique<FlaMatrix>();
    m->scale_x = m->scale_y = static_cast<std::int32_t>(c * 0.4 * 65536 + 0.5);
    m->rotate_skew0 = static_cast<std::int32_t>(s * 0.4 * 65536 + 0.5);
    m->rotate_skew1 = static_cast<std::int32_t>(-s * 0.4 * 65536 + 0.5);
    m->translate_x = m->translate_y = 2000;
    keys[1].x = keys[1].y = 2000;
    keys[1].matrix = std::move(m);
    keys[1].fade = fxexit::Fade::kTransform;
    fxexit::AddKeyframesFla(*this, fragment->timeline->AddLayer(), letter_clip_id, L"ltr", nullptr, keys);

    FlaSymbol* clip = document->AddSymbol();
    clip->SetName(Numbered(L"Explode_Anim%u", build_item.index));
    effect_clip_id = clip->Id();
    FlaKeyframe* keyframe = clip->timeline->AddLayer()->AddKeyframe();
    keyframe->UseScriptText();
    keyframe->AppendScript(L"ltr.ltr.dummyletter = ltr.dummyletter;");
    for (const wchar_t* line : kBurstScript)
        keyframe->AppendScript(line);
    FlaInstance* instance = keyframe->AddInstance();
    instance->symbol_id = static_cast<std::uint16_t>(fragment_clip_id);
    instance->SetName(L"ltr");
    letter_copies.clear();
    return true;
}

void ExplodeEffect::PlaceOutUnitSwf(
    std::uint32_t index, TextUnit* unit, PlacedUnit* state, std::uint16_t*, std::uint16_t*)
{
    PlaceOutLetterSwf(index, unit, state);
}

void ExplodeEffect::PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* state)
{
    PlaceOutLetterFla(index, unit, state);
}
