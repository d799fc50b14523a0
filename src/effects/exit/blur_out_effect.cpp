#include "effects/exit/blur_out_effect.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>

#include "animation/fx_exit_unit.h"
#include "animation/fx_letter.h"
#include "core/font.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/swf_file_writer.h"

namespace {

// The three copies of the letter, by depth: the one the unit's letter is
// given to, and two that take it from there.
struct BlurCopy {
    const wchar_t* name;
    int side; // +1 right, −1 left, 0 in place
};

constexpr BlurCopy kCopies[] = {{L"ltr", 1}, {L"ltr2", -1}, {L"ltr3", 0}};

} // namespace

BlurOutEffect::BlurOutEffect()
{
    control_base = 100;
    SetName(L"Blur Out", true);
    InitDefaults();
}

text_fx* BlurOutEffect::Clone() const
{
    auto* copy = new BlurOutEffect;
    copy->CopyFrom(this);
    return copy;
}

const FxParamTable* BlurOutEffect::Params() const
{
    static const FxParamRow rows[] = {FxSpeedRow("speed", 1000, FxField<&BlurOutEffect::speed>())};
    static const FxParamTable table{
        .rows = rows, .first_control_id = 6100, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t BlurOutEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t BlurOutEffect::UnitMs() const { return speed < 0 ? 0 : static_cast<std::uint32_t>(speed); }

std::int32_t BlurOutEffect::Drift() const { return build_item.font && build_item.font->GetSize() <= 9 ? 20 : 40; }

bool BlurOutEffect::DefineSwfSymbols(text_item*, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    letter_clip_id = build_item.letter_clip_id ? build_item.letter_clip_id(writer, id_counter) : 0;
    std::uint16_t id = 0;
    if (!NextId(id_counter, &id))
        return false;
    effect_clip_id = id;
    const std::int32_t n = static_cast<std::int32_t>(std::min<std::uint32_t>(UnitFrames(), 65534));
    const std::int32_t a = static_cast<std::int32_t>(0.6 * n); // the final fade
    const std::int32_t b = n - a;
    const std::int32_t d = Drift();

    auto clip = std::make_unique<DefineSpriteTag>(id, 0);
    for (std::uint16_t depth = 1; depth <= 3; ++depth) {
        const BlurCopy& copy = kCopies[depth - 1];
        auto place = std::make_unique<PlaceObject2Tag>();
        place->depth = depth;
        place->SetCharacterId(letter_clip_id);
        PlaceObject2::SetName(*place, copy.name);
        clip->AddTag(std::move(place), 0);
        std::uint32_t c = 1;
        TweenRecord r;
        if (copy.side != 0) {
            // Out to the side at half opacity, then fading where it stands.
            r.flags = TweenRecord::kMove | TweenRecord::kAlpha;
            r.end_x = copy.side * d;
            r.end_mult[3] = 0.5;
            TweenFrames(clip.get(), r, depth, &c, b - 1, 0);
            r.ContinueFrom(r);
            r.end_mult[3] = 0.0;
            TweenFrames(clip.get(), r, depth, &c, a, 0);
        } else {
            r.flags = TweenRecord::kAlpha;
            r.end_mult[3] = 0.0;
            TweenFrames(clip.get(), r, depth, &c, n - 1, 0);
        }
        clip->AddTag(std::make_unique<RemoveObject2Tag>(depth), static_cast<std::int32_t>(c));
    }
    // The copies show the unit's letter, not the clip's own initial text.
    letter_copies.clear();
    for (const BlurCopy& copy : kCopies)
        if (copy.side <= 0) {
            clip->AddTag(fxletter::CopyLetterAction(copy.name, L"ltr"), 0);
            letter_copies.push_back(copy.name);
        }
    if (writer)
        writer->AddTag(clip.release(), false);
    return true;
}

bool BlurOutEffect::DefineFlaSymbols(text_item*, FlaDocument* document)
{
    FlaSymbol* symbol = fxexit::AddClipSymbolFla(*this, document, L"BlurOut_%u");
    if (!symbol)
        return false;
    const std::int64_t n = UnitFrames();
    const std::int64_t a = static_cast<std::int64_t>(0.6 * static_cast<double>(n));
    const std::int64_t b = n - a;
    const std::int32_t d = Drift();
    letter_copies.clear();
    for (const BlurCopy& copy : kCopies) {
        std::vector<fxexit::ExitKeyframe> keys(copy.side != 0 ? 4 : 3);
        keys[0].frames = copy.side != 0 ? b - 1 : n - 1;
        keys[0].tween = true;
        keys[0].named = true;
        std::size_t k = 1;
        if (copy.side != 0) {
            keys[1].frames = a;
            keys[1].tween = true;
            keys[1].x = copy.side * d;
            keys[1].fade = fxexit::Fade::kInstanceAlpha;
            keys[1].alpha = 0.5;
            k = 2;
        }
        keys[k].x = copy.side * d;
        keys[k].fade = fxexit::Fade::kInstanceAlpha;
        keys[k].alpha = 0.0;
        keys[k + 1].empty = true;
        const std::wstring copy_name = copy.name;
        const bool takes_letter = copy.side <= 0;
        if (takes_letter)
            letter_copies.push_back(copy_name);
        fxexit::AddKeyframesFla(
            *this, symbol->timeline->AddLayer(), letter_clip_id, copy_name,
            [&](FlaKeyframe* keyframe) {
                if (takes_letter) {
                    keyframe->UseScriptText();
                    keyframe->AppendScript(fxletter::CopyLetterLine(copy_name, L"ltr"));
                }
            },
            keys);
    }
    return true;
}

void BlurOutEffect::PlaceOutUnitSwf(
    std::uint32_t index, TextUnit* unit, PlacedUnit* state, std::uint16_t*, std::uint16_t*)
{
    PlaceOutLetterSwf(index, unit, state);
}

void BlurOutEffect::PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* state)
{
    PlaceOutLetterFla(index, unit, state);
}
