#pragma once
// Clip tracks: the animation of an effect's per-letter clip as a table. Each
// track is one depth of the clip (the letter "ltr", a copy of it, a
// decoration) with its start frame, instance name, start state, segments and
// removal frame; the whole table becomes one sprite with one Stop (SWF) and
// the same table becomes layers and keyframes (FLA).
//
// A segment of 0 frames adds nothing: its change is carried into the next
// frame written (or the placement itself), and its FLA keyframe is left out,
// its instance name and script lines moving to the next keyframe kept. So
// the clip always stops in the state its table ends in, even at speeds where
// runs have no frames; where every run has frames, the bytes are exactly the
// ones the segments give.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DefineSpriteTag;
class FlaDocument;
class FlaKeyframe;
class FlaTimeline;
class SwfFileWriter;
class text_fx;

// A letter's state in its clip: position in twips from the unit, scales,
// angles in degrees, alpha 0 to 1.
struct FxState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    double scale_x = 1.0;
    double scale_y = 1.0;
    double angle0 = 0.0;
    double angle1 = 0.0;
    double alpha = 1.0;
};

struct FxSegment {
    std::int64_t frames = 0;
    std::int32_t easing = 0; // < 0 ease in, 0 linear, > 0 ease out
    std::uint32_t flags = 0; // TweenRecord flags
    FxState end;
    std::int16_t fla_ease = 0; // the FLA keyframe's ease; 0 sets none
    std::uint8_t fla_tween_kind = 2; // 0 leaves the keyframe's default kind
    // A pause: the state stays for the segment's frames; no frame of the
    // clip is written and the FLA keyframe has no tween.
    bool hold = false;
    // Script lines of the FLA keyframe that starts this segment.
    std::vector<std::wstring> fla_script;
    // The FLA keyframe's instance carries the track's name even when an
    // earlier keyframe already did.
    bool fla_named = false;
};

struct FxTrack {
    std::uint16_t depth = 1;
    std::uint16_t character = 0;
    std::wstring name; // instance name; empty for none
    // A copy of the letter: it receives the unit's character (from the
    // clip's "ltr") in the frame it is placed.
    bool letter_copy = false;
    std::int64_t start_frame = 0;
    FxState start;
    // The placement writes the scale part even at 1.0 × 1.0.
    bool write_start_scale = false;
    // The placement carries an alpha colour transform even at alpha 1.0.
    bool write_start_alpha = false;
    // What the placement carries where it differs from the start state: no
    // matrix at all (the start is the identity at the origin), no colour
    // transform, or a transform of another alpha than the first segment
    // starts from. The FLA keyframes show the start state.
    bool place_matrix = true;
    bool place_alpha_transform = true;
    std::optional<double> place_alpha;
    std::vector<FxSegment> segments;
    std::int64_t remove_frame = -1; // -1: stays
    // FLA
    std::wstring layer_name = L"Letter";
    bool fla_alpha_as_transform = true; // a colour transform rather than an alpha setting
    // The first keyframe's instance carries its colour transform even at alpha 1.0.
    bool fla_full_alpha_transform = false;
    std::vector<std::wstring> fla_start_script;
};

class FxClipTracks {
public:
    std::vector<FxTrack> tracks;
    // The SWF Stop comes this many frames after the clip's last state (the
    // FLA "stop();" stays on that state's keyframe).
    std::int64_t swf_stop_delay = 0;

    // Last frame of a track (its final state), and the clip's stop frame.
    static std::int64_t LastFrame(const FxTrack& track);
    std::int64_t StopFrame() const;
    std::int64_t SwfStopFrame() const { return StopFrame() + swf_stop_delay; }
    // Names of letter copies shown from the clip's first frame; the item's
    // placements set their letters along with "ltr"'s.
    std::vector<std::wstring> FirstFrameCopies() const;

    // Fills the clip; false (nothing more added) when a frame or depth would
    // pass 65535.
    bool BuildSwf(DefineSpriteTag& clip) const;
    // A new sprite with the next id, filled and handed to the writer; the
    // effect's effect_clip_id and letter_copies are set. 0 on failure (the
    // effect's build is then marked failed).
    std::uint16_t DefineSwfClip(text_fx& fx, SwfFileWriter* writer, std::uint16_t* id_counter) const;

    // One layer per track, in track order.
    bool BuildFla(FlaTimeline& timeline) const;
    // A new library symbol named name, filled; sets effect_clip_id and
    // letter_copies. 0 on failure.
    std::uint16_t DefineFlaClip(text_fx& fx, FlaDocument* document, const std::wstring& name) const;
};

// The letter-copy operation. A copy of a letter clip shows the unit's
// character, never the clip's own initial text: these set "dummyletter" of
// the instance at path, in the frame given (SWF: an action; FLA: a script
// line on the keyframe).
namespace fxletter {
// path:dummyletter = "c"
void SetLetterSwf(DefineSpriteTag& target, std::int32_t frame, const std::wstring& path, std::uint32_t c);
// copy:dummyletter = source:dummyletter (within one clip)
void CopyLetterSwf(DefineSpriteTag& target, std::int32_t frame, const std::wstring& copy, const std::wstring& source);
// copy.dummyletter = source.dummyletter;
void CopyLetterFla(FlaKeyframe& keyframe, const std::wstring& copy, const std::wstring& source);
} // namespace fxletter
