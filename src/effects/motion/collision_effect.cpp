/*
 * Builds a letter clip that flies in from the left and bounces three times while ActionScript
 * slides the whole clip sideways. UnitExtras gives each clip its distance as a variable; the first
 * scripted frame divides it by the number of bounce frames, and each later one adds that share to
 * _x again. Tracks and M must round the bounce times alike, or the sideways move and the bounces
 * would not end together.
 */
#include "effects/motion/collision_effect.h"

#include <algorithm>

#include "animation/fx_action_list.h"
#include "swf/do_action_tag.h"

using namespace fxtable;

namespace {

// Each frame of the bounces moves the clip by bncstp pixels; the first one
// works bncstp out.
std::unique_ptr<DoActionTag> FirstStep(std::int64_t steps)
{
    // The name bncstp goes on the stack before the operands of Divide, so SetVariable finds it
    // beneath the quotient. The count is pushed separately because it depends on the bounce time.
    return FxActionList()
        .Assemble(LR"(Constants("bncstp", "bncdst", "xpos", "this") Push(@"bncstp", @"bncdst") GetVariable)")
        .Push({FxPushValue::Integer(static_cast<std::int32_t>(steps))})
        .Assemble(LR"(Divide SetVariable
            Push(@"xpos", @"this") GetVariable Push(0.0) GetProperty Push(@"bncstp") GetVariable Add2 SetVariable
            Push(@"this") GetVariable Push(0.0f, @"xpos") GetVariable SetProperty)")
        .Finish();
}

std::unique_ptr<DoActionTag> NextStep()
{
    // Needs the bncstp that FirstStep left in the same clip. Property 0 is _x, read afresh each
    // time, so the steps add up.
    return FxActionList()
        .Assemble(LR"(Constants("xpos", "this", "bncstp")
            Push(@"xpos", @"this") GetVariable Push(0.0) GetProperty Push(@"bncstp") GetVariable Add2 SetVariable
            Push(@"this") GetVariable Push(0.0f, @"xpos") GetVariable SetProperty)")
        .Finish();
}

} // namespace

CollisionEffect::CollisionEffect()
{
    SetName(L"Collision", true);
    InitDefaults();
}

const FxParamTable* CollisionEffect::Params() const
{
    static const FxParamRow rows[] = {
        FxSpeedRow("speed", 1000, FxField<&SpeedClipEffect::speed>(), 0),
        {.field = FxField<&CollisionEffect::bounce_speed>(),
            .kind = FxParamKind::kMs,
            .default_value = 600,
            .min_value = 0},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kWord};
    return &table;
}

std::int64_t CollisionEffect::M() const
{
    const std::int64_t p = P();
    // Each half is cut to whole frames before it is doubled, as in Tracks: p = 7 gives 14 + 6 + 4
    // = 24.
    return 2 * p + 2 * (p / 2) + 2 * (p / 3);
}

std::uint32_t CollisionEffect::UnitFrames() const { return static_cast<std::uint32_t>(F() + M()); }

std::uint32_t CollisionEffect::UnitMs() const
{
    const double b = std::max(bounce_speed, 0);
    // With the defaults the sum is 1000 + 1200 + 600 + 400 = 3200 ms.
    return Ms(static_cast<double>(std::max(speed, 0)) + 2 * b + 2.0 * (bounce_speed / 2) + 2.0 * (bounce_speed / 3));
}

FxUnitExtras CollisionEffect::UnitExtras(Form, std::uint32_t, std::int32_t x) const
{
    // Twips become pixels, the unit of _x: 1240 gives 62.
    return {.variables = {{L"bncdst", x / 20}}, .x = 0};
}

FxTable CollisionEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const std::int64_t p = P();
    const std::int64_t m = M();
    // The flight in, then three bounces, each half the height of the one before.
    struct Hop {
        std::int64_t frames;
        std::int32_t top;
    };
    // Heights are in twips and negative is up, so the tops lie 40, 20 and 10 pixels above the
    // line.
    const Hop hops[] = {{p, -800}, {p / 2, -400}, {p / 3, -200}};
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.x = -StageWidth(), .alpha = 0.0},
        .steps = {{.frames = f, .easing = -80, .flags = kMove | kAlpha, .to = {}, .tween_kind = 0}},
    };
    // Each hop slows on the way up and speeds up on the way down, taking the same frames for both.
    for (const Hop& hop : hops) {
        letter.steps.push_back(
            {.frames = hop.frames, .easing = 80, .flags = kMove, .to = {.y = hop.top}, .tween_kind = 0});
        letter.steps.push_back({.frames = hop.frames, .easing = -80, .flags = kMove, .to = {}, .tween_kind = 0});
    }
    // From the flight's last frame on, one sideways step a frame. Without
    // frames for the bounces the whole move is one step at that frame.
    const std::int64_t steps = std::max<std::int64_t>(m, 1);
    const std::wstring divide = L"bncstp = bncdst/" + std::to_wstring(steps) + L";";
    const std::vector<std::wstring> move = {L"xpos = getProperty(this,_x) + bncstp;", L"setProperty(this,_x,xpos);"};
    FxTrack sideways{.depth = 2, .layer_name = L"Actions", .start_frame = f, .fla_hold = false};
    for (std::int64_t i = 0; i < steps; ++i) {
        // The count is captured by value because the action goes out with the returned table and
        // outlives this call.
        FxActions actions = i == 0 ? FxActions([steps] { return FirstStep(steps); }) : FxActions(NextStep);
        std::vector<std::wstring> script = move;
        if (i == 0)
            script.insert(script.begin(), divide);
        // The last step is the track's end, so the layer ends with it.
        if (i + 1 < steps)
            sideways.steps.push_back({.kind = FxStep::Kind::kHold, .frames = 1, .actions = actions, .script = script});
        else
            sideways.end = {.actions = actions, .script = script};
    }
    (void)form;
    return {.tracks = {letter, sideways}};
}
