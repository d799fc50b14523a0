// The SWF writer of the animation table: each track's tags in the frames
// they belong to, track after track, into a scratch sprite that joins the
// target only when the whole table could be written.
#include <algorithm>

#include "animation/fx_letter.h"
#include "animation/fx_limits.h"
#include "animation/fx_table.h"
#include "animation/fx_tween_frames.h"
#include "animation/text_fx.h"
#include "swf/actions.h"
#include "swf/control_tags.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_units.h"
#include "swf/swf_values.h"

namespace {

constexpr std::uint32_t kAllFlags = TweenRecord::kMove | TweenRecord::kScale | TweenRecord::kAlpha;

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

bool SameState(const FxState& a, const FxState& b)
{
    return a.x == b.x && a.y == b.y && a.scale_x == b.scale_x && a.scale_y == b.scale_y && a.angle0 == b.angle0
        && a.angle1 == b.angle1 && a.alpha == b.alpha && a.tint == b.tint && a.solid == b.solid;
}

bool Fades(const FxTrack& track)
{
    if (track.start.alpha != 1.0)
        return true;
    for (const FxStep& step : track.steps)
        if (step.flags & TweenRecord::kAlpha)
            return true;
    return false;
}

std::unique_ptr<SwfMatrix> Matrix(const FxState& state, FxMatrix form)
{
    auto m = text_fx::MakeSwfMatrix(state.x, state.y, state.scale_x, state.scale_y, state.angle0, state.angle1);
    if ((form == FxMatrix::kScale || form == FxMatrix::kScaleRotate) && !m->hasScale) {
        // MakeSwfMatrix leaves the scale out only where both terms are 1.0.
        m->hasScale = true;
        m->scaleX = 65536;
        m->scaleY = 65536;
    }
    if (form == FxMatrix::kScaleRotate && !m->hasRotate) {
        m->SetRotateSkew0(0, true);
        m->SetRotateSkew1(0, true);
    }
    return m;
}

std::unique_ptr<SwfCxformWithAlpha> Colour(const FxState& state, FxColour form, bool fades, std::uint32_t solid)
{
    auto cx = std::make_unique<SwfCxformWithAlpha>();
    switch (form) {
    case FxColour::kNone: return nullptr;
    case FxColour::kWhenFading:
        if (!fades && state.alpha == 1.0)
            return nullptr;
        cx->SetAlpha(state.alpha);
        break;
    case FxColour::kAlpha: cx->SetAlpha(state.alpha); break;
    case FxColour::kAlphaMultiplier: cx->SetAlphaMultiplier(swfunits::ToFixed8(state.alpha), true); break;
    case FxColour::kTint: cx->SetRgbMultiplier(state.tint); break;
    case FxColour::kSolid: cx->SetAddColour(state.solid.value_or(solid)); break;
    case FxColour::kSolidHidden:
        cx->SetAddColour(state.solid.value_or(solid));
        cx->SetAlphaMultiplier(0, false);
        break;
    case FxColour::kHidden: cx->SetAlphaMultiplier(0, false); break;
    }
    return cx;
}

// A tag written once every track stands, in its frame.
struct Deferred {
    std::int64_t frame;
    std::unique_ptr<SwfTag> tag;
};

// One track's tags, in the order they are written.
class TrackWriter {
public:
    TrackWriter(const FxTrack& track, DefineSpriteTag& out, std::vector<Deferred>& after_table)
        : track_(track)
        , out_(out)
        , after_table_(after_table)
        , start_(static_cast<std::int32_t>(std::max<std::int64_t>(track.start_frame, 0)))
        , fades_(Fades(track))
    {
    }

    bool Write();

private:
    // The step whose last frame the rest rule writes instead: the last
    // run or jump with frames, when runs without frames after it leave the
    // track elsewhere; past the steps for none. Writing that frame twice
    // would move the object twice in one frame.
    std::size_t RestFrameStep() const;
    bool Add(std::unique_ptr<SwfTag> tag, std::int64_t frame)
    {
        return out_.AddTag(std::move(tag), static_cast<std::int32_t>(frame));
    }
    // A step's (or the end's) frame content.
    bool Content(const std::wstring& label, const FxActions& actions, bool stop, std::int64_t frame);
    std::unique_ptr<PlaceObject2Tag> Placement(const FxState& state, bool as_start) const;
    std::unique_ptr<DoActionTag> LetterAction() const;
    // The placement in the frame given, with its letter and whatever
    // stood ready for that frame.
    bool Place(const FxState& state, bool as_start, std::int64_t frame);

    const FxTrack& track_;
    DefineSpriteTag& out_;
    std::vector<Deferred>& after_table_;
    const std::int32_t start_;
    const bool fades_;
    // Content of the placement's frame waiting for the placement.
    std::vector<std::unique_ptr<SwfTag>> before_;
    std::vector<std::unique_ptr<SwfTag>> after_;
    bool placed_ = false;
};

std::unique_ptr<PlaceObject2Tag> TrackWriter::Placement(const FxState& state, bool as_start) const
{
    auto place = std::make_unique<PlaceObject2Tag>();
    place->depth = track_.depth;
    place->SetCharacterId(track_.character);
    if (!track_.name.empty())
        PlaceObject2::SetName(*place, track_.name);
    if (track_.place_ratio >= 0) {
        place->hasRatio = true;
        place->ratio = static_cast<std::uint16_t>(std::min(track_.place_ratio, 65535));
    }
    // A placement that shows where the track ends (its runs had no frames)
    // carries whatever that state needs.
    FxMatrix matrix = track_.place_matrix;
    FxColour colour = track_.place_colour;
    if (!as_start) {
        if (matrix == FxMatrix::kNone)
            matrix = FxMatrix::kAsNeeded;
        if (colour == FxColour::kNone)
            colour = FxColour::kWhenFading;
    }
    if (matrix != FxMatrix::kNone)
        place->SetMatrix(Matrix(state, matrix));
    if (auto cx = Colour(state, colour, fades_, track_.solid_colour))
        place->SetColorTransform(std::move(cx));
    for (const FxClipAction& clip_action : track_.clip_actions) {
        auto actions = clip_action.actions ? clip_action.actions() : nullptr;
        if (!actions)
            return nullptr;
        auto event = std::make_unique<SwfClipAction>(clip_action.events);
        event->SetActions(std::move(actions));
        place->AddClipAction(std::move(event));
    }
    return place;
}

std::unique_ptr<DoActionTag> TrackWriter::LetterAction() const
{
    const std::wstring path = fxletter::SwfPath(track_.letter_path.empty() ? track_.name : track_.letter_path);
    switch (track_.letter) {
    case FxTrack::Letter::kCopy: return fxletter::CopyLetterAction(path, fxletter::SwfPath(track_.letter_source));
    case FxTrack::Letter::kUnit: return fxletter::SetLetterAction(path + L"/", track_.letter_char);
    case FxTrack::Letter::kNone: break;
    }
    return nullptr;
}

bool TrackWriter::Content(const std::wstring& label, const FxActions& actions, bool stop, std::int64_t frame)
{
    std::vector<std::unique_ptr<SwfTag>> tags;
    if (!label.empty())
        tags.push_back(std::make_unique<FrameLabelTag>(label));
    if (actions) {
        auto tag = actions();
        if (!tag)
            return false;
        tags.push_back(std::move(tag));
    }
    if (stop) {
        auto tag = std::make_unique<DoActionTag>();
        tag->AddAction(std::make_unique<ActionStop>());
        tags.push_back(std::move(tag));
    }
    for (auto& tag : tags) {
        if (frame == start_ && !placed_)
            (track_.actions_before_placement ? before_ : after_).push_back(std::move(tag));
        else if (!Add(std::move(tag), frame))
            return false;
    }
    return true;
}

bool TrackWriter::Place(const FxState& state, bool as_start, std::int64_t frame)
{
    auto place = Placement(state, as_start);
    if (!place)
        return false;
    auto letter = LetterAction();
    bool ok = true;
    if (track_.place == FxTrack::Place::kReplace && frame == start_)
        ok = Add(std::make_unique<RemoveObject2Tag>(track_.depth), frame) && ok;
    if (letter && track_.letter_at == FxTrack::LetterAt::kBeforePlacement)
        ok = Add(std::move(letter), frame) && ok;
    for (auto& tag : before_)
        ok = Add(std::move(tag), frame) && ok;
    before_.clear();
    if (track_.place != FxTrack::Place::kNone)
        ok = Add(std::move(place), frame) && ok;
    if (letter && track_.letter_at == FxTrack::LetterAt::kAfterPlacement)
        ok = Add(std::move(letter), frame) && ok;
    else if (letter && track_.letter_at == FxTrack::LetterAt::kAfterTable)
        after_table_.push_back({frame, std::move(letter)});
    for (auto& tag : after_)
        ok = Add(std::move(tag), frame) && ok;
    after_.clear();
    placed_ = true;
    return ok;
}

std::size_t TrackWriter::RestFrameStep() const
{
    const std::vector<FxStep>& steps = track_.steps;
    if (!track_.rest_rule || track_.moves_with_placement)
        return steps.size();
    std::size_t last = steps.size();
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i].kind == FxStep::Kind::kJump || steps[i].frames > 0)
            last = i;
    if (last == steps.size())
        return last;
    const FxStep& framed = steps[last];
    if (framed.kind != FxStep::Kind::kTween && framed.kind != FxStep::Kind::kJump)
        return steps.size();
    FxState end = framed.to;
    std::uint32_t pending = 0;
    for (std::size_t i = last + 1; i < steps.size(); ++i)
        if (steps[i].kind != FxStep::Kind::kHold) {
            end = steps[i].to;
            pending |= steps[i].flags;
        }
    return pending != 0 && !SameState(end, framed.to) ? last : steps.size();
}

bool TrackWriter::Write()
{
    if (track_.character == 0) {
        // Frame content alone: each step's in its first frame, the end's in the last.
        std::int64_t next = start_ + 1;
        placed_ = true;
        for (const FxStep& step : track_.steps) {
            if (!Content(step.label, step.actions, step.stop, next - 1))
                return false;
            next += step.kind == FxStep::Kind::kJump ? 1 : std::max<std::int64_t>(step.frames, 0);
        }
        return Content(track_.end.label, track_.end.actions, track_.end.stop, std::max<std::int64_t>(next - 1, start_));
    }
    if (track_.stops_before && start_ > 0) {
        auto stop = std::make_unique<DoActionTag>();
        stop->AddAction(std::make_unique<ActionStop>());
        if (!Add(std::move(stop), 0))
            return false;
    }
    // What the frames written show, and what the placement will show: the
    // start, or, under the rest rule, the change of runs without frames.
    const bool carries = track_.rest_rule && !track_.moves_with_placement;
    FxState state = track_.start;
    FxState written = state;
    FxState place_state = state;
    bool place_as_start = true;
    std::uint32_t pending = 0;
    std::uint32_t next = static_cast<std::uint32_t>(track_.moves_with_placement ? start_ : start_ + 1);
    // After a gap the track comes back with a new placement.
    std::int64_t place_at = start_;
    auto key_frame = [&] { return std::max<std::int64_t>(static_cast<std::int64_t>(next) - 1, start_); };
    const std::size_t rests_in = RestFrameStep();
    for (std::size_t i = 0; i < track_.steps.size(); ++i) {
        const FxStep& step = track_.steps[i];
        if (!Content(step.label, step.actions, step.stop, key_frame()))
            return false;
        if (step.kind != FxStep::Kind::kJump && step.frames <= 0) {
            // Carried into the next frame written.
            if (step.kind != FxStep::Kind::kHold) {
                state = step.to;
                pending |= step.flags;
                if (carries && !placed_) {
                    place_state = state;
                    place_as_start = false;
                }
            }
            continue;
        }
        if (!placed_) {
            if (!Place(place_state, place_as_start, place_at))
                return false;
            if (carries) {
                written = place_state;
                pending = 0;
            }
        }
        switch (step.kind) {
        case FxStep::Kind::kHold:
            // The state stays as it stands: no frame is written.
            next += static_cast<std::uint32_t>(step.frames);
            break;
        case FxStep::Kind::kTween: {
            // The run's last frame is the one the rest is written in, when
            // only runs without frames follow it.
            const auto frames = static_cast<std::int32_t>(step.frames);
            const std::uint32_t flags = step.flags | pending;
            fxtween::FramesBefore(&out_, Between(step.from.value_or(state), step.to, flags), track_.depth, &next,
                frames, i == rests_in ? frames - 1 : frames, step.easing);
            if (i == rests_in)
                ++next;
            pending = i == rests_in ? flags : 0;
            state = written = step.to;
            break;
        }
        case FxStep::Kind::kJump: {
            if (i == rests_in) {
                // Its frame shows the rest instead.
                ++next;
                state = written = step.to;
                break;
            }
            auto move = std::make_unique<PlaceObject2Tag>();
            move->move = true;
            move->depth = track_.depth;
            if (step.matrix != FxMatrix::kNone)
                move->SetMatrix(Matrix(step.to, step.matrix));
            if (auto cx = Colour(step.to, step.colour, fades_, track_.solid_colour))
                move->SetColorTransform(std::move(cx));
            if (!Add(std::move(move), next))
                return false;
            ++next;
            pending = 0;
            state = written = step.to;
            break;
        }
        case FxStep::Kind::kGap:
            if (!Add(std::make_unique<RemoveObject2Tag>(track_.depth), key_frame()))
                return false;
            next += static_cast<std::uint32_t>(step.frames);
            state = place_state = step.to;
            place_as_start = true;
            placed_ = false;
            place_at = key_frame();
            break;
        }
    }
    if (placed_ && carries && pending != 0 && !SameState(state, written)) {
        // The last frame written shows the state the table ends in; runs
        // without frames that come back to it add nothing.
        std::uint32_t last = next - 1;
        std::uint32_t flags = kAllFlags & (pending | TweenRecord::kMove | TweenRecord::kScale);
        if (state.angle0 != 0 || state.angle1 != 0)
            flags |= TweenRecord::kRotate;
        if (fades_)
            flags |= TweenRecord::kAlpha;
        text_fx::TweenFrames(&out_, Between(state, state, flags), track_.depth, &last, 1, 0);
    }
    if (!Content(track_.end.label, track_.end.actions, track_.end.stop, key_frame()))
        return false;
    if (!placed_ && !Place(place_state, place_as_start, place_at))
        return false;
    if (track_.remove_frame < 0)
        return true;
    auto removal = std::make_unique<RemoveObject2Tag>(track_.depth);
    if (track_.remove_after_table) {
        after_table_.push_back({track_.remove_frame, std::move(removal)});
        return true;
    }
    return Add(std::move(removal), track_.remove_frame);
}

} // namespace

bool FxTable::BuildSwf(DefineSpriteTag& target) const
{
    if (!fxlimits::Fits16(static_cast<std::uint64_t>(std::max<std::int64_t>(SwfStopFrame(), 0))))
        return false;
    for (const FxTrack& track : tracks)
        if (track.character != 0 && track.depth == 0)
            return false;
    // Within each frame a sprite keeps its tags in the order they came, so
    // the tracks may write straight into a sprite that shows every frame it
    // counts (every sprite built here): the frames come out the same as if
    // laid out first and handed over in timeline order. A sprite read from a
    // file may count frames it never shows, and tags past its last ShowFrame
    // keep the order they come in; it gets the table in timeline order from
    // a scratch sprite. A table that fails leaves the target part-written:
    // its build has failed.
    DefineSpriteTag scratch;
    DefineSpriteTag& out = target.ShowsEveryFrame() ? target : scratch;
    std::vector<Deferred> after_table;
    auto add_stop = [&out, this] {
        auto tag = std::make_unique<DoActionTag>();
        tag->AddAction(std::make_unique<ActionStop>());
        out.AddTag(std::move(tag), static_cast<std::int32_t>(SwfStopFrame()));
    };
    const bool stop_with_first = stop == Stop::kWithFirstTrack && !tracks.empty() && tracks.front().character != 0
        && LastFrame(tracks.front()) == SwfStopFrame();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (!TrackWriter(tracks[i], out, after_table).Write())
            return false;
        if (i == 0 && stop_with_first)
            add_stop();
    }
    // Letters and removals that wait until every track stands.
    for (Deferred& deferred : after_table)
        out.AddTag(std::move(deferred.tag), static_cast<std::int32_t>(deferred.frame));
    if (stop == Stop::kAtEnd || (stop == Stop::kWithFirstTrack && !stop_with_first))
        add_stop();
    if (&out == &scratch)
        scratch.MoveTagsTo(target);
    return true;
}
