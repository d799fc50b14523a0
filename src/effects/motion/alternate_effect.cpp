/*
 * Builds one clip with two moves in a row and lets its first frame choose between them. Tracks
 * lays out the halves and takes the choice from AddSecondHalfTest for the movie and from
 * SecondHalfCondition for the document. Both read altup, which UnitExtras sets for each letter, so
 * a subclass that changes the choice overrides all three together.
 */
#include "effects/motion/alternate_effect.h"

#include "animation/fx_action_list.h"
#include "swf/actions.h"
#include "swf/do_action_tag.h"

using namespace fxtable;

// Both tables write to the same speed field and differ only in the name it is saved under. They
// are static, so the returned pointer stays valid.
const FxParamTable* AlternateEffect::Rows(bool as_fade_speed)
{
    static constexpr FxParamRow kDistance = FxDistanceRow(FxField<&AlternateEffect::distance>(), 100, 50);
    static const FxParamRow speed_rows[]
        = {FxSpeedRow("speed", 2000, FxField<&SpeedClipEffect::speed>(), 0), kDistance};
    static const FxParamRow fade_rows[]
        = {FxSpeedRow("fade_speed", 2000, FxField<&SpeedClipEffect::speed>(), 0), kDistance};
    static const FxParamTable speed_table{.rows = speed_rows, .default_apply_delay = 500, .default_apply = kLetter};
    static const FxParamTable fade_table{.rows = fade_rows, .default_apply_delay = 500, .default_apply = kLetter};
    return as_fade_speed ? &fade_table : &speed_table;
}

AlternateEffect::AlternateEffect()
{
    SetName(L"Alternate", true);
    InitDefaults();
}

const FxParamTable* AlternateEffect::Params() const { return Rows(false); }

std::uint32_t AlternateEffect::UnitMs() const { return SpeedTimes(1); }

// Must leave exactly one value on the stack, since the branch in Tracks consumes it, and must
// agree with SecondHalfCondition.
void AlternateEffect::AddSecondHalfTest(FxActionList& actions) const
{
    actions.Assemble(LR"(Push("altup") GetVariable Push(1) Equals2)");
}

std::wstring AlternateEffect::SecondHalfCondition() const { return L"altup == 1"; }

FxUnitExtras AlternateEffect::UnitExtras(Form, std::uint32_t index, std::int32_t) const
{
    return {.variables = {{L"altup", static_cast<std::int32_t>(index % 2)}}};
}

// With n = 12 the first half runs from frame 0 to 12, and the second from 13 to 25. The movie's
// jump counts frames from 0 and so goes to n + 1, while the script's gotoAndPlay counts from 1 and
// needs n + 2.
FxTable AlternateEffect::Tracks(Form form) const
{
    const std::int64_t n = F();
    // Pixels to twips: the default 100 gives 2000.
    const std::int32_t d = distance * 20;
    const bool swf = form == Form::kSwf;
    // The first frame plays on into the first half, or goes to the second.
    FxActions choose;
    if (swf)
        choose = [this, n] {
            // NOT makes a false test branch to the label at the very end, past both the jump and
            // Play. Play is needed because ActionGotoFrame leaves the clip standing on the frame
            // it reaches.
            FxActionList actions;
            AddSecondHalfTest(actions);
            actions.Assemble(L"NOT If first")
                .Do<ActionGotoFrame>(static_cast<std::uint16_t>(n + 1))
                .Assemble(L"Play first:");
            return actions.Finish();
        };
    // Each half starts transparent a distance away and ends at rest. With
    // no frames to move in, the second half starts at rest too.
    const FxState below = n > 0 ? FxState{.y = d, .alpha = 0.0} : FxState{};
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .start = {.y = -d, .alpha = 0.0},
        .steps = {{.frames = n, .flags = kMove | kAlpha, .to = {}, .tween_kind = 0, .actions = choose},
            {.kind = FxStep::Kind::kJump, .to = below, .colour = FxColour::kAlpha, .stop = swf},
            {.frames = n, .flags = kMove | kAlpha, .to = {}, .tween_kind = 0, .named = true}},
        .end = {.stop = swf},
        .actions_before_placement = true,
    };
    FxTable table{.tracks = {letter}, .stop = FxTable::Stop::kNone};
    if (swf)
        return table;
    // The document keeps the test and the stops on a layer of their own.
    table.tracks.push_back({
        .depth = 2,
        .steps = {{.kind = FxStep::Kind::kHold,
                      .frames = n,
                      .script = {L"if (" + SecondHalfCondition() + L") {",
                          L"gotoAndPlay(" + std::to_wstring(n + 2) + L");", L"}"}},
            {.kind = FxStep::Kind::kHold, .frames = n + 1, .stop = true}},
        .end = {.stop = true},
        .fla_hold = false,
    });
    return table;
}
