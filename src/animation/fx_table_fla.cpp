// The FLA writer of the animation table: each track's keyframes worked out
// first (spans, tweens, instances, scripts), checked against 16 bits, then
// made on a layer of their own or on the layer they share.
#include <algorithm>

#include "animation/fx_letter.h"
#include "animation/fx_limits.h"
#include "animation/fx_table.h"
#include "animation/text_fx.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "fla/fla_value_records.h"
#include "swf/swf_units.h"

namespace {

// One placed instance as plain data, filled by TrackKeys::Instance and written out by Show and
// Realise. `script` points into the FxTrack it came from, so the tracks must outlive the spec;
// null means the instance has no script of its own.
struct InstanceSpec {
    std::uint16_t symbol = 0;
    std::wstring name;
    FxState state;
    bool first = false; // on the track's first keyframe with an instance
    bool tint_shown = false; // the tint has been shown on an earlier keyframe
    FxFlaColour colour = FxFlaColour::kTransform;
    std::uint32_t solid = 0;
    std::uint16_t extra_word = 0;
    const std::vector<std::wstring>* script = nullptr;
};

// One keyframe before it is made. `stored` is one less than the span, so a single frame is 0 and
// frames 4 to 9 are 5; code that adds spans up has to put the one back.
struct KeySpec {
    std::int64_t stored = 0; // frames spanned minus one
    bool tween = false;
    std::uint8_t tween_kind = 0;
    std::int16_t ease = 0;
    bool own_kind_and_ease = false; // set even without a tween
    std::uint8_t rotation = 0;
    std::uint16_t rotation_count = 0;
    std::wstring label;
    std::vector<std::wstring> script;
    std::vector<InstanceSpec> instances;
};

// Gives an instance its position and its colour. The colour form decides whether alpha goes in
// through SetAlpha or through a colour transform, and whether an opaque state writes anything at
// all.
void Show(FlaInstance& instance, const InstanceSpec& spec)
{
    const FxState& s = spec.state;
    // The comparison is exact: a state with any scaling or angle needs the full matrix, while the
    // others store only their position.
    const bool plain = s.scale_x == 1.0 && s.scale_y == 1.0 && s.angle0 == 0 && s.angle1 == 0;
    if (plain) {
        instance.SetX(s.x);
        instance.SetY(s.y);
    } else {
        instance.SetMatrix(text_fx::MakeFlaMatrix(s.x, s.y, s.scale_x, s.scale_y, s.angle0, s.angle1).release(), 1);
    }
    switch (spec.colour) {
    case FxFlaColour::kSolid: {
        auto* transform = new FlaColorTransform;
        transform->SetTint(spec.solid);
        instance.SetColorTransform(transform);
        return;
    }
    case FxFlaColour::kSolidHidden: {
        auto* transform = new FlaColorTransform;
        transform->SetTint(s.solid.value_or(spec.solid));
        transform->alpha_multiplier = 0;
        instance.SetColorTransform(transform);
        return;
    }
    case FxFlaColour::kHidden: {
        auto* transform = new FlaColorTransform;
        transform->alpha_multiplier = 0;
        instance.SetColorTransform(transform);
        return;
    }
    case FxFlaColour::kStateSolid: {
        if (!s.solid)
            return;
        auto* transform = new FlaColorTransform;
        transform->SetTint(*s.solid);
        instance.SetColorTransform(transform);
        return;
    }
    case FxFlaColour::kTint: {
        // Full tint needs no transform until another tint has been shown. For tints 1.0, 0.5, 1.0
        // the first keyframe writes none, the second writes 0.5, and the third must write 1.0
        // again to undo it.
        if (s.tint == 1.0 && !spec.tint_shown)
            return;
        auto* transform = new FlaColorTransform;
        // The clamp keeps the multipliers within range before they are narrowed: a tint of 1.4 is
        // written as 1.0 and a negative one as 0.
        transform->red_multiplier = transform->green_multiplier = transform->blue_multiplier
            = static_cast<std::uint16_t>(swfunits::ToFixed8(std::clamp(s.tint, 0.0, 1.0)));
        instance.SetColorTransform(transform);
        instance.color_transform_kind = 1;
        return;
    }
    case FxFlaColour::kPlain:
        if (s.alpha < 1.0)
            instance.SetAlpha(s.alpha);
        return;
    // Opaque states write nothing. A faded one uses SetAlpha on the track's first instance and a
    // colour transform on the later ones.
    case FxFlaColour::kPlainFirst:
        if (!(s.alpha < 1.0))
            return;
        if (spec.first) {
            instance.SetAlpha(s.alpha);
            return;
        }
        {
            auto* transform = new FlaColorTransform;
            transform->SetAlpha(s.alpha);
            instance.SetColorTransform(transform);
        }
        return;
    // Here the alpha is written even when it is 1.0; whether this keyframe's instance got a name
    // picks the form.
    case FxFlaColour::kTransformNamed:
        if (spec.name.empty()) {
            instance.SetAlpha(s.alpha);
            return;
        }
        {
            auto* transform = new FlaColorTransform;
            transform->SetAlpha(s.alpha);
            instance.SetColorTransform(transform);
        }
        return;
    case FxFlaColour::kTransform:
    case FxFlaColour::kTransformFirst:
    case FxFlaColour::kTransformAlways: {
        // An opaque state is normally left out. kTransformAlways writes it on every instance,
        // kTransformFirst on the track's first instance only.
        const bool always = spec.colour == FxFlaColour::kTransformAlways
            || (spec.colour == FxFlaColour::kTransformFirst && spec.first);
        if (!(s.alpha < 1.0) && !always)
            return;
        auto* transform = new FlaColorTransform;
        transform->SetAlpha(s.alpha);
        instance.SetColorTransform(transform);
        return;
    }
    }
}

// The keyframes of one track.
class TrackKeys {
public:
    TrackKeys(const FxTrack& track, std::int64_t end, bool carries_stop)
        : track_(track)
        , end_(end)
        , carries_stop_(carries_stop)
    {
    }
    // Call it once per object: `first_` and `tint_shown_` run on from keyframe to keyframe and are
    // not reset here.
    std::vector<KeySpec> Make();

private:
    InstanceSpec Instance(const FxState& state, bool named_again);

    const FxTrack& track_;
    const std::int64_t end_;
    const bool carries_stop_;
    // The track's name until the first instance takes it; empty from then on, so later instances
    // are named only on request.
    std::wstring pending_name_;
    bool first_ = true;
    bool tint_shown_ = false;
};

// Builds the spec for the next instance and moves the track's running state on, so calls must come
// in keyframe order and only for keyframes that are kept.
InstanceSpec TrackKeys::Instance(const FxState& state, bool named_again)
{
    InstanceSpec spec;
    spec.symbol = track_.character;
    if (!pending_name_.empty()) {
        spec.name = pending_name_;
        pending_name_.clear();
    } else if (named_again) {
        spec.name = track_.name;
    }
    spec.state = state;
    spec.first = first_;
    spec.tint_shown = tint_shown_;
    spec.colour = track_.fla_colour;
    spec.solid = track_.solid_colour;
    spec.extra_word = track_.fla_extra_word;
    // The instance script goes on the first instance alone, so this has to be read before `first_`
    // is cleared below.
    if (first_ && !track_.fla_instance_script.empty())
        spec.script = &track_.fla_instance_script;
    first_ = false;
    // Updated after the spec has taken the old value: the spec knows what earlier keyframes
    // showed, not what its own does.
    tint_shown_ = tint_shown_ || state.tint != 1.0;
    return spec;
}

// Lays the track out from frame 0: empty keyframes up to its start, one keyframe for each step
// that has frames, then the resting state and, where needed, an empty keyframe from the removal
// on. `cur` is the frame the next keyframe starts in.
std::vector<KeySpec> TrackKeys::Make()
{
    std::vector<KeySpec> keys;
    // A track without a character still makes its keyframes, which then carry only labels, scripts
    // and spans.
    const bool shows = track_.character != 0;
    std::int64_t cur = std::max<std::int64_t>(track_.start_frame, 0);
    if (cur > 0) {
        // The empty lead-in may be cut in two. With a start of 10 and a split of 4 the stored
        // values are 3 and 5, covering frames 0 to 3 and 4 to 9. A split of 0, or one at or past
        // the start, leaves a single keyframe storing 9.
        const std::int64_t split = track_.fla_empty_split;
        if (split > 0 && split < cur)
            keys.push_back({.stored = split - 1});
        keys.push_back({.stored = cur - (split > 0 && split < cur ? split : 0) - 1});
        if (track_.stops_before)
            keys.back().script = {L"stop();"};
    }
    FxState state = track_.start;
    // What the kept keyframes have shown last: a track outside the rest
    // rule ends there, as its movie does, rather than in the change of
    // runs without frames after them.
    FxState shown = state;
    pending_name_ = track_.name;
    bool named_again = false;
    std::wstring label;
    std::vector<std::wstring> script;
    const std::wstring path = track_.letter_path.empty() ? track_.name : track_.letter_path;
    // The letter's line is put in first, so it runs ahead of any step's script on the first
    // keyframe kept.
    if (track_.letter == FxTrack::Letter::kCopy && !path.empty())
        script.push_back(fxletter::CopyLetterLine(path, track_.letter_source));
    else if (track_.letter == FxTrack::Letter::kUnit)
        script.push_back(fxletter::SetVariableLine(path, L"dummyletter", track_.letter_char));
    bool ends_in_gap = false;
    for (const FxStep& step : track_.steps) {
        script.insert(script.end(), step.script.begin(), step.script.end());
        if (step.stop)
            script.push_back(L"stop();");
        // Scripts of left-out steps pile up, but labels replace each other: the latest one that
        // isn't empty wins.
        if (!step.label.empty())
            label = step.label;
        named_again = named_again || step.named;
        // A jump takes exactly one frame, whatever its `frames` says.
        const std::int64_t span = step.kind == FxStep::Kind::kJump ? 1 : step.frames;
        if (span <= 0) {
            // Left out: its change, name, label and script go to the next keyframe kept.
            if (step.kind != FxStep::Kind::kHold)
                state = step.to;
            continue;
        }
        KeySpec key;
        key.stored = span - 1;
        if (step.kind == FxStep::Kind::kTween) {
            key.tween = true;
            key.tween_kind = step.tween_kind;
            key.ease = static_cast<std::int16_t>(step.easing);
            key.rotation = step.rotation;
            key.rotation_count = step.rotation_count;
        }
        ends_in_gap = step.kind == FxStep::Kind::kGap;
        if (shows && !ends_in_gap) {
            // A keyframe shows the state its step begins in; where the step leads is shown by the
            // next keyframe. A tween of 5 frames from x 0 to x 100 stores 4 and shows x 0, and the
            // keyframe after it shows x 100.
            key.instances.push_back(Instance(step.from.value_or(state), named_again));
            named_again = false;
        }
        key.label = std::move(label);
        // A moved-from string has no guaranteed content, so it is cleared before it collects the
        // next label; the script vector below is treated alike.
        label.clear();
        key.script = std::move(script);
        script.clear();
        keys.push_back(std::move(key));
        cur += span;
        if (step.kind != FxStep::Kind::kHold)
            state = step.to;
        shown = state;
    }
    if (ends_in_gap)
        return keys;
    // The last keyframe: the state the track ends in.
    const bool removed = track_.remove_frame >= 0 && track_.remove_frame <= cur;
    // It starts in frame `cur`. A removal at or before that frame leaves it without an instance,
    // though its label and scripts are still written.
    KeySpec last;
    // If the last kept step ends at x 50 and a step without frames then goes to x 80, the rest
    // rule shows 80 and other tracks show 50.
    if (shows && !removed)
        last.instances.push_back(Instance(track_.rest_rule ? state : shown, named_again || track_.end.named));
    last.tween = track_.end.tween;
    last.tween_kind = track_.end.tween_kind;
    last.ease = track_.end.ease;
    last.own_kind_and_ease = track_.end.keeps_kind_and_ease;
    // A label still waiting from left-out steps takes precedence over the end's own label.
    last.label = label.empty() ? track_.end.label : label;
    script.insert(script.end(), track_.end.script.begin(), track_.end.script.end());
    if (track_.end.stop)
        script.push_back(L"stop();");
    // When the object goes away later than `cur`, the table's stop moves to the keyframe that
    // starts at the removal.
    const bool stop_at_removal = carries_stop_ && track_.remove_frame > cur;
    if (carries_stop_ && !stop_at_removal)
        script.push_back(L"stop();");
    last.script = std::move(script);
    // In a timeline a layer shows nothing past its last keyframe: hold the
    // final state (or the removal) up to the end.
    if (track_.remove_frame > cur) {
        // With `cur` 10, a removal at 25 and an end of 30, this stores 14 for frames 10 to 24. The
        // empty keyframe after it starts at 25 and, if the track holds, stores 5 to reach frame 30
        // inclusive.
        last.stored = track_.remove_frame - cur - 1;
        keys.push_back(std::move(last));
        // Such a track needs no empty keyframe after the removal, unless that keyframe has to
        // carry the stop.
        if (track_.fla_ends_at_removal && !stop_at_removal)
            return keys;
        KeySpec gone;
        gone.stored = track_.fla_hold ? end_ - track_.remove_frame : 0;
        if (stop_at_removal)
            gone.script = {L"stop();"};
        keys.push_back(std::move(gone));
    } else {
        // With `cur` 10 and an end of 30 this stores 20, again counting the end frame. Without a
        // hold the keyframe keeps its single frame.
        if (track_.fla_hold && end_ > cur)
            last.stored = end_ - cur;
        keys.push_back(std::move(last));
    }
    return keys;
}

// The frame each keyframe starts in.
std::vector<std::int64_t> Starts(const std::vector<KeySpec>& keys)
{
    // Runs parallel to `keys`: stored values 3, 5 and 0 give starts 0, 4 and 10.
    std::vector<std::int64_t> starts;
    std::int64_t frame = 0;
    for (const KeySpec& key : keys) {
        starts.push_back(frame);
        frame += key.stored + 1;
    }
    return starts;
}

// The keyframe of a shared layer that starts in `frame`: one already there,
// the later part of an untweened keyframe split at the frame (its instances
// stand on), or a new one of `stored` past the layer's end, after an empty
// keyframe that fills the frames up to it. Null where a tweened keyframe
// would have to be split.
KeySpec* KeyStartingAt(std::vector<KeySpec>& keys, std::int64_t frame, std::int64_t stored)
{
    // Relies on each keyframe spanning at least one frame, which Fit has checked. The pointer
    // returned leads into `keys` and is good only until the vector next grows, so callers must
    // finish with it before the next call.
    std::int64_t start = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::int64_t end = start + keys[i].stored + 1;
        if (frame == start)
            return &keys[i];
        if (frame < end) {
            if (keys[i].tween)
                return nullptr;
            KeySpec later;
            // Splitting a keyframe that covers frames 0 to 9 at frame 4 leaves 3 stored in the
            // first part and 5 in this one.
            later.stored = end - frame - 1;
            later.instances = keys[i].instances;
            // The instances go on from the earlier part, so their scripts stay there and are not
            // attached a second time.
            for (InstanceSpec& spec : later.instances)
                spec.script = nullptr;
            keys[i].stored = frame - start - 1;
            keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(later));
            return &keys[i + 1];
        }
        start = end;
    }
    // If the layer ends before frame 10 and the new keyframe starts in 14, the filler stores 3 for
    // frames 10 to 13.
    if (frame > start)
        keys.push_back({.stored = frame - start - 1});
    keys.push_back({.stored = stored});
    return &keys.back();
}

// Must pass before Realise, which narrows `stored` to 16 bits without a check. A negative span,
// such as a hold whose removal lies past the end frame, is refused here too.
bool Fit(const std::vector<KeySpec>& keys)
{
    for (const KeySpec& key : keys)
        if (key.stored < 0 || !fxlimits::Fits16(static_cast<std::uint64_t>(key.stored)))
            return false;
    return true;
}

void Realise(FlaLayer& layer, const std::vector<KeySpec>& keys)
{
    for (const KeySpec& key : keys) {
        FlaKeyframe* keyframe = layer.AddKeyframe();
        keyframe->SetDuration(static_cast<std::uint16_t>(key.stored));
        if (key.tween) {
            keyframe->tween_option = 1;
            // Zero values are not set, which leaves the keyframe with whatever it was created
            // with.
            if (key.tween_kind != 0)
                keyframe->SetTweenKind(key.tween_kind);
            if (key.ease != 0)
                keyframe->SetEase(key.ease);
            if (key.rotation != 0)
                keyframe->SetRotation(key.rotation);
            if (key.rotation_count != 0)
                keyframe->SetRotationCount(key.rotation_count);
        }
        // Unlike the tween branch, this writes kind and ease even when they are zero. Only the
        // track's last state can ask for it.
        if (key.own_kind_and_ease) {
            keyframe->SetTweenKind(key.tween_kind);
            keyframe->SetEase(key.ease);
        }
        if (!key.label.empty())
            keyframe->SetLabel(key.label);
        for (const InstanceSpec& spec : key.instances) {
            FlaInstance* instance = keyframe->AddInstance();
            instance->symbol_id = spec.symbol;
            if (!spec.name.empty())
                instance->SetName(spec.name);
            instance->extra_word = spec.extra_word;
            Show(*instance, spec);
            if (spec.script) {
                instance->UseScriptText();
                for (const auto& line : *spec.script)
                    instance->AppendScript(line);
            }
        }
        if (!key.script.empty()) {
            keyframe->UseScriptText();
            for (const auto& line : key.script)
                keyframe->AppendScript(line);
        }
    }
}

// The track that carries the table's "stop();": the first one that comes
// to rest at the stop frame (the letter), else the last one taken away
// there. A Stop on a removed track's last state would come a frame early,
// before the letter is at rest.
std::size_t StopTrack(const std::vector<FxTrack>& tracks, std::int64_t stop)
{
    // The track count matches no index, so the caller's comparison then gives the stop to no
    // track.
    const std::size_t none = tracks.size();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::int64_t last = FxTable::LastFrame(tracks[i]);
        const bool removed = tracks[i].remove_frame >= 0 && tracks[i].remove_frame <= last;
        if (tracks[i].character != 0 && last == stop && !removed)
            return i;
    }
    for (std::size_t i = tracks.size(); i-- > 0;)
        if (tracks[i].remove_frame == stop)
            return i;
    // The fallback also reaches tracks without a character: whichever comes later, last frame or
    // removal, has to fall on the stop frame.
    for (std::size_t i = 0; i < tracks.size(); ++i)
        if (std::max(FxTable::LastFrame(tracks[i]), tracks[i].remove_frame) == stop)
            return i;
    return none;
}

} // namespace

// Adds layers only after every track has been worked out and fitted, so a false return leaves the
// timeline as it was.
bool FxTable::BuildFla(FlaTimeline& timeline) const
{
    const std::int64_t stop_frame = StopFrame();
    const std::int64_t end = EndFrame();
    // The zero in the maximum keeps a negative frame from turning into a huge number in the
    // unsigned cast.
    if (!fxlimits::Fits16(static_cast<std::uint64_t>(std::max<std::int64_t>({stop_frame, end, 0}))))
        return false;
    const std::size_t stop_track = stop != Stop::kNone ? StopTrack(tracks, stop_frame) : tracks.size();
    // Work every layer out before the first one is made.
    struct LayerSpec {
        const FxTrack* track;
        std::vector<KeySpec> keys;
    };
    std::vector<LayerSpec> layers;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        std::vector<KeySpec> keys = TrackKeys(tracks[i], end, i == stop_track).Make();
        if (!Fit(keys))
            return false;
        // The first track opens a layer even if it is marked as sharing, since there is none to
        // join yet.
        if (!tracks[i].fla_shares_layer || layers.empty()) {
            layers.push_back({&tracks[i], std::move(keys)});
            continue;
        }
        // Each keyframe with something on it joins the layer's keyframe that
        // starts in the same frame, made there where the layer has none.
        std::vector<KeySpec>& shared = layers.back().keys;
        // Taken from the joining track's own keyframes, which stay as they are while the shared
        // layer's are split and added to.
        const std::vector<std::int64_t> starts = Starts(keys);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (keys[k].instances.empty() && keys[k].script.empty())
                continue;
            KeySpec* joined = KeyStartingAt(shared, starts[k], keys[k].stored);
            if (!joined)
                return false;
            // Joined instances go behind those already there, so tracks keep their table order
            // within a keyframe; scripts are appended in the same order.
            for (InstanceSpec& spec : keys[k].instances)
                joined->instances.push_back(spec);
            joined->script.insert(joined->script.end(), keys[k].script.begin(), keys[k].script.end());
        }
    }
    for (const LayerSpec& spec : layers) {
        FlaLayer* layer = timeline.AddLayer();
        // A shared layer is named after the track that opened it; names of tracks that joined
        // later are not used.
        if (!spec.track->layer_name.empty())
            layer->SetName(spec.track->layer_name);
        Realise(*layer, spec.keys);
    }
    return true;
}

// Writes only the first track, into a layer the caller already has, and adds no table stop. An
// empty table succeeds without adding anything, and a failed fit returns before the layer is
// touched.
bool FxTable::AppendFla(FlaLayer& layer) const
{
    if (tracks.empty())
        return true;
    const std::vector<KeySpec> keys = TrackKeys(tracks.front(), EndFrame(), false).Make();
    if (!Fit(keys))
        return false;
    Realise(layer, keys);
    return true;
}
