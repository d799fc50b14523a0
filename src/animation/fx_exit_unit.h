#pragma once
// The per-unit mechanics that the exit effects animating the entry's own
// object share: the fresh copy of the letter at the unit's depth (SWF), the
// removal when the exit ends, and, in the FLA form, the hold on the unit's
// layer followed by a short table of keyframes. An exit effect fills the
// values that are its own (positions, scales, eases) and calls these.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fla/fla_value_records.h"

class FlaDocument;
class FlaKeyframe;
class FlaLayer;
class FlaSymbol;
class SwfFileWriter;
class text_fx;
struct PlacedUnit;
struct TextUnit;
struct TweenRecord;

namespace fxexit {

// "ltr_%d" of the unit's place in the exit pass.
std::wstring UnitName(std::uint32_t index);

// ---- SWF

enum class Replacement {
    kTranslate, // a matrix that only moves to the recorded position
    kFullMatrix, // the recorded position, scales and angles
};

// When the entry showed letter clips: at the unit's exit start frame the
// unit's object is removed, the letter is set through "ltr_%d/:dummyletter"
// and the recorded character is placed again at the unit's depth, named
// "ltr_%d". Without letter clips nothing is written.
void ReplaceLetterSwf(
    text_fx& fx, std::uint32_t index, const TextUnit& unit, const PlacedUnit& state, Replacement kind);

// text_fx::TweenFrames on the unit's depth in the lent item sprite, after
// checking that its frames fit the sprite; *frame advances by the frames
// written (none when frames < 1).
void TweenUnit(text_fx& fx, const TextUnit& unit, const TweenRecord& record, std::uint32_t* frame, std::int32_t frames,
    std::int32_t easing);

// A RemoveObject2 of the unit's depth at frame.
void RemoveUnitAt(text_fx& fx, const TextUnit& unit, std::uint64_t frame);

// An exit clip whose one letter, the style's letter clip named "ltr", plays
// one tween over the given frames from frame 1 on and is removed after it.
// The sprite takes the next id, which becomes fx.effect_clip_id, and goes to
// the writer. False when the ids ran out.
bool DefineTweenClipSwf(
    text_fx& fx, SwfFileWriter* writer, std::uint16_t* id_counter, const TweenRecord& record, std::int32_t frames);

// ---- FLA

enum class Fade {
    kNone,
    kInstanceAlpha, // FlaInstance::SetAlpha
    kTransform, // a colour transform of its own with the alpha multiplier given
};

// One keyframe appended to the unit's layer.
struct ExitKeyframe {
    // Frames the keyframe spans. A keyframe of no frames is left out (a
    // span is never stored below 0); its instance name and letter line move
    // to the next keyframe kept.
    std::int64_t frames = 1;
    bool tween = false; // motion tween to the next keyframe
    std::uint8_t tween_kind = 0; // 0 keeps the keyframe's default kind
    std::int16_t ease = 0; // 0 sets none
    std::uint8_t rotation = 0;
    std::uint16_t rotation_count = 0;
    bool empty = false; // no instance: the unit is gone from here on
    bool named = false; // "ltr_%d", and its letter line when letter clips are shown
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::unique_ptr<FlaMatrix> matrix; // the instance takes its position from it
    Fade fade = Fade::kNone;
    double alpha = 0.0;
    std::vector<std::wstring> script;
};

// The keyframes in order on a layer, each instance showing character. A
// keyframe with `named` set gives its instance the name and runs on_named on
// itself (the script that sets the letter); when it is left out for having
// no frames, both move to the next keyframe kept that shows an instance.
void AddKeyframesFla(text_fx& fx, FlaLayer* layer, std::uint16_t character, const std::wstring& name,
    const std::function<void(FlaKeyframe*)>& on_named, std::vector<ExitKeyframe>& keys);

// A new library symbol for an exit effect's own clip, named by format
// filled with the item's number; it becomes fx.effect_clip_id, and
// fx.letter_clip_id becomes the style's letter symbol. Null without a
// document.
FlaSymbol* AddClipSymbolFla(text_fx& fx, FlaDocument* document, const wchar_t* format);

// The hold step: the layer's last keyframe is lengthened by the unit's exit
// offset − 1 (a new keyframe spans it when the layer has none), so the exit
// keyframes follow after the unit's hold; an exit that starts at once takes
// the entry's last frame. False (and the build failed) when
// the span does not fit 16 bits.
bool HoldUnitFla(text_fx& fx, const TextUnit& unit);

// The hold step, then the keyframes in order, each instance showing the
// recorded character.
void AddExitKeyframesFla(
    text_fx& fx, std::uint32_t index, const TextUnit& unit, const PlacedUnit& state, std::vector<ExitKeyframe>& keys);

} // namespace fxexit
