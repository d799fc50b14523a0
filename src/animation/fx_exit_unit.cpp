/*
 * Builds an exit effect in two forms: tags added to a SWF sprite, and keyframes appended to an FLA
 * layer. In the SWF form a unit's object is swapped for a fresh named copy, tweened at the same
 * depth and then removed, with the caller's frame counter moving along the tween. In the FLA form
 * position follows from append order, so the hold on the layer has to be written before the exit
 * keyframes. Frame numbers and spans are tested against 16 bits before they are narrowed, and one
 * that does not fit fails the build through the shared text_fx.
 */
#include "animation/fx_exit_unit.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "animation/fx_limits.h"
#include "animation/letter_action.h"
#include "animation/text_fx.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "swf/actions.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"

namespace fxexit {

namespace {

const wchar_t kTooLong[] = L"An item lasts more than 65535 frames.";

} // namespace

std::wstring UnitName(std::uint32_t index)
{
    // The prefix and the ten digits of the largest 32-bit index take 14 characters, so the buffer
    // always has room for the terminator.
    wchar_t buffer[32];
    std::swprintf(buffer, 32, L"ltr_%u", index);
    return buffer;
}

// ---------------------------------------------------------------- SWF

void ReplaceLetterSwf(text_fx& fx, std::uint32_t index, const TextUnit& unit, const PlacedUnit& state, Replacement kind)
{
    if (!fx.uses_letter_clip || !fx.sprite)
        return;
    if (!fxlimits::Fits16(unit.start)) {
        fx.FailBuild(kTooLong);
        return;
    }
    const auto frame = static_cast<std::int32_t>(unit.start);
    const std::wstring name = UnitName(index);
    // A depth holds one object at a time, so the old one must go before the copy is placed. All
    // three tags share one frame: a frame's actions run once its display list is done, so the
    // assignment finds the new copy by name although it is added before the placement.
    fx.sprite->AddTag(std::make_unique<RemoveObject2Tag>(unit.depth), frame);

    auto letter = std::make_unique<DoActionTag>();
    AddLetterAssignment(*letter, name + L"/:dummyletter", unit.character);
    fx.sprite->AddTag(std::move(letter), frame);

    auto place = std::make_unique<PlaceObject2Tag>();
    place->depth = unit.depth;
    place->SetCharacterId(static_cast<std::uint16_t>(state.character));
    if (kind == Replacement::kFullMatrix) {
        place->SetMatrix(
            text_fx::MakeSwfMatrix(state.x, state.y, state.scale_x, state.scale_y, state.angle0, state.angle1));
    } else {
        // Only the translation is set here, so the recorded scales and angles are not carried into
        // the copy.
        auto m = std::make_unique<SwfMatrix>();
        m->translateX = state.x;
        m->translateY = state.y;
        place->SetMatrix(std::move(m));
    }
    PlaceObject2::SetName(*place, name);
    fx.sprite->AddTag(std::move(place), frame);
}

void TweenUnit(text_fx& fx, const TextUnit& unit, const TweenRecord& record, std::uint32_t* frame, std::int32_t frames,
    std::int32_t easing)
{
    if (!fx.sprite || frames < 1)
        return;
    // The sum is taken in 64 bit so that it cannot wrap, and frames is at least 1 by now, which
    // makes its cast sound. From frame 65530 a tween of 5 frames ends at 65535 and passes, while 6
    // fails and leaves *frame as it was.
    if (!fxlimits::Fits16(static_cast<std::uint64_t>(*frame) + static_cast<std::uint64_t>(frames))) {
        fx.FailBuild(kTooLong);
        return;
    }
    text_fx::TweenFrames(fx.sprite, record, unit.depth, frame, frames, easing);
}

void RemoveUnitAt(text_fx& fx, const TextUnit& unit, std::uint64_t frame)
{
    if (!fx.sprite)
        return;
    // The frame arrives in 64 bit, so a caller's large sum is refused here instead of being
    // narrowed to an early frame.
    if (!fxlimits::Fits16(frame)) {
        fx.FailBuild(kTooLong);
        return;
    }
    fx.sprite->AddTag(std::make_unique<RemoveObject2Tag>(unit.depth), static_cast<std::int32_t>(frame));
}

bool DefineTweenClipSwf(
    text_fx& fx, SwfFileWriter* writer, std::uint16_t* id_counter, const TweenRecord& record, std::int32_t frames)
{
    // This comes before the sprite takes its own id, since the callback is handed the same id
    // counter and writer.
    fx.letter_clip_id = fx.build_item.letter_clip_id ? fx.build_item.letter_clip_id(writer, id_counter) : 0;
    std::uint16_t id = 0;
    if (!fx.NextId(id_counter, &id))
        return false;
    fx.effect_clip_id = id;
    fx.letter_copies.clear();
    // The leading 1 is the frame that shows the letter before the tween, so 65534 tween frames are
    // the most that pass. A failure here also returns false, with the id already taken and
    // effect_clip_id set.
    if (!fxlimits::Fits16(1ull + static_cast<std::uint64_t>(frames > 0 ? frames : 0))) {
        fx.FailBuild(L"An effect clip lasts more than 65535 frames.");
        return false;
    }
    auto clip = std::make_unique<DefineSpriteTag>(id, 0);
    auto place = std::make_unique<PlaceObject2Tag>();
    place->depth = 1;
    place->SetCharacterId(fx.letter_clip_id);
    PlaceObject2::SetName(*place, L"ltr");
    clip->AddTag(std::move(place), 0);
    // Frame 0 holds the placed letter and the tween advances this counter. A tween of 12 frames
    // fills 1 to 12 and leaves it at 13, where the removal goes.
    std::uint32_t frame = 1;
    text_fx::TweenFrames(clip.get(), record, 1, &frame, frames, 0);
    clip->AddTag(std::make_unique<RemoveObject2Tag>(1), static_cast<std::int32_t>(frame));
    // The writer receives the raw pointer. Without a writer the sprite is destroyed on return, yet
    // the ids stay set and the result is still true.
    if (writer)
        writer->AddTag(clip.release(), false);
    return true;
}

// ---------------------------------------------------------------- FLA

FlaSymbol* AddClipSymbolFla(text_fx& fx, FlaDocument* document, const wchar_t* format)
{
    if (!document)
        return nullptr;
    fx.letter_clip_id = fx.build_item.letter_symbol_id ? fx.build_item.letter_symbol_id() : 0;
    FlaSymbol* symbol = document->AddSymbol();
    wchar_t name[64];
    // The format must consume exactly one integer, the item's index, and its result must fit in 63
    // characters.
    std::swprintf(name, 64, format, fx.build_item.index);
    symbol->SetName(name);
    fx.effect_clip_id = symbol->Id();
    fx.letter_copies.clear();
    return symbol;
}

bool HoldUnitFla(text_fx& fx, const TextUnit& unit)
{
    // A missing layer returns false without failing the build, so false alone does not mean that
    // an error was reported.
    FlaLayer* layer = unit.layer;
    if (!layer)
        return false;
    const std::int64_t s = unit.start;
    // Durations are stored as frames minus one. A last duration of 9 becomes 13 for a start of 5
    // and 8 for a start of 0.
    if (FlaKeyframe* last = layer->LastKeyframe()) {
        // An exit that starts at once takes the entry's last frame; a
        // one-frame keyframe keeps its frame (a span never goes below 0).
        const std::int64_t span = std::max<std::int64_t>(static_cast<std::int64_t>(last->duration) + s - 1, 0);
        if (!fxlimits::Fits16(static_cast<std::uint64_t>(span))) {
            fx.FailBuild(kTooLong);
            return false;
        }
        last->SetDuration(static_cast<std::uint16_t>(span));
    } else if (s > 0) {
        // The start is at least 1 here, so the subtraction cannot go negative. A start of 5 stores
        // 4, which covers frames 0 to 4 and lets the exit begin at frame 5. A start of 0 on an
        // empty layer adds nothing.
        if (!fxlimits::Fits16(static_cast<std::uint64_t>(s - 1))) {
            fx.FailBuild(kTooLong);
            return false;
        }
        layer->AddKeyframe()->SetDuration(static_cast<std::uint16_t>(s - 1));
    }
    return true;
}

// Uses up the table: matrices are moved out of the keys, so the same vector cannot be written
// twice. A span that is too long stops the walk, and the keyframes appended before it stay on the
// layer.
void AddKeyframesFla(text_fx& fx, FlaLayer* layer, std::uint16_t character, const std::wstring& name,
    const std::function<void(FlaKeyframe*)>& on_named, std::vector<ExitKeyframe>& keys)
{
    if (!layer)
        return;
    bool name_pending = false;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        ExitKeyframe& key = keys[k];
        const bool last = k + 1 == keys.size();
        // The last key is kept even without frames, so the final state still gets a keyframe. If a
        // named key of 0 frames precedes one of 5, the second takes the name and stores a span of
        // 4.
        if (key.frames < 1 && !last) {
            name_pending = name_pending || key.named;
            continue;
        }
        const std::int64_t span = key.frames > 0 ? key.frames - 1 : 0;
        if (!fxlimits::Fits16(static_cast<std::uint64_t>(span))) {
            fx.FailBuild(kTooLong);
            return;
        }
        FlaKeyframe* keyframe = layer->AddKeyframe();
        keyframe->SetDuration(static_cast<std::uint16_t>(span));
        if (key.tween)
            keyframe->tween_option = 1;
        if (key.tween_kind)
            keyframe->SetTweenKind(key.tween_kind);
        if (key.ease)
            keyframe->SetEase(key.ease);
        if (key.rotation)
            keyframe->SetRotation(key.rotation);
        if (key.rotation_count)
            keyframe->SetRotationCount(key.rotation_count);
        for (const auto& line : key.script)
            keyframe->AppendScript(line);
        // Script lines are already written by now, so an empty key can still carry them. A pending
        // name is left waiting for a later key that has an instance.
        if (key.empty)
            continue;
        FlaInstance* instance = keyframe->AddInstance();
        instance->symbol_id = character;
        instance->SetX(key.x);
        instance->SetY(key.y);
        // Ownership leaves the key here, and its matrix pointer is null afterwards.
        if (key.matrix)
            instance->SetMatrix(key.matrix.release(), 1);
        if (key.named || name_pending) {
            name_pending = false;
            instance->SetName(name);
            if (on_named)
                on_named(keyframe);
        }
        switch (key.fade) {
        case Fade::kInstanceAlpha: instance->SetAlpha(key.alpha); break;
        case Fade::kTransform: {
            auto transform = std::make_unique<FlaColorTransform>();
            transform->SetAlpha(key.alpha);
            instance->SetColorTransform(transform.release());
            break;
        }
        case Fade::kNone: break;
        }
    }
}

void AddExitKeyframesFla(
    text_fx& fx, std::uint32_t index, const TextUnit& unit, const PlacedUnit& state, std::vector<ExitKeyframe>& keys)
{
    // Keyframes are only ever appended, so without the hold the exit would start too early. If the
    // hold fails, none are written.
    if (!HoldUnitFla(fx, unit))
        return;
    const std::wstring name = UnitName(index);
    const std::uint32_t c = unit.character & 0xFFFF;
    const bool letters = fx.uses_letter_clip != 0;
    // The callback captures locals by reference, which holds because it is used only during this
    // call. Without letter clips the instance is still named but gets no letter line.
    AddKeyframesFla(
        fx, unit.layer, static_cast<std::uint16_t>(state.character), name,
        [&](FlaKeyframe* keyframe) {
            // A fresh copy of the letter clip gets its letter.
            if (!letters)
                return;
            keyframe->UseScriptText();
            text_fx::AddFlaVariableScript(keyframe, name.c_str(), L"dummyletter", c);
        },
        keys);
}

} // namespace fxexit
