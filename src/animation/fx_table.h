#pragma once
// The animation table: every effect states what it shows as tracks of
// steps, and one writer turns the table into an SWF sprite (an effect clip,
// another clip of the effect, or the item sprite itself) and another into
// FLA layers and keyframes. A track is one depth of a sprite (one layer of
// a symbol): a character placed at a start frame in a start state, then a
// list of steps, each a run of frames, a pause, a one-frame jump or a time
// without the instance, and what stands in the step's first frame (actions,
// a label, a Stop; FLA: the keyframe's tween, script and name).
//
// A step of 0 frames adds nothing: its change is carried into the next
// frame written (or the placement itself), and its FLA keyframe is left
// out, its instance name, label and script lines moving to the next
// keyframe kept. So a track always ends in the state its table ends in,
// even at speeds where runs have no frames; where every run has frames, the
// bytes are exactly the ones the steps give. The SWF writer checks every
// frame and depth against 16 bits before it writes anything.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/tween_record.h"

class DefineSpriteTag;
class DoActionTag;
class FlaLayer;
class FlaTimeline;

// The two forms a table is written in; an effect gives each form its own
// values where its document differs from its movie on purpose.
enum class FxForm : std::uint8_t { kSwf, kFla };

// A state of what a track shows: position in twips, scales, angles in
// degrees (angle 0 turns the x axis, angle 1 the y axis), alpha 0 to 1,
// the red, green and blue multiplier (a tint toward black, 1.0 none), and
// a solid colour of the state's own (0x00BBGGRR) for a track whose colour
// changes from state to state.
struct FxState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    double scale_x = 1.0;
    double scale_y = 1.0;
    double angle0 = 0.0;
    double angle1 = 0.0;
    double alpha = 1.0;
    double tint = 1.0;
    std::optional<std::uint32_t> solid;
};

// The matrix a placement or a jump writes.
enum class FxMatrix : std::uint8_t {
    kAsNeeded, // the translation; scale and rotate parts where they are not 1 and 0
    kNone, // no matrix (the identity at the origin)
    kScale, // the scale part also at 1.0 × 1.0
    kScaleRotate, // the scale and rotate parts also at 1.0 and 0
};

// The colour transform a placement or a jump writes.
enum class FxColour : std::uint8_t {
    kNone,
    kWhenFading, // the alpha, when the track fades or stands below 1.0
    kAlpha, // the alpha multiplier with add terms
    kAlphaMultiplier, // the alpha multiplier alone
    kTint, // the red, green and blue multiplier alone
    kSolid, // the state's solid colour, else the track's, as add terms
    // A hidden copy in a solid colour: the colour as kSolid, then the
    // alpha multiplier 0 with the colour multipliers left at 0.
    kSolidHidden,
    // Hidden outright: every multiplier 0, no add terms.
    kHidden,
};

// How FLA instances show the colour of their state.
enum class FxFlaColour : std::uint8_t {
    kTransform, // a colour transform of its own, below alpha 1.0
    kPlain, // the instance's alpha setting, below alpha 1.0
    kPlainFirst, // as kPlain on the first keyframe, as kTransform after it
    kTransformFirst, // as kTransform, and on the first keyframe also at 1.0
    kTransformAlways, // a colour transform on every keyframe, also at 1.0
    // A colour transform on the keyframes whose instance is named, the
    // instance's alpha setting on the others, both also at 1.0.
    kTransformNamed,
    kTint, // a colour transform of the tint, from the first keyframe that differs on
    kSolid, // a colour transform painting the track's solid colour
    kStateSolid, // a colour transform painting the state's solid colour, where it has one
    // A colour transform painting the state's solid colour (else the
    // track's) whose alpha multiplier is then 0: a hidden tinted copy.
    kSolidHidden,
    // An identity colour transform whose alpha multiplier is 0.
    kHidden,
};

// Actions of a frame, made when the table is written; null fails the build.
using FxActions = std::function<std::unique_ptr<DoActionTag>()>;

struct FxStep {
    enum class Kind : std::uint8_t {
        kTween, // a run of frames from the state before to `to`
        kHold, // the state stays for `frames`; nothing is written
        kJump, // one frame: a placement-style move to `to`
        kGap, // the instance is taken away for `frames`; it comes back in `to`
    };
    Kind kind = Kind::kTween;
    // Frames of a tween, hold or gap; a jump always takes one.
    std::int64_t frames = 0;
    // < 0 ease in, 0 linear, > 0 ease out; also the FLA keyframe's ease.
    std::int32_t easing = 0;
    std::uint32_t flags = 0; // TweenRecord flags of a run
    FxState to;
    // A run that restarts from this state rather than the one before.
    std::optional<FxState> from;
    // What a jump writes.
    FxMatrix matrix = FxMatrix::kAsNeeded;
    FxColour colour = FxColour::kNone;

    // The step's first frame: its FLA keyframe and what stands there in both forms.
    std::uint8_t tween_kind = 2; // 0 leaves the keyframe's default kind
    std::uint8_t rotation = 0; // the FLA tween's turn: 1 clockwise, 2 counter-clockwise
    std::uint16_t rotation_count = 0;
    bool named = false; // the keyframe's instance carries the track's name again
    bool stop = false; // SWF Stop; FLA "stop();"
    std::wstring label;
    FxActions actions; // SWF
    std::vector<std::wstring> script; // FLA
};

// The track's last keyframe (the state it ends in) and what stands in that frame.
struct FxEnd {
    bool stop = false;
    std::wstring label;
    FxActions actions; // SWF
    std::vector<std::wstring> script; // FLA
    // FLA: the last keyframe's own tween.
    bool tween = false;
    std::uint8_t tween_kind = 0;
    std::int16_t ease = 0;
    // The kind and ease above are set on the last keyframe even without a
    // tween, a kind of 0 included (a keyframe otherwise keeps its default).
    bool keeps_kind_and_ease = false;
    // FLA: the last keyframe's instance carries the track's name again.
    bool named = false;
};

// A clip action of a placement: the events (SwfClipAction flags) and its actions.
struct FxClipAction {
    std::uint32_t events = 0;
    FxActions actions;
};

struct FxTrack {
    enum class Place : std::uint8_t {
        kNew, // the character is placed at the start frame
        kReplace, // what stands at the depth is taken away first
        kNone, // the object already stands at the depth: the steps move it
    };
    // Whose dummyletter the track sets where it is placed.
    enum class Letter : std::uint8_t {
        kNone,
        kCopy, // a copy of the letter: it takes letter_source's letter
        kUnit, // a fresh copy of a unit's letter clip: it takes letter_char
    };
    enum class LetterAt : std::uint8_t {
        kAfterPlacement,
        kBeforePlacement,
        kAfterTable, // after every track's tags of that frame
    };

    std::uint16_t depth = 1;
    // 0: a track of frame content only (SWF actions, an FLA layer of scripts).
    std::uint16_t character = 0;
    std::wstring name; // instance name; empty for none
    // FLA; empty keeps the document's default name.
    std::wstring layer_name;
    std::int64_t start_frame = 0;
    FxState start;
    std::vector<FxStep> steps;
    FxEnd end;
    std::int64_t remove_frame = -1; // -1: stays

    // SWF placement.
    Place place = Place::kNew;
    FxMatrix place_matrix = FxMatrix::kAsNeeded;
    FxColour place_colour = FxColour::kWhenFading;
    std::uint32_t solid_colour = 0; // 0x00BBGGRR
    // The placement's ratio (a copy placed anew in a later section); -1 for none.
    std::int32_t place_ratio = -1;
    // The first run writes its first frame in the placement's frame.
    bool moves_with_placement = false;
    // Where runs have no frames their change is carried into the placement
    // or the last frame written, so the track ends where its table ends.
    // Off, the placement shows the start state and such runs add nothing
    // (a track that is taken away, or that ends on its own).
    bool rest_rule = true;
    // The removal is written once every track stands in that frame.
    bool remove_after_table = false;
    // Actions of the placement's frame (the first keyframe's) stand before it.
    bool actions_before_placement = false;
    // A clip that waits, stopped, in the empty frames before the placement
    // until it is told to play: a Stop in frame 0 (FLA: "stop();" on the
    // empty first keyframe).
    bool stops_before = false;
    std::vector<FxClipAction> clip_actions;

    // The letter.
    Letter letter = Letter::kNone;
    LetterAt letter_at = LetterAt::kAfterPlacement;
    // The instance path that takes the letter, in the FLA dot form; empty
    // for the track's name.
    std::wstring letter_path;
    std::wstring letter_source = L"ltr";
    std::uint32_t letter_char = 0;

    // FLA.
    FxFlaColour fla_colour = FxFlaColour::kTransform;
    // After its last keyframe (and its removal) the layer lasts to the
    // table's end frame; otherwise each spans its one frame.
    bool fla_hold = true;
    // The layer ends with the keyframe before the removal: no empty
    // keyframe follows it (unless it carries the table's "stop();").
    bool fla_ends_at_removal = false;
    // The instances (and scripts) go onto the keyframes of the previous
    // track's layer that start in the same frames (several instances on one
    // keyframe); keyframes of this track with nothing on them add nothing.
    // A keyframe that starts within one of the layer's untweened keyframes
    // splits it there, the later part showing the same instances again; one
    // that starts at or past the layer's end lengthens the layer (an empty
    // keyframe up to it, then one of its own span). So a layer can hold a
    // set of instances that grows, or changes, from keyframe to keyframe.
    bool fla_shares_layer = false;
    // The instances' 16-bit mode field.
    std::uint16_t fla_extra_word = 0;
    // The first instance's clip-event script.
    std::vector<std::wstring> fla_instance_script;
    // The empty frames before a later placement stand as two keyframes
    // split at this frame (the unit's own start, then the wait within its
    // animation); 0 keeps them one.
    std::int64_t fla_empty_split = 0;
};

class FxTable {
public:
    enum class Stop : std::uint8_t {
        kAtEnd, // one Stop where the last track comes to rest (or goes)
        kNone, // only the Stops the steps ask for
        // As kAtEnd, but where the first track comes to rest in that frame
        // the Stop follows its tags, before the other tracks' (a letter
        // whose decorations go in its last frame, after the Stop).
        kWithFirstTrack,
    };

    std::vector<FxTrack> tracks;
    Stop stop = Stop::kAtEnd;
    // The SWF Stop comes this many frames after the clip's last state (the
    // FLA "stop();" stays on that state's keyframe).
    std::int64_t swf_stop_delay = 0;
    // Where the FLA layers that hold their last state end; the stop frame
    // unless set (the item's end of hold for a table in the item symbol).
    std::optional<std::int64_t> end_frame;
    // In a unit's table in the item, the track that is the unit itself.
    std::size_t unit_track = 0;

    // Last frame of a track (its final state), and the table's stop frame.
    static std::int64_t LastFrame(const FxTrack& track);
    std::int64_t StopFrame() const;
    std::int64_t SwfStopFrame() const { return StopFrame() + swf_stop_delay; }
    std::int64_t EndFrame() const { return end_frame.value_or(StopFrame()); }
    // Names of the letter copies shown from the first frame; the item's
    // placements set their letters along with "ltr"'s.
    std::vector<std::wstring> FirstFrameCopies() const;

    // Writes the tracks into target (a clip or the item sprite); false,
    // with nothing added, when a frame or depth would pass 65535 or an
    // action list cannot be laid out.
    bool BuildSwf(DefineSpriteTag& target) const;
    // One layer per track, in track order (a sharing track joins the one
    // before). False when a span passes 65535 frames.
    bool BuildFla(FlaTimeline& timeline) const;
    // The one track's keyframes appended to an existing layer, from its
    // current end (the track's start frame counts from there).
    bool AppendFla(FlaLayer& layer) const;
};

// Shorthands for writing tables.
namespace fxtable {

constexpr std::uint32_t kMove = TweenRecord::kMove;
constexpr std::uint32_t kScale = TweenRecord::kScale;
constexpr std::uint32_t kRotate = TweenRecord::kRotate;
constexpr std::uint32_t kAlpha = TweenRecord::kAlpha;

// trunc(v) toward zero, for the tables' fractions of frame counts and sizes.
std::int64_t T(double v);

// A character-less track whose one keyframe, at frame 0, jumps to the
// first frame of one of `sections` sections of `length` frames, at random
// (SWF: gotoAndPlay(random(sections) × length + 1) as actions; FLA: the
// same as a script line).
FxTrack RandomSectionJump(std::int32_t sections, std::int64_t length);

// The letter clip's own track: depth 1, the instance "ltr" on the
// document's "Letter" layer, starting as `start` and running `steps`.
FxTrack LetterTrack(std::uint16_t letter_clip, const FxState& start = {}, std::vector<FxStep> steps = {});
// The letter placed as it stands, with neither a matrix nor a colour
// transform; its steps do all the work.
FxTrack PlainLetterTrack(std::uint16_t letter_clip);
// The letter placed clear and without a matrix, to fade in as `steps` say.
FxTrack FadingLetterTrack(std::uint16_t letter_clip, std::vector<FxStep> steps = {});
// A copy of the letter that splits away from it where it arrives: placed as
// it stands (no matrix, no colour transform) in `start_frame`, after taking
// its letter, it runs `run` and is gone in `remove_frame`. The document
// keys its colour transform first and holds nothing after its run.
FxTrack SplitCopyTrack(std::uint16_t letter_clip, std::int64_t start_frame, const FxStep& run,
    std::int64_t remove_frame, std::uint16_t depth = 1, const wchar_t* name = L"splitltr",
    const wchar_t* layer = L"Split");

} // namespace fxtable
