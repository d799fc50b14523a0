#include "effects/graphic_b/twitch_effect.h"

#include <iterator>

#include "swf/actions.h"
#include "swf/do_action_tag.h"

using namespace fxtable;

namespace {

struct Jitter {
    std::int32_t x, y; // twips
};

// Where the letter stands in each frame of the cycle.
constexpr Jitter kJitter[] = {
    {0, 0},
    {10, 10},
    {0, 10},
    {10, 10},
    {10, 10},
    {-10, 0},
    {0, 0},
    {10, 10},
    {-10, 0},
    {0, 0},
    {-10, 0},
    {0, 10},
    {-10, -10},
    {10, 0},
    {10, -10},
    {-10, -10},
    {10, -10},
    {10, 10},
    {-10, -10},
    {10, -10},
    {-10, 10},
    {10, 10},
    {0, 0},
    {-10, -10},
    {10, 10},
    {10, 0},
    {-10, 10},
    {0, -10},
    {10, 0},
    {0, -10},
    {-10, 10},
    {-10, -10},
    {10, 0},
    {-10, 0},
    {10, 0},
    {10, 10},
    {-10, -10},
    {-10, 10},
    {10, 0},
};
constexpr std::int64_t kCycle = std::size(kJitter);

// The frames the letter flashes into its copies, the copies' places and
// their faintness, which the letter takes in those frames.
constexpr std::int64_t kFlashes[] = {6, 22};
constexpr std::int32_t kCopyX[] = {40, 80, -40, -80};
constexpr double kFaint = 0.2;
// The document's extra step, after its sixth keyframe.
constexpr Jitter kExtra = {0, -10};

bool Flashes(std::int64_t frame) { return frame == kFlashes[0] || frame == kFlashes[1]; }

FxState At(std::int64_t frame)
{
    const Jitter& j = kJitter[frame];
    return {.x = j.x, .y = j.y, .alpha = Flashes(frame) ? kFaint : 1.0};
}

// The copies of one flash, each with a name of its own that takes the
// letter's character as it is placed.
void AddCopies(FxTable& clip, std::uint16_t letter, std::int64_t frame, bool document)
{
    std::uint16_t depth = 2;
    for (std::int32_t x : kCopyX) {
        FxTrack copy{
            .depth = depth,
            .character = letter,
            .name = L"twitch" + std::to_wstring(depth - 1) + L"ltr",
            .start_frame = frame,
            .start = {.x = x, .alpha = kFaint},
            .letter = FxTrack::Letter::kCopy,
        };
        if (document) {
            // On the letter's keyframe of the flash, on the letter's layer.
            copy.fla_hold = false;
            copy.fla_shares_layer = true;
        } else {
            copy.remove_frame = frame + 1;
        }
        clip.tracks.push_back(copy);
        ++depth;
    }
}

// gotoAndPlay(random(30)): each letter starts somewhere of its own.
FxTrack RandomStart()
{
    return {.end = {.actions =
                        [] {
                            auto action = std::make_unique<DoActionTag>();
                            auto push = std::make_unique<ActionPush>();
                            push->AddInteger(30, 0xFFFFFFFF);
                            action->AddAction(std::move(push));
                            action->AddAction(std::make_unique<ActionRandomNumber>());
                            action->AddAction(std::make_unique<ActionGotoFrame2>(1));
                            return action;
                        },
                .script = {L"gotoAndPlay(random(30));"}},
        .fla_hold = false};
}

} // namespace

TwitchEffect::TwitchEffect()
{
    SetName(L"Twitch", true);
    InitDefaults();
}

const FxParamTable* TwitchEffect::Params() const
{
    // The speed only gives the unit's length: it is copied, but never
    // shown or saved.
    static const FxParamRow rows[] = {
        {.field = FxField<&SpeedClipEffect::speed>(), .kind = FxParamKind::kMs, .default_value = 1000, .min_value = 0},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

FxTable TwitchEffect::Tracks(Form form) const
{
    FxTable clip{.stop = FxTable::Stop::kNone};
    if (form == Form::kFla) {
        // One keyframe a frame, an extra step after the sixth; the copies
        // stand on the letter's keyframes of the flashes.
        FxTrack letter{
            .character = letter_clip_id,
            .name = L"ltr",
            .layer_name = L"Letter",
            .fla_hold = false,
        };
        for (std::int64_t frame = 1; frame < kCycle; ++frame) {
            if (frame == 6) {
                letter.steps.push_back({.kind = FxStep::Kind::kJump, .to = {.x = kExtra.x, .y = kExtra.y}});
            }
            // A flash's keyframe names the letter again.
            letter.steps.push_back({.kind = FxStep::Kind::kJump, .to = At(frame), .named = Flashes(frame - 1)});
        }
        clip.tracks.push_back(letter);
        for (std::int64_t flash : kFlashes)
            AddCopies(clip, letter_clip_id, flash + 1, true);
        clip.tracks.push_back(RandomStart());
        return clip;
    }
    // The letter in three runs, so that each flash's copies are placed
    // after the letter's move into it, and taken away before its move out.
    std::int64_t from = 0;
    for (std::int64_t until : {kFlashes[0], kFlashes[1], kCycle - 1}) {
        FxTrack letter{
            .character = letter_clip_id,
            .name = from == 0 ? L"ltr" : L"",
            .layer_name = L"Letter",
            .start_frame = from,
            .start = At(from),
            .place = from == 0 ? FxTrack::Place::kNew : FxTrack::Place::kNone,
            .place_matrix = FxMatrix::kNone,
            .place_colour = FxColour::kNone,
        };
        for (std::int64_t frame = from + 1; frame <= until; ++frame) {
            const bool alpha_changes = Flashes(frame) || Flashes(frame - 1);
            letter.steps.push_back({.kind = FxStep::Kind::kJump,
                .to = At(frame),
                .colour = alpha_changes ? FxColour::kAlpha : FxColour::kNone});
        }
        clip.tracks.push_back(letter);
        if (until != kCycle - 1)
            AddCopies(clip, letter_clip_id, until, false);
        from = until;
    }
    clip.tracks.push_back(RandomStart());
    return clip;
}
