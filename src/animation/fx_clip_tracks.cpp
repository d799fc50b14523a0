/*
 * Turns a table of tracks into one clip, either as SWF tags (BuildSwf) or as FLA layers and
 * keyframes (BuildFla). Both walk a track's segments in order with a running state, and both place
 * the stop from LastFrame and StopFrame, so a change in how frames are counted must be made in
 * both walks. DefineSwfClip and DefineFlaClip wrap them: they obtain an id, record it and the
 * first-frame letter copies in the effect, then fill the clip, and return 0 on failure. The
 * fxletter functions at the end write the assignments that hand a letter's text to a clip
 * instance.
 */
#include "animation/fx_clip_tracks.h"

#include <algorithm>

#include "animation/fx_limits.h"
#include "animation/letter_action.h"
#include "animation/text_fx.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "fla/fla_value_records.h"
#include "swf/actions.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_values.h"

namespace {

// Rotation is left out on purpose: BuildSwf uses this as a mask and then decides about rotation
// from the angles of the final state.
constexpr std::uint32_t kAllFlags = TweenRecord::kMove | TweenRecord::kScale | TweenRecord::kAlpha;

// Only the fourth multiplier, alpha, is filled in; the colour multipliers keep the defaults of
// TweenRecord.
TweenRecord Between(const FxState& a, const FxState& b, std::uint32_t flags)
{
    TweenRecord r;
    r.flags = flags;
    r.start_x = a.x;
    r.start_y = a.y;
    r.start_scale_x = a.scale_x;
    r.start_scale_y = a.scale_y;
    r.start_angle0 = a.angle0;
    r.start_angle1 = a.angle1;
    r.start_mult[3] = a.alpha;
    r.end_x = b.x;
    r.end_y = b.y;
    r.end_scale_x = b.scale_x;
    r.end_scale_y = b.scale_y;
    r.end_angle0 = b.angle0;
    r.end_angle1 = b.angle1;
    r.end_mult[3] = b.alpha;
    return r;
}

// Exact comparison of doubles is enough here, because the states compared are copies of table
// entries and not results of arithmetic.
bool SameState(const FxState& a, const FxState& b)
{
    return a.x == b.x && a.y == b.y && a.scale_x == b.scale_x && a.scale_y == b.scale_y && a.angle0 == b.angle0
        && a.angle1 == b.angle1 && a.alpha == b.alpha;
}

// True as soon as one segment has the alpha flag, even if the track starts opaque; the placement
// then carries a colour transform at alpha 1.0 too.
bool TrackUsesAlpha(const FxTrack& track)
{
    if (track.write_start_alpha || track.start.alpha != 1.0)
        return true;
    for (const auto& s : track.segments)
        if (s.flags & TweenRecord::kAlpha)
            return true;
    return false;
}

// The placement of a track in a given state; as_start applies the track's
// own placement choices (a placement in the final state shows that state).
std::unique_ptr<PlaceObject2Tag> Placement(const FxTrack& track, const FxState& state, bool with_alpha, bool as_start)
{
    auto place = std::make_unique<PlaceObject2Tag>();
    place->depth = track.depth;
    place->SetCharacterId(track.character);
    if (!track.name.empty())
        PlaceObject2::SetName(*place, track.name);
    auto m = text_fx::MakeSwfMatrix(state.x, state.y, state.scale_x, state.scale_y, state.angle0, state.angle1);
    // 65536 is 1.0 in the 16.16 fixed point of an SWF matrix. A matrix that already has a scale
    // part is left alone.
    if (track.write_start_scale && !m->hasScale) {
        m->hasScale = true;
        m->scaleX = 65536;
        m->scaleY = 65536;
    }
    // Once a run without frames has changed the state before placement, as_start is false and the
    // matrix is written even if the track asked for none; otherwise that change would be lost.
    if (track.place_matrix || !as_start)
        place->SetMatrix(std::move(m));
    // With a start alpha of 0 and place_alpha 1.0, the placement shows 1.0 while the first tween
    // still starts from 0.
    const double alpha = as_start ? track.place_alpha.value_or(state.alpha) : state.alpha;
    if ((track.place_alpha_transform || !as_start) && (with_alpha || alpha != 1.0)) {
        auto cx = std::make_unique<SwfCxformWithAlpha>();
        cx->SetAlpha(alpha);
        place->SetColorTransform(std::move(cx));
    }
    return place;
}

// Writes only what differs from the default: a state without scale or angles is set as plain x and
// y, and alpha is written below 1.0 or when full_alpha asks for it.
void ShowState(FlaInstance& instance, const FxState& state, bool alpha_as_transform, bool full_alpha = false)
{
    const bool plain = state.scale_x == 1.0 && state.scale_y == 1.0 && state.angle0 == 0 && state.angle1 == 0;
    if (plain) {
        instance.SetX(state.x);
        instance.SetY(state.y);
    } else {
        instance.SetMatrix(
            text_fx::MakeFlaMatrix(state.x, state.y, state.scale_x, state.scale_y, state.angle0, state.angle1)
                .release(),
            1);
    }
    if (state.alpha < 1.0 || full_alpha) {
        if (alpha_as_transform) {
            auto* transform = new FlaColorTransform;
            transform->SetAlpha(state.alpha);
            instance.SetColorTransform(transform);
        } else {
            instance.SetAlpha(state.alpha);
        }
    }
}

void AppendLines(FlaKeyframe& keyframe, const std::vector<std::wstring>& lines)
{
    // Returns before UseScriptText, so a keyframe without lines is not switched to script text.
    if (lines.empty())
        return;
    keyframe.UseScriptText();
    for (const auto& line : lines)
        keyframe.AppendScript(line);
}

} // namespace

// A negative start counts as frame 0 and runs without frames add nothing: start 5 with runs of 10,
// 0 and 20 frames gives 35.
std::int64_t FxClipTracks::LastFrame(const FxTrack& track)
{
    std::int64_t f = std::max<std::int64_t>(track.start_frame, 0);
    for (const auto& s : track.segments)
        if (s.frames > 0)
            f += s.frames;
    return f;
}

// The -1 of a track that is never removed cannot win, since the maximum starts at 0. A removal
// later than the last state does move the stop.
std::int64_t FxClipTracks::StopFrame() const
{
    std::int64_t stop = 0;
    for (const auto& t : tracks) {
        stop = std::max(stop, LastFrame(t));
        stop = std::max(stop, t.remove_frame);
    }
    return stop;
}

std::vector<std::wstring> FxClipTracks::FirstFrameCopies() const
{
    std::vector<std::wstring> names;
    for (const auto& t : tracks)
        if (t.letter_copy && !t.name.empty() && t.start_frame <= 0)
            names.push_back(t.name);
    return names;
}

bool FxClipTracks::BuildSwf(DefineSpriteTag& clip) const
{
    // Checked before any tag is added, with the stop delay included. No start, segment end or
    // removal lies past the stop frame, so the later casts to narrower types keep their values.
    if (!fxlimits::Fits16(static_cast<std::uint64_t>(std::max<std::int64_t>(SwfStopFrame(), 0))))
        return false;
    for (const auto& track : tracks) {
        // Tags of earlier tracks may already be in the clip at this point, so a caller that gets
        // false must discard the clip, as DefineSwfClip does.
        if (track.depth == 0)
            return false;
        // The placement goes on frame start and the first tween frame on start + 1. A track
        // starting at 0 with one run of 10 frames thus fills frames 1 to 10, and 10 is also its
        // LastFrame.
        const auto start = static_cast<std::uint32_t>(std::max<std::int64_t>(track.start_frame, 0));
        const bool alpha = TrackUsesAlpha(track);
        FxState state = track.start;
        FxState written = state; // the state the last frame written shows
        std::uint32_t pending = 0;
        bool placed = false;
        bool state_is_start = true;
        std::uint32_t f = start + 1;
        for (const auto& segment : track.segments) {
            if (segment.frames <= 0) {
                // Carried into the next frame written.
                state = segment.end;
                state_is_start = false;
                pending |= segment.flags;
                continue;
            }
            // Placement waits for the first run that has frames, so it already shows the changes
            // of empty runs before it; that is why pending is cleared.
            if (!placed) {
                clip.AddTag(Placement(track, state, alpha, state_is_start), static_cast<std::int32_t>(start));
                placed = true;
                written = state;
                pending = 0;
            }
            // Only the frame counter moves; pending changes wait for the next tween. The end of a
            // pause is not read here, but BuildFla continues from it, so both outputs agree only
            // if it repeats the state before the pause.
            if (segment.hold) {
                // The letter waits as it stands: no frame is written.
                f += static_cast<std::uint32_t>(segment.frames);
                continue;
            }
            // The carried flags are merged in so that a skipped change is written too. If an empty
            // run sets alpha to 0.5 and a move of 10 frames follows, the tween starts at 0.5 and
            // has both the move and alpha flags.
            text_fx::TweenFrames(&clip, Between(state, segment.end, segment.flags | pending), track.depth, &f,
                static_cast<std::int32_t>(segment.frames), segment.easing);
            pending = 0;
            state = segment.end;
            written = state;
        }
        // No run had frames, so the placement alone shows the state the table ends in.
        if (!placed) {
            clip.AddTag(Placement(track, state, alpha, state_is_start), static_cast<std::int32_t>(start));
        } else if (pending != 0 && !SameState(state, written)) {
            // The last frame written shows the state the table ends in;
            // runs without frames that come back to it add nothing.
            std::uint32_t last = f - 1;
            // Move and scale are always included because a new SWF matrix replaces the old one as
            // a whole. The mask drops a carried rotation flag, which is set again below only if an
            // angle is not 0.
            std::uint32_t flags = kAllFlags & (pending | TweenRecord::kMove | TweenRecord::kScale);
            if (state.angle0 != 0 || state.angle1 != 0)
                flags |= TweenRecord::kRotate;
            if (alpha)
                flags |= TweenRecord::kAlpha;
            // A tween of one frame from the state to itself, put on the last frame already
            // counted: after a run of 10 frames from frame 0, f is 11 and this goes on frame 10,
            // so the clip gets no longer.
            text_fx::TweenFrames(&clip, Between(state, state, flags), track.depth, &last, 1, 0);
        }
        // Uses the same frame as the placement, since the instance must exist under its name
        // before its variable can be set.
        if (track.letter_copy && !track.name.empty())
            fxletter::CopyLetterSwf(clip, static_cast<std::int32_t>(start), track.name, L"ltr");
        if (track.remove_frame >= 0)
            clip.AddTag(std::make_unique<RemoveObject2Tag>(track.depth), static_cast<std::int32_t>(track.remove_frame));
    }
    // One Stop serves all tracks, so it is added after the loop, on the latest frame of any track
    // plus the delay.
    auto stop = std::make_unique<DoActionTag>();
    stop->AddAction(std::make_unique<ActionStop>());
    clip.AddTag(std::move(stop), static_cast<std::int32_t>(SwfStopFrame()));
    return true;
}

std::uint16_t FxClipTracks::DefineSwfClip(text_fx& fx, SwfFileWriter* writer, std::uint16_t* id_counter) const
{
    auto clip = std::make_unique<DefineSpriteTag>(1, 0);
    std::uint16_t id = 0;
    if (!fx.NextId(id_counter, &id))
        return 0;
    clip->SetId(id);
    // Both fields are set before the build and keep their values if it fails; the result of 0 and
    // FailBuild are what tell the caller.
    fx.effect_clip_id = id;
    fx.letter_copies = FirstFrameCopies();
    if (!BuildSwf(*clip)) {
        fx.FailBuild(L"An effect clip lasts more than 65535 frames.");
        return 0;
    }
    // Without a writer the sprite is dropped when the function returns, but its id has been used
    // up and is still returned.
    if (writer)
        writer->AddTag(clip.release(), false);
    return id;
}

bool FxClipTracks::BuildFla(FlaTimeline& timeline) const
{
    const std::int64_t stop = StopFrame();
    if (!fxlimits::Fits16(static_cast<std::uint64_t>(std::max<std::int64_t>(stop, 0))))
        return false;
    // The Stop goes on the keyframe that starts at the stop frame: the final
    // keyframe of the first track shown there at rest (the letter), else the
    // removal of the last track taken away there. A Stop on a removed
    // track's last state would come a frame early, before the letter is
    // at rest.
    const std::size_t none = tracks.size();
    // The value none, one past the last index, means not found. With an empty table it stays so
    // and no stop is written.
    std::size_t stop_track = none;
    for (std::size_t i = 0; i < tracks.size() && stop_track == none; ++i) {
        const std::int64_t last = LastFrame(tracks[i]);
        const bool removed = tracks[i].remove_frame >= 0 && tracks[i].remove_frame <= last;
        if (last == stop && !removed)
            stop_track = i;
    }
    // Searches backwards, so among several tracks removed on the stop frame the last one in the
    // table gets the stop.
    for (std::size_t i = tracks.size(); i-- > 0 && stop_track == none;)
        if (tracks[i].remove_frame == stop)
            stop_track = i;
    // Catches a track removed before its own last frame, such as one that runs to 20 and is
    // removed at 15 when nothing else reaches 20.
    for (std::size_t i = 0; i < tracks.size() && stop_track == none; ++i)
        if (std::max(LastFrame(tracks[i]), tracks[i].remove_frame) == stop)
            stop_track = i;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const FxTrack& track = tracks[i];
        FlaLayer* layer = timeline.AddLayer();
        layer->SetName(track.layer_name);
        std::int64_t cur = std::max<std::int64_t>(track.start_frame, 0);
        // An empty keyframe fills the layer up to the start. A duration counts the frames after
        // the keyframe's own, so a start at 5 gives 4 and covers frames 0 to 4.
        if (cur > 0)
            layer->AddKeyframe()->SetDuration(static_cast<std::uint16_t>(cur - 1));
        FxState state = track.start;
        std::wstring pending_name = track.name;
        std::vector<std::wstring> pending_script = track.fla_start_script;
        // Inserted at the front so that the copy has its letter before the track's own start
        // script runs.
        if (track.letter_copy && !track.name.empty())
            pending_script.insert(pending_script.begin(), track.name + L".dummyletter = ltr.dummyletter;");
        bool first_keyframe = true;
        for (const auto& segment : track.segments) {
            // Done before the test for frames, so the lines of an empty run stay pending and reach
            // the next keyframe that is written.
            pending_script.insert(pending_script.end(), segment.fla_script.begin(), segment.fla_script.end());
            if (segment.frames <= 0) {
                state = segment.end;
                continue;
            }
            FlaKeyframe* keyframe = layer->AddKeyframe();
            keyframe->tween_option = segment.hold ? 0 : 1;
            if (!segment.hold && segment.fla_tween_kind != 0)
                keyframe->SetTweenKind(segment.fla_tween_kind);
            if (segment.fla_ease != 0)
                keyframe->SetEase(segment.fla_ease);
            keyframe->SetDuration(static_cast<std::uint16_t>(segment.frames - 1));
            FlaInstance* instance = keyframe->AddInstance();
            instance->symbol_id = track.character;
            // The name goes to the first instance written and is then cleared; later keyframes
            // repeat it only where fla_named is set.
            if (!pending_name.empty()) {
                instance->SetName(pending_name);
                pending_name.clear();
            } else if (segment.fla_named) {
                instance->SetName(track.name);
            }
            ShowState(*instance, state, track.fla_alpha_as_transform, first_keyframe && track.fla_full_alpha_transform);
            first_keyframe = false;
            AppendLines(*keyframe, pending_script);
            pending_script.clear();
            cur += segment.frames;
            state = segment.end;
        }
        // By now cur equals LastFrame of the track, so this is the same test that chose stop_track
        // above; keep the two alike.
        const bool removed = track.remove_frame >= 0 && track.remove_frame <= cur;
        // This closing keyframe is added for each track, even one without runs. For a removed
        // track it stays without an instance, which ends the display of the letter.
        FlaKeyframe* last = layer->AddKeyframe();
        if (!removed) {
            FlaInstance* instance = last->AddInstance();
            instance->symbol_id = track.character;
            if (!pending_name.empty())
                instance->SetName(pending_name);
            ShowState(*instance, state, track.fla_alpha_as_transform);
        }
        // If the removal comes after the last state, the stop belongs on the empty keyframe added
        // below and not on this one.
        const bool stop_at_removal = i == stop_track && track.remove_frame > cur;
        if (i == stop_track && !stop_at_removal)
            pending_script.push_back(L"stop();");
        AppendLines(*last, pending_script);
        // In a timeline a layer shows nothing past its last keyframe: hold
        // the final state (or the removal) up to the stop frame.
        if (track.remove_frame > cur) {
            // With cur 10, removal at 15 and stop at 20, this gives 4, so the state covers frames
            // 10 to 14; the empty keyframe gets 5 and covers 15 to 20.
            last->SetDuration(static_cast<std::uint16_t>(track.remove_frame - cur - 1));
            FlaKeyframe* gone = layer->AddKeyframe();
            gone->SetDuration(static_cast<std::uint16_t>(stop - track.remove_frame));
            if (stop_at_removal)
                AppendLines(*gone, {L"stop();"});
        } else if (stop > cur) {
            // No removal follows, so the final keyframe itself is stretched: cur 10 and stop 20
            // give 10, covering frames 10 to 20.
            last->SetDuration(static_cast<std::uint16_t>(stop - cur));
        }
    }
    return true;
}

std::uint16_t FxClipTracks::DefineFlaClip(text_fx& fx, FlaDocument* document, const std::wstring& name) const
{
    if (!document)
        return 0;
    // The symbol joins the document before it is filled, so it is still there when BuildFla fails
    // and 0 is returned.
    FlaSymbol* symbol = document->AddSymbol();
    symbol->SetName(name);
    fx.effect_clip_id = symbol->Id();
    fx.letter_copies = FirstFrameCopies();
    if (!BuildFla(*symbol->timeline)) {
        fx.FailBuild(L"An effect clip lasts more than 65535 frames.");
        return 0;
    }
    return symbol->Id();
}

namespace fxletter {

void SetLetterSwf(DefineSpriteTag& target, std::int32_t frame, const std::wstring& path, std::uint32_t c)
{
    auto action = std::make_unique<DoActionTag>();
    AddLetterAssignment(*action, path + L":dummyletter", c);
    target.AddTag(std::move(action), frame);
}

void CopyLetterSwf(DefineSpriteTag& target, std::int32_t frame, const std::wstring& copy, const std::wstring& source)
{
    auto action = std::make_unique<DoActionTag>();
    // Order on the stack matters: the target name is pushed first and stays below the source name.
    // GetVariable replaces the source name with its value, and SetVariable then takes that value
    // and the target name.
    auto push = std::make_unique<ActionPush>(copy + L":dummyletter");
    push->AddString(source + L":dummyletter", 0xFFFFFFFF);
    action->AddAction(std::move(push));
    action->AddAction(std::make_unique<ActionGetVariable>());
    action->AddAction(std::make_unique<ActionSetVariable>());
    target.AddTag(std::move(action), frame);
}

// Appends to the script the keyframe already has, so the copy runs after lines added earlier.
void CopyLetterFla(FlaKeyframe& keyframe, const std::wstring& copy, const std::wstring& source)
{
    keyframe.UseScriptText();
    keyframe.AppendScript(copy + L".dummyletter = " + source + L".dummyletter;");
}

} // namespace fxletter
