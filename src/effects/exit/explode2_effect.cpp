#include "effects/exit/explode2_effect.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>

#include "animation/fx_exit_unit.h"
#include "animation/fx_limits.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "swf/actions.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"

namespace {

// Where each path ends, in halves of the stage (w, h = half width and half
// height): x = trunc(fx × w), y = trunc(fy × h).
struct FlightPath {
    double fx, fy;
    double scale;
    double angle0, angle1;
};

// The clip's start script picks one of the first five; the sixth is built
// and never played.
constexpr FlightPath kPaths[] = {
    {1.0, -1.0, 2.0, 15, 140},
    {1.0, 1.0, 4.0, 45, -200},
    {-1.0, -1.0, 6.0, 80, 45},
    {-1.0, 1.0, 8.0, 140, 15},
    {1.2, 1.5, 10.0, -20, 240},
    {0.8, 1.2, 12.0, -50, -15},
};
constexpr int kPlayedPaths = 5;

std::int32_t EndX(const FlightPath& p, std::int32_t w) { return static_cast<std::int32_t>(p.fx * w); }
std::int32_t EndY(const FlightPath& p, std::int32_t h) { return static_cast<std::int32_t>(p.fy * h); }

} // namespace

Explode2Effect::Explode2Effect()
{
    SetName(L"Explode 2", true);
    InitDefaults();
}

text_fx* Explode2Effect::Clone() const
{
    auto* copy = new Explode2Effect;
    copy->CopyFrom(this);
    return copy;
}

const FxParamTable* Explode2Effect::Params() const
{
    static const FxParamRow rows[] = {FxSpeedRow("speed", 2000, FxField<&Explode2Effect::speed>())};
    static const FxParamTable table{
        .rows = rows, .first_control_id = 6103, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

std::uint32_t Explode2Effect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t Explode2Effect::UnitMs() const { return speed < 0 ? 0 : static_cast<std::uint32_t>(speed); }

bool Explode2Effect::DefineSwfSymbols(text_item*, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    letter_clip_id = build_item.letter_clip_id ? build_item.letter_clip_id(writer, id_counter) : 0;
    std::uint16_t id = 0;
    if (!NextId(id_counter, &id))
        return false;
    effect_clip_id = id;
    letter_copies.clear();
    const std::uint32_t n = UnitFrames();
    // Six paths of n + 1 frames each.
    if (!fxlimits::Fits16(6ull * (n + 1ull))) {
        FailBuild(L"An effect clip lasts more than 65535 frames.");
        return false;
    }
    const std::int32_t w = swf_writer ? swf_writer->Width() / 2 : 0;
    const std::int32_t h = swf_writer ? swf_writer->Height() / 2 : 0;
    auto clip = std::make_unique<DefineSpriteTag>(id, 0);
    std::uint32_t c = 0;
    for (const FlightPath& path : kPaths) {
        auto place = std::make_unique<PlaceObject2Tag>();
        place->depth = 1;
        if (c == 0) {
            place->SetCharacterId(letter_clip_id);
            PlaceObject2::SetName(*place, L"ltr");
        } else {
            // Back to the start for the next path.
            place->move = true;
            auto m = std::make_unique<SwfMatrix>();
            m->SetIdentity();
            place->SetMatrix(std::move(m));
            auto opaque = std::make_unique<SwfCxformWithAlpha>();
            opaque->SetAlpha(1.0);
            place->SetColorTransform(std::move(opaque));
        }
        clip->AddTag(std::move(place), static_cast<std::int32_t>(c));
        ++c;
        TweenRecord r;
        r.flags = TweenRecord::kMove | TweenRecord::kScale | TweenRecord::kRotate | TweenRecord::kAlpha;
        r.end_x = EndX(path, w);
        r.end_y = EndY(path, h);
        r.end_scale_x = r.end_scale_y = path.scale;
        r.end_angle0 = path.angle0;
        r.end_angle1 = path.angle1;
        r.end_mult[3] = 0.0;
        TweenFrames(clip.get(), r, 1, &c, static_cast<std::int32_t>(n), 0);
        auto stop = std::make_unique<DoActionTag>();
        stop->AddAction(std::make_unique<ActionStop>());
        clip->AddTag(std::move(stop), static_cast<std::int32_t>(c - 1));
    }
    // gotoAndPlay(random(5) × (n + 1) + 1): the first frame of a path.
    auto pick = std::make_unique<DoActionTag>();
    auto count = std::make_unique<ActionPush>();
    count->AddInteger(kPlayedPaths, 0xFFFFFFFF);
    pick->AddAction(std::move(count));
    pick->AddAction(std::make_unique<ActionRandomNumber>());
    auto length = std::make_unique<ActionPush>();
    length->AddInteger(static_cast<std::int32_t>(n + 1), 0xFFFFFFFF);
    pick->AddAction(std::move(length));
    pick->AddAction(std::make_unique<ActionMultiply>());
    auto one = std::make_unique<ActionPush>();
    one->AddInteger(1, 0xFFFFFFFF);
    pick->AddAction(std::move(one));
    pick->AddAction(std::make_unique<ActionAdd2>());
    pick->AddAction(std::make_unique<ActionGotoFrame2>(1));
    clip->AddTag(std::move(pick), 0);
    if (writer)
        writer->AddTag(clip.release(), false);
    return true;
}

bool Explode2Effect::DefineFlaSymbols(text_item*, FlaDocument* document)
{
    FlaSymbol* symbol = fxexit::AddClipSymbolFla(*this, document, L"Explode2_Tween%u");
    if (!symbol)
        return false;
    const std::int64_t n = UnitFrames();
    const std::int32_t w = document->Width(FlaDocument::kTwips) >> 1;
    const std::int32_t h = document->Height(FlaDocument::kTwips) >> 1;
    FlaLayer* layer = symbol->timeline->AddLayer();
    for (const FlightPath& path : kPaths) {
        std::vector<fxexit::ExitKeyframe> keys(2);
        keys[0].frames = n;
        keys[0].tween = true;
        keys[0].tween_kind = 6;
        keys[0].named = true;
        fxexit::ExitKeyframe& end = keys[1];
        end.matrix = MakeFlaMatrix(EndX(path, w), EndY(path, h), path.scale, path.scale, path.angle0, path.angle1);
        end.fade = fxexit::Fade::kInstanceAlpha;
        end.script.push_back(L"stop();");
        fxexit::AddKeyframesFla(*this, layer, letter_clip_id, L"ltr", nullptr, keys);
    }
    FlaKeyframe* pick = symbol->timeline->AddLayer()->AddKeyframe();
    pick->UseScriptText();
    wchar_t line[64];
    std::swprintf(line, 64, L"gotoAndPlay((random(5)*%lld)+1);", static_cast<long long>(n + 1));
    pick->AppendScript(line);
    return true;
}

void Explode2Effect::PlaceOutUnitSwf(
    std::uint32_t index, TextUnit* unit, PlacedUnit* state, std::uint16_t*, std::uint16_t*)
{
    PlaceOutLetterSwf(index, unit, state);
}

void Explode2Effect::PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* state)
{
    PlaceOutLetterFla(index, unit, state);
}
