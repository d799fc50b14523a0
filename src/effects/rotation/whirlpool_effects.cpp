#include "effects/rotation/whirlpool_effects.h"

#include <string>

#include "animation/fx_action_list.h"
#include "effects/rotation/rotation_paths.h"
#include "swf/actions.h"
#include "swf/do_action_tag.h"

using namespace fxtable;

namespace {

// Where the letter starts each whirl: a tenth of its size, transparent.
constexpr FxState kTenth{.scale_x = 0.1, .scale_y = 0.1, .alpha = 0.0};

} // namespace

const FxParamTable* WhirlpoolBase::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(2000, 0),
        FxRadiusRow(FxField<&WhirlpoolBase::radius>()),
        FxCheckRow("clockwise", FxField<&WhirlpoolBase::clockwise>(), L"Clockwise", true, 80, true),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::vector<FxStep> WhirlpoolBase::Whirl(bool whirl_clockwise) const
{
    const std::int64_t n = F();
    std::vector<FxStep> steps;
    for (std::int64_t i = 1; i <= n; ++i)
        steps.push_back({.kind = FxStep::Kind::kJump,
            .to = rotationpath::WhirlStep(i, n, whirl_clockwise, radius * 20),
            .colour = FxColour::kAlpha});
    // With no frames to whirl in, the letter still comes to rest.
    if (n == 0)
        steps.push_back({.frames = 0, .to = {}});
    return steps;
}

FxTrack WhirlpoolBase::Letter() const
{
    return {
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = kTenth,
        .fla_colour = FxFlaColour::kTransformNamed,
    };
}

WhirlpoolEffect::WhirlpoolEffect()
{
    SetName(L"Whirlpool", true);
    InitDefaults();
}

FxTable WhirlpoolEffect::Tracks(Form) const
{
    FxTrack letter = Letter();
    letter.steps = Whirl(clockwise);
    return {.tracks = {letter}};
}

WhirlpoolAlternateEffect::WhirlpoolAlternateEffect()
{
    SetName(L"Whirlpool Alternate", true);
    InitDefaults();
}

FxUnitExtras WhirlpoolAlternateEffect::UnitExtras(Form, std::uint32_t index, std::int32_t) const
{
    return {.variables = {{L"altup", static_cast<std::int32_t>(index % 2)}}};
}

FxTable WhirlpoolAlternateEffect::Tracks(Form form) const
{
    const std::int64_t n = F();
    const bool swf = form == Form::kSwf;
    FxTrack letter = Letter();
    letter.actions_before_placement = true;
    letter.steps = Whirl(clockwise);
    // Back to the start of the reversed whirl, stopping the direct one. With
    // no frames to whirl in, the reversed one too starts at rest.
    letter.steps.push_back(
        {.kind = FxStep::Kind::kJump, .to = n > 0 ? kTenth : FxState{}, .colour = FxColour::kAlpha, .stop = true});
    const std::size_t back = letter.steps.size() - 1;
    std::vector<FxStep> reversed = Whirl(!clockwise);
    if (n == 0)
        reversed.clear();
    else
        reversed.front().named = true; // the document names the letter again at the second start
    letter.steps.insert(letter.steps.end(), reversed.begin(), reversed.end());
    letter.end.stop = true;
    // The first frame plays on into the direct whirl, or goes to the reversed one.
    if (swf) {
        FxStep& first = n > 0 ? letter.steps.front() : letter.steps[back];
        first.actions = [n]() -> std::unique_ptr<DoActionTag> {
            if (n + 1 > 65535)
                return nullptr;
            FxActionList actions;
            actions.Assemble(LR"(Push("altup") GetVariable Push(1) Equals2 NOT If direct)")
                .Do<ActionGotoFrame>(static_cast<std::uint16_t>(n + 1))
                .Assemble(L"Play direct:");
            return actions.Finish();
        };
    }
    FxTable table{.tracks = {letter}, .stop = FxTable::Stop::kNone};
    if (swf)
        return table;
    // The document keeps the test on a layer of its own.
    table.tracks.push_back({
        .depth = 2,
        .end = {.script = {L"if (altup == 1) {", L"gotoAndPlay(" + std::to_wstring(n + 2) + L");", L"}"}},
        .fla_hold = false,
    });
    return table;
}
