#include "effects/cyber_wave/cyber_boxes_effects.h"

#include <array>
#include <cwchar>

#include "animation/fx_action_list.h"
#include "animation/fx_limits.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "swf/actions.h"
#include "swf/do_action_tag.h"

using namespace fxtable;
using Kind = FxStep::Kind;

namespace {

struct MemberRow {
    const wchar_t* name;
    std::uint32_t distance; // pixels, by default
    const wchar_t* box_clip; // the document's name of the box clip
};

constexpr MemberRow kMembers[] = {
    {L"Cyber Boxes", 300, L"CyberBoxes_BoxAnim%u"},
    {L"Cyber Columns", 200, L"CyberColumns_BoxAnim%u"},
};

} // namespace

CyberBoxesBase::CyberBoxesBase(Member member)
    : member_(member)
{
    SetName(kMembers[member_].name, true);
    InitDefaults();
}

const FxParamTable* CyberBoxesBase::Params() const
{
    // A distance read from a file is held where its twips stay far inside
    // 32 bits.
    static const auto rows = [](double distance) {
        return std::array<FxParamRow, 2>{SpeedRow(800),
            FxParamRow{.attribute = "distance",
                .field = FxField<&CyberBoxesBase::distance>(),
                .default_value = distance,
                .min_value = 0,
                .max_value = 100000,
                .label = L"Travel Distance:",
                .label_width = 90,
                .field_width = 50,
                .key_filter = 4}};
    };
    static const std::array<FxParamRow, 2> boxes = rows(kMembers[kBoxes].distance);
    static const std::array<FxParamRow, 2> columns = rows(kMembers[kColumns].distance);
    static const FxParamTable tables[] = {
        {.rows = boxes, .default_apply_delay = 200, .default_apply = kLetter},
        {.rows = columns, .default_apply_delay = 200, .default_apply = kLetter},
    };
    return &tables[member_];
}

std::uint32_t CyberBoxesBase::UnitFrames() const
{
    return fxlimits::Add(fxlimits::Mul(7, static_cast<std::uint32_t>(N())), 1);
}

std::uint32_t CyberBoxesBase::UnitMs() const
{
    return fxlimits::Add(fxlimits::Mul(7, fxlimits::NonNegative(speed) / 3), 1);
}

void CyberBoxesBase::ForgetPictures() { square_shape_id = square_id = box_clip_id = 0; }

std::vector<FxSymbol> CyberBoxesBase::FormSymbols(Form form)
{
    std::vector<FxSymbol> symbols{FxSymbol::StyleLetter(&letter_clip_id)};
    // The square is 1150 twips high: scaled to the font's size in twips.
    // The document scales it where the box clip places it.
    const double s = FontScale(57.5);
    if (AddScaledShape(symbols, form, 1006, s, &square_shape_id, &square_id, L"CyberBoxes_Square%u", nullptr))
        symbols.push_back(BoxClip(form, kMembers[member_].box_clip));
    symbols.push_back(EffectClip());
    return symbols;
}

FxTrack CyberBoxesBase::Run(Form form, std::int32_t side, std::int64_t start) const
{
    const bool swf = form == Form::kSwf;
    const std::int64_t n = N();
    const std::int32_t d = static_cast<std::int32_t>(20 * distance);
    const std::int32_t t = d / 3;
    // The box from the left flickers a little brighter.
    const double bright = side > 0 ? 0.8 : 0.9;
    // The movie places the square's scaled clip; the document places the
    // square itself, scaled.
    const double s = swf ? 1.0 : FontScale(57.5);
    const auto at
        = [s](std::int32_t x, double alpha) { return FxState{.x = x, .scale_x = s, .scale_y = s, .alpha = alpha}; };
    FxTrack run{
        .depth = 1,
        .character = swf ? square_id : square_shape_id,
        .start_frame = start,
        .start = at(side * d, 0.1),
        .steps = {
            {.frames = n, .flags = kMove | kAlpha, .to = at(side * (d - t), 1.0), .tween_kind = 0},
            {.frames = n, .flags = kMove | kAlpha, .to = at(side * (d - 2 * t), 0.3), .tween_kind = 0},
            {.frames = n, .flags = kMove | kAlpha, .to = at(0, 0.0), .tween_kind = 0},
            {.frames = n, .flags = kAlpha, .to = at(0, bright), .tween_kind = 0},
            {.frames = n, .flags = kAlpha, .to = at(0, 0.2), .tween_kind = 0},
            {.frames = n, .flags = kAlpha, .to = at(0, bright), .tween_kind = 0},
            {.frames = n, .flags = kAlpha, .to = at(0, 0.2), .tween_kind = 0},
        },
        // A box too quick to travel is simply taken away again.
        .rest_rule = false,
        .fla_colour = FxFlaColour::kPlain,
    };
    if (swf) {
        run.remove_frame = start + 7 * n + 1;
        return run;
    }
    // The document's run ends on a keyframe of its last state, then one
    // without the box that stops.
    run.steps.push_back({.kind = Kind::kHold, .frames = 1});
    run.steps.push_back({.kind = Kind::kGap, .frames = 1, .stop = true});
    return run;
}

FxTable CyberBoxesBase::BoxTable() const
{
    const std::int64_t n = N();
    const std::int64_t length = 7 * n + 2;
    FxTrack right = Run(Form::kSwf, 1, 0);
    // random(100) > 50 runs the box from the left.
    right.actions_before_placement = true;
    right.steps.front().actions = [length] {
        FxActionList actions;
        actions.Assemble(L"Push(50, 100) RandomNumber Less2 NOT If right")
            .Do<ActionGotoFrame>(static_cast<std::uint16_t>(length))
            .Assemble(L"Play right:");
        return actions.Finish();
    };
    // Each run stops where it takes its box away.
    const FxTrack stops{
        .start_frame = length - 1,
        .steps = {{.kind = Kind::kHold, .frames = length, .stop = true}},
        .end = {.stop = true},
    };
    return {.tracks = {right, Run(Form::kSwf, -1, length), stops}, .stop = FxTable::Stop::kNone};
}

FxSymbol CyberBoxesBase::BoxClip(Form form, const wchar_t* fla_name)
{
    if (form == Form::kSwf)
        return TableSymbol(&box_clip_id, fla_name, [this](Form) { return BoxTable(); });
    // The document holds both runs on one layer, one after the other, and
    // the random choice as a script on a second.
    return {.kind = FxSymbol::Kind::kOwn,
        .id = &box_clip_id,
        .fla_name = fla_name,
        .own_fla = [this](FlaDocument* document, const std::wstring& name) -> std::uint16_t {
            FlaSymbol* symbol = document->AddSymbol();
            symbol->SetName(name);
            FlaLayer* runs = symbol->timeline->AddLayer();
            for (std::int32_t side : {1, -1})
                if (!FxTable{.tracks = {Run(Form::kFla, side, 0)}}.AppendFla(*runs)) {
                    FailBuild(L"An effect symbol lasts more than 65535 frames.");
                    return 0;
                }
            wchar_t jump[48];
            std::swprintf(jump, 48, L"\tgotoAndPlay(%lld);", static_cast<long long>(7 * N() + 3));
            FlaKeyframe* choice = symbol->timeline->AddLayer()->AddKeyframe();
            choice->UseScriptText();
            for (const wchar_t* line : {L"if (random(100) > 50){", static_cast<const wchar_t*>(jump), L"}"})
                choice->AppendScript(line);
            return symbol->Id();
        }};
}

FxTable CyberBoxesBase::Tracks(Form) const
{
    const std::int64_t n = N();
    // The letter stays unseen while the box travels, then flickers in.
    FxTrack letter = FadingLetterTrack(letter_clip_id,
        {{.kind = Kind::kHold, .frames = 3 * n + 1},
            {.frames = n, .flags = kAlpha, .to = {.alpha = 0.2}, .tween_kind = 0},
            {.frames = n, .flags = kAlpha, .to = {.alpha = 0.1}, .tween_kind = 0},
            {.frames = n, .flags = kAlpha, .to = {.alpha = 0.2}, .tween_kind = 0},
            {.frames = n, .flags = kAlpha, .to = {}, .tween_kind = 0}});
    letter.fla_colour = FxFlaColour::kPlain;
    FxTable clip{.tracks = {letter}};
    if (box_clip_id == 0)
        return clip;
    clip.tracks.push_back({
        .depth = 2,
        .character = box_clip_id,
        .remove_frame = 7 * n + 1,
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
        .fla_hold = false,
        .fla_ends_at_removal = true,
    });
    return clip;
}
