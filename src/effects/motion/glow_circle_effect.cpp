/*
 * Builds two nested clips, one moved by frame actions and one by ordinary tweens. The inner
 * animation clip holds the letter and the glow, whose shrinking and fading are laid out on its
 * timeline. The outer effect clip holds the animation clip and moves it by actions: the first
 * frame draws random values and works out the steps, and a two-frame loop then applies them until
 * the duration is spent. The actions exist twice, as assembled bytecode and as script text, and
 * both must behave alike.
 */
#include "effects/motion/glow_circle_effect.h"

#include <algorithm>
#include <string>

#include "animation/fx_action_list.h"
#include "swf/do_action_tag.h"

using namespace fxtable;

namespace {

// The five properties that place "ltr", each from its variable.
constexpr const wchar_t* kSetFromVariables = LR"(
    Push(@"ltr", 0.0f, @"xpos") GetVariable SetProperty
    Push(@"ltr", 1.0f, @"ypos") GetVariable SetProperty
    Push(@"ltr", 6.0f, @"alpha") GetVariable SetProperty
    Push(@"ltr", 2.0f, @"scale") GetVariable SetProperty
    Push(@"ltr", 3.0f, @"scale") GetVariable SetProperty
)";

// The first frame draws the start at random and the step that brings each
// value home in `duration` steps.
std::unique_ptr<DoActionTag> StartActions(std::int64_t duration)
{
    FxActionList list;
    // Both clips name their content "ltr", so the first line hands the letter from the animation
    // clip down to the letter clip inside it. RandomNumber yields 0 up to one less than its
    // argument: x and y start between -100 and 99, alpha between 10 and 99, scale between 10 and
    // 209.
    list.Assemble(LR"(
        Push(@"ltr/ltr:dummyletter", @"ltr:dummyletter") GetVariable SetVariable
        Push(@"xpos", 200) RandomNumber Push(100) Subtract SetVariable
        Push(@"ypos", 200) RandomNumber Push(100) Subtract SetVariable
        Push(@"alpha", 90) RandomNumber Push(10) Add2 SetVariable
        Push(@"scale", 200) RandomNumber Push(10) Add2 SetVariable
    )");
    list.Assemble(L"Push(@\"duration\", " + std::to_wstring(duration) + L") SetVariable");
    // These lines read the variables set above, so they must come after them. With xpos 60 and a
    // duration of 6, xstep is (0 - 60) / 6 = -10; alpha and scale head for 100 instead of 0.
    list.Assemble(LR"(
        Push(@"xstep", 0.0, @"xpos") GetVariable Subtract Push(@"duration") GetVariable Divide SetVariable
        Push(@"ystep", 0.0, @"ypos") GetVariable Subtract Push(@"duration") GetVariable Divide SetVariable
        Push(@"alphastep", 100, @"alpha") GetVariable Subtract Push(@"duration") GetVariable Divide SetVariable
        Push(@"scalestep", 100, @"scale") GetVariable Subtract Push(@"duration") GetVariable Divide SetVariable
    )");
    // Shows the drawn values in the first frame already, before any step is taken. The property
    // numbers 0, 1, 6, 2 and 3 are _x, _y, _alpha, _xscale and _yscale.
    list.Assemble(kSetFromVariables);
    return list.Finish();
}

// One step a pass; when the steps are spent, "ltr" rests at home and the
// clip stops. The division by a duration of 0 in the first frame only ever
// feeds this else branch.
std::unique_ptr<DoActionTag> StepActions()
{
    FxActionList list;
    // The count goes down before it is tested, so a duration of 6 gives five moving passes and a
    // sixth that finds 0 and branches to rest. An xpos of 60 has then come down to 10, and rest
    // sets exactly 0, which also keeps rounding errors out of the final place. A duration of 0
    // becomes -1 and rests on the first pass.
    list.Assemble(LR"(
        Push(@"xpos", @"xpos") GetVariable Push(@"xstep") GetVariable Add2 SetVariable
        Push(@"ypos", @"ypos") GetVariable Push(@"ystep") GetVariable Add2 SetVariable
        Push(@"scale", @"scale") GetVariable Push(@"scalestep") GetVariable Add2 SetVariable
        Push(@"alpha", @"alpha") GetVariable Push(@"alphastep") GetVariable Add2 SetVariable
        Push(@"duration", @"duration") GetVariable Decrement SetVariable
        Push(0.0, @"duration") GetVariable Less2 NOT If rest
    )");
    list.Assemble(kSetFromVariables);
    list.Assemble(LR"(
        Jump done
    rest:
        Push(@"ltr", 0.0f, 0.0) SetProperty
        Push(@"ltr", 1.0f, 0.0) SetProperty
        Push(@"ltr", 6.0f, 100) SetProperty
        Push(@"ltr", 2.0f, 100) SetProperty
        Push(@"ltr", 3.0f, 100) SetProperty
        Stop
    done:
    )");
    return list.Finish();
}

std::vector<std::wstring> StartScript(std::int64_t duration)
{
    // The script form of StartActions, with the same ranges and the same order; change the two
    // together.
    return {
        L"ltr.ltr.dummyletter = ltr.dummyletter;",
        L"xpos = random(200) - 100;",
        L"ypos = random(200) - 100;",
        L"alpha = random(90) + 10;",
        L"scale = random(200) + 10;",
        L"duration=" + std::to_wstring(duration) + L";",
        L"xstep = -xpos / duration;",
        L"ystep = -ypos / duration;",
        L"alphastep = (100-alpha) / duration;",
        L"scalestep = (100-scale) / duration;",
        L"setProperty(\"ltr\", _x, xpos);",
        L"setProperty(\"ltr\", _y, ypos);",
        L"setProperty(\"ltr\", _alpha, alpha);",
        L"setProperty(\"ltr\", _xscale, scale);",
        L"setProperty(\"ltr\", _yscale, scale);",
    };
}

// The script form of StepActions. Its test is the positive one, duration > 0, where the bytecode
// negates it to jump to rest.
const std::vector<std::wstring> kStepScript = {
    L"xpos += xstep;",
    L"ypos += ystep;",
    L"scale += scalestep;",
    L"alpha += alphastep;",
    L"duration--;",
    L"if (duration > 0) {",
    L"\tsetProperty(\"ltr\", _x, xpos);",
    L"\tsetProperty(\"ltr\", _y, ypos);",
    L"\tsetProperty(\"ltr\", _alpha, alpha);",
    L"\tsetProperty(\"ltr\", _xscale, scale);",
    L"\tsetProperty(\"ltr\", _yscale, scale);",
    L"}",
    L"else {",
    L"\tsetProperty(\"ltr\", _x, 0);",
    L"\tsetProperty(\"ltr\", _y, 0);",
    L"\tsetProperty(\"ltr\", _alpha, 100);",
    L"\tsetProperty(\"ltr\", _xscale, 100);",
    L"\tsetProperty(\"ltr\", _yscale, 100);",
    L"\tstop();",
    L"}",
};

} // namespace

GlowCircleEffect::GlowCircleEffect()
{
    SetName(L"Glow Circle", true);
    InitDefaults();
}

const FxParamTable* GlowCircleEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(1000),
        FxColorRow("glow_color", FxField<&GlowCircleEffect::glow_color>(), 0xFFFFFFFF),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::vector<FxSymbol> GlowCircleEffect::Symbols()
{
    // Each clip comes after the symbols it places: the animation clip uses the letter and the
    // glow, and the effect clip uses the animation clip. The entries hold pointers to this
    // effect's ids and callbacks that capture it, so the effect must outlive them.
    return {
        FxSymbol::StyleLetter(&letter_clip_id),
        fxdisc::Symbol(*this, &glow_id, L"GlowCircle_Glow%u", [this](Form form) { return Glow(form); }),
        {.id = &anim_id,
            .fla_name = L"GlowCircle_Anim%u",
            .table = [this](Form form) { return AnimationTracks(form); }},
        {.id = &effect_clip_id, .fla_name = L"GlowCircle_FX%u", .table = [this](Form form) { return Tracks(form); }},
    };
}

FxRadialDisc GlowCircleEffect::Glow(Form form) const
{
    // The document draws the disc at twice the radius with the same
    // gradient, whose clear outer end fills the larger circle.
    const auto radius = static_cast<std::int32_t>(T(PointSize() * (form == Form::kSwf ? 20 : 40) * 1.5));
    const FxRgb white{255, 255, 255};
    // At 24 points the clip's radius is 24 * 20 * 1.5 = 720 and the document's 1440, yet
    // gradient_size is 1440 in both. The stops make a ring: clear up to ratio 50, strongest at 200
    // and clear again at 255.
    return {.radius = radius,
        .gradient_size = form == Form::kSwf ? 2 * radius : radius,
        .stops = {{.ratio = 50, .colour = white, .alpha = 0}, {.ratio = 200, .colour = FxRgb::Of(glow_color)},
            {.ratio = 255, .colour = white, .alpha = 0}}};
}

FxTable GlowCircleEffect::AnimationTracks(Form) const
{
    const std::int64_t n = F();
    // An odd count gives its extra frame to the second half: n = 15 splits into h = 7 and r = 8.
    // The glow then holds 6 frames after the one it is placed in, shrinks over 7 and is removed in
    // frame 14, counted from 0.
    const std::int64_t h = n >> 1;
    const std::int64_t r = n - h;
    const FxTrack letter{.depth = 1,
        .character = letter_clip_id,
        .name = L"ltr",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone};
    // The glow stands for the first half, then shrinks and fades; it goes
    // in the last frame, with the Stop.
    const FxTrack glow{
        .depth = 2,
        .character = glow_id,
        .steps = {{.kind = FxStep::Kind::kHold, .frames = h - 1},
            {.frames = r - 1, .flags = kScale | kAlpha, .to = {.scale_x = 0.1, .scale_y = 0.1, .alpha = 0.0}}},
        .remove_frame = std::max<std::int64_t>(n - 1, 0),
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
        .rest_rule = false,
        .fla_colour = FxFlaColour::kPlain,
    };
    return {.tracks = {letter, glow}};
}

FxTable GlowCircleEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    // The number of steps the letter takes home, the same half that AnimationTracks uses for the
    // glow. The lambda below copies it, since it runs after this local may be gone.
    const std::int64_t h = n >> 1;
    // The name must stay "ltr", as the actions address the clip by it. It is placed without a
    // matrix or colour because StartActions sets its position, size and alpha.
    const FxTrack anim{.depth = 1,
        .character = anim_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone};
    // Frame 1 takes one step each time frame 2 sends the clip back to it.
    const FxTrack actions{
        .steps = {{.kind = FxStep::Kind::kHold,
                      .frames = 1,
                      .actions = [h] { return StartActions(h); },
                      .script = StartScript(h)},
            {.kind = FxStep::Kind::kHold, .frames = 1, .actions = StepActions, .script = kStepScript}},
        .end = {.actions = [] { return FxActionList().Assemble(L"PreviousFrame Play").Finish(); },
            .script = {L"prevFrame();", L"play();"}},
        .fla_hold = false,
    };
    // The Stop never comes before the first step, which sets the rest
    // state when the steps are already spent.
    const FxTrack stop{.start_frame = std::max<std::int64_t>(n - 1, 1), .end = {.stop = true}, .fla_hold = false};
    // The stop track brings the timeline's Stop, so the table asks for none of its own.
    return {.tracks = {anim, actions, stop}, .stop = FxTable::Stop::kNone};
}
