#include "effects/exit/explode_effect.h"

#include <algorithm>

#include "animation/fx_action_list.h"
#include "animation/fx_limits.h"
#include "swf/actions.h"
#include "swf/do_action_tag.h"

using namespace fxtable;

namespace {

// The lines of the FLA form of BurstActions.
const wchar_t* const kBurstScript[] = {L"i = 2;", L"ran = random(360);", L"while(Number(i)<10) {",
    L"duplicateMovieClip(\"ltr\", \"isk\" add i, i);", L"set(\"isk\" add i add \".ltr.dummyletter\", ltr.dummyletter);",
    L"setProperty(\"isk\" add i, _rotation, random(ran));", L"scalefactor = 40+Number(random(60));",
    L"setProperty(\"isk\" add i, _xscale, scalefactor);", L"setProperty(\"isk\" add i, _yscale, scalefactor);",
    L"i = Number(i)+1;", L"}"};

} // namespace

ExplodeEffect::ExplodeEffect()
{
    SetName(L"Explode", true);
    InitDefaults();
}

const FxParamTable* ExplodeEffect::Params() const
{
    static const FxParamRow rows[] = {FxSpeedRow("speed", 2000, FxField<&ExplodeEffect::speed>())};
    static const FxParamTable table{
        .rows = rows, .first_control_id = 6103, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

std::uint32_t ExplodeEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t ExplodeEffect::UnitMs() const { return fxlimits::NonNegative(speed); }

std::unique_ptr<DoActionTag> ExplodeEffect::BurstActions()
{
    // The placed fragment shows the unit's letter too, not the letter clip's
    // initial text: its letter is given what the unit's placement set on the
    // fragment. Then eight times duplicateMovieClip("ltr", "isk" add i,
    // 16384 + i), the copy's letter, _rotation = random(ran) and
    // scalefactor = 40 + random(60) as _xscale and _yscale.
    return FxActionList()
        .Assemble(LR"(
    Constants("i", "ran", "ltr", "isk", "/ltr:dummyletter", "ltr:dummyletter", "scalefactor")
    Push("ltr/ltr:dummyletter", @"ltr:dummyletter") GetVariable SetVariable
    Push(@"i", 2) SetVariable
    Push(@"ran", 360) RandomNumber SetVariable
  loop:
    Push(@"i") GetVariable ToNumber Push(10) Less2 NOT If done
    Push(@"ltr", @"isk", @"i") GetVariable StringAdd Push(16384, @"i") GetVariable Add2 CloneSprite
    Push(@"isk", @"i") GetVariable StringAdd Push(@"/ltr:dummyletter") StringAdd
    Push(@"ltr:dummyletter") GetVariable SetVariable
    Push(@"isk", @"i") GetVariable StringAdd Push(10.0f, @"ran") GetVariable RandomNumber SetProperty
    Push(@"scalefactor", 40, 60) RandomNumber ToNumber Add2 SetVariable
    Push(@"isk", @"i") GetVariable StringAdd Push(2.0f, @"scalefactor") GetVariable SetProperty
    Push(@"isk", @"i") GetVariable StringAdd Push(3.0f, @"scalefactor") GetVariable SetProperty
    Push(@"i", @"i") GetVariable ToNumber Push(1) Add2 SetVariable
    Jump loop
  done:)")
        .Finish();
}

std::vector<FxSymbol> ExplodeEffect::Symbols()
{
    return {
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &fragment_clip_id,
            .fla_name = L"Explode_Tween%u",
            .table = [this](FxForm form) { return Fragment(form); }},
        {.id = &effect_clip_id, .fla_name = L"Explode_Anim%u", .table = [this](FxForm form) { return Burst(form); }},
    };
}

FxTable ExplodeEffect::Fragment(FxForm form) const
{
    FxTrack letter = Bare(letter_clip_id);
    if (form == FxForm::kFla) {
        // Half a turn at 0.4, out at (2000, 2000), transparent.
        letter.steps = {{.frames = UnitFrames(),
            .to = {.x = 2000, .y = 2000, .scale_x = 0.4, .scale_y = 0.4, .angle0 = 180, .angle1 = 180, .alpha = 0.0},
            .tween_kind = 6}};
        return {.tracks = {letter}, .stop = FxTable::Stop::kNone};
    }
    // Each frame the fragment goes further along its diagonal, turns,
    // shrinks and fades by equal steps. Without frames it only shows the
    // letter: the unit's clip is taken away in the frame it comes.
    const std::int64_t n = UnitFrames();
    double scale = 1.0, alpha = 1.0;
    for (std::int64_t f = 1; f <= n; ++f) {
        scale += -0.6 / n;
        alpha = std::max(0.0, alpha - 1.0 / n);
        const auto along = static_cast<std::int32_t>(f * static_cast<std::int32_t>(2000.0 / n));
        const double turn = static_cast<double>(f * (180 / n));
        letter.steps.push_back({.kind = FxStep::Kind::kJump,
            .to = {.x = along,
                .y = along,
                .scale_x = scale,
                .scale_y = scale,
                .angle0 = turn,
                .angle1 = turn,
                .alpha = alpha},
            .matrix = FxMatrix::kScaleRotate,
            .colour = FxColour::kAlpha});
    }
    return {.tracks = {letter}, .stop = FxTable::Stop::kNone};
}

FxTable ExplodeEffect::Burst(FxForm form) const
{
    FxTrack piece = Bare(fragment_clip_id);
    piece.end = {.actions = &BurstActions, .script = {std::begin(kBurstScript), std::end(kBurstScript)}};
    piece.actions_before_placement = true;
    // The placed fragment hands the unit's letter on to its own letter
    // clip: in the movie the burst program does it first thing.
    if (form == FxForm::kFla) {
        piece.letter = FxTrack::Letter::kCopy;
        piece.letter_path = L"ltr.ltr";
    }
    return {.tracks = {piece}, .stop = FxTable::Stop::kNone};
}
