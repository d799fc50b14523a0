#include "effects/graphic_b/matrix_effect.h"

#include <algorithm>

#include "animation/fx_action_list.h"
#include "animation/fx_limits.h"
#include "animation/fx_padded_clip.h"
#include "swf/do_action_tag.h"
#include "ui/edit_text.h"

using namespace fxtable;
using matrixscripts::Script;

namespace {

// The characters the scripts draw, codes 33 to 94, embedded with the font
// in this order; "@" (64) is not among them.
constexpr wchar_t kCodeCharacters[] = L"!#$%^&*()_+1234567890-=`[]\\;':\",./<>?ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A script as the actions of a frame.
FxActions ActionsOf(Script script, const matrixscripts::Numbers& numbers)
{
    return [script, numbers] { return matrixscripts::Actions(script, numbers); };
}

} // namespace

MatrixEffect::MatrixEffect()
{
    uses_letter_clip = 1;
    extra_chars = kCodeCharacters;
    SetName(L"Matrix", true);
    InitDefaults();
}

const FxParamTable* MatrixEffect::Params() const
{
    // Saved colour, length, columns, passes, switch; the panel shows the
    // columns and the length, the colour and the passes, then the switch,
    // each control with an id of its own. Counts are held to a thousand, so
    // the clips' depths and loops stay bounded; a pass count below 1 would
    // stop every column before its letter came in.
    static const FxParamRow rows[] = {
        {.attribute = "code_color",
            .field = FxField<&MatrixEffect::code_color>(),
            .kind = FxParamKind::kColor,
            .default_value = 0x00FF00,
            .min_value = 0,
            .max_value = 0xFFFFFFFF,
            .label = L"Color:",
            .label_width = 35,
            .field_width = 32,
            .control_id = 6006},
        {.attribute = "max_code_length",
            .field = FxField<&MatrixEffect::max_code_length>(),
            .default_value = 15,
            .min_value = 0,
            .max_value = 1000,
            .label = L"Max Length:",
            .label_width = 70,
            .field_width = 30,
            .key_filter = kFilterDigits,
            .same_row = true,
            .control_id = 6000},
        {.attribute = "max_code_columns",
            .field = FxField<&MatrixEffect::max_code_columns>(),
            .default_value = 10,
            .min_value = 0,
            .max_value = 1000,
            .label = L"Max Columns:",
            .label_width = 80,
            .field_width = 30,
            .key_filter = kFilterDigits,
            .control_id = 6002},
        {.attribute = "delay_passes",
            .field = FxField<&MatrixEffect::delay_passes>(),
            .default_value = 3,
            .min_value = 1,
            .max_value = 1000,
            .label = L"Max Passes:",
            .label_width = 70,
            .field_width = 30,
            .key_filter = kFilterDigits,
            .same_row = true,
            .control_id = 6004},
        {.attribute = "stop_code_strings",
            .field = FxField<&MatrixEffect::stop_code_strings>(),
            .kind = FxParamKind::kBool,
            .default_value = 1,
            .min_value = 0,
            .max_value = 1,
            .label = L"Stop Code Strings",
            .label_width = 180,
            .control_id = 6008},
    };
    static const std::uint8_t panel_order[] = {2, 1, 0, 3, 4};
    static const FxParamTable table{
        .rows = rows, .panel_order = panel_order, .default_apply_delay = 100, .default_apply = kLetter};
    return &table;
}

namespace {

// The steps after which a character that starts at y and falls `em` pixels
// a step has passed `limit` (at least one: a step moves it before the test).
std::int64_t StepsPast(std::int64_t y, std::int64_t limit, std::int64_t em)
{
    return limit < y ? 1 : (limit - y) / em + 1;
}

} // namespace

std::uint32_t MatrixEffect::UnitFrames() const
{
    // From the pass past delay_passes on the column's first frame stops it
    // at once.
    if (delay_passes <= 0)
        return 0;
    // The scripts step once a frame, so the unit lasts as many frames as
    // the longest fall can take, whatever the rate. A pass starts with the
    // step that ends the one before. The highest character of the longest
    // column starts (length − 1) ems and half an em above the clip's origin
    // and falls until it has passed two stage heights; in the last pass it
    // goes once past an em above the letter's place, and the letter lands
    // on its place (one stage height down) after at most H / S steps.
    const std::int64_t s = std::max<std::int64_t>(static_cast<std::int64_t>(PointSize()), 1);
    const std::int64_t h = StageHeight() / 20;
    const std::int64_t longest = std::max<std::int64_t>(max_code_length, 1);
    const std::int64_t top = -(longest - 1) * s - s / 2;
    const std::int64_t pass = StepsPast(top, 2 * h, s);
    const std::int64_t lands = h <= 0 ? 1 : (h + s - 1) / s;
    const std::int64_t last = std::max(StepsPast(top, h - s, s), lands);
    return fxlimits::Saturate32(static_cast<std::uint64_t>(delay_passes - 1) * static_cast<std::uint64_t>(pass)
        + static_cast<std::uint64_t>(last));
}

std::uint32_t MatrixEffect::UnitMs() const { return FramesToMs(UnitFrames()); }

matrixscripts::Numbers MatrixEffect::Numbers() const
{
    const auto s = static_cast<std::int64_t>(PointSize());
    const std::int64_t t = StageHeight();
    // A size below a point counts as one, so the string's length is never
    // a division by zero.
    const std::int64_t em = 20 * std::max<std::int64_t>(s, 1);
    return {.s = s,
        .h = t / 20,
        .w = StageWidth() / 20,
        .n = (t / em) * 4,
        .d = delay_passes,
        .l = max_code_length,
        .c = max_code_columns,
        .stop_background = stop_code_strings};
}

std::vector<FxSymbol> MatrixEffect::Symbols()
{
    const std::int64_t frames = static_cast<std::int64_t>(UnitFrames()) + 1;
    return {
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &code_string_id,
            .fla_name = L"Matrix_CodeString%u",
            .table = [this](Form form) { return CodeString(form); }},
        {.id = &background_code_string_id,
            .fla_name = L"Matrix_BgCodeString%u",
            .table = [this](Form form) { return BackgroundCodeString(form); }},
        {.id = &background_id, .fla_name = L"Matrix_Bg%u", .table = [this](Form form) { return Background(form); }},
        fxsymbols::PaddedClip(
            *this, &effect_clip_id, L"Matrix_FX%u", [this](Form form) { return Tracks(form); }, {.min_frames = frames}),
    };
}

FxTable MatrixEffect::CodeString(Form) const
{
    const matrixscripts::Numbers k = Numbers();
    const FxTrack fader{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"fader",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kSolid,
        .solid_colour = code_color,
        .fla_colour = FxFlaColour::kSolid,
    };
    const FxTrack letter{
        .depth = 2,
        .character = letter_clip_id,
        .name = L"ltr",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
    };
    const FxTrack scripts{
        .steps = {{.kind = FxStep::Kind::kHold,
                      .frames = 1,
                      .actions = ActionsOf(Script::kA, k),
                      .script = matrixscripts::Text(Script::kA, k)},
            {.kind = FxStep::Kind::kHold,
                .frames = 1,
                .actions = ActionsOf(Script::kB, k),
                .script = matrixscripts::Text(Script::kB, k)}},
        .end = {.actions = ActionsOf(Script::kC, k), .script = matrixscripts::Text(Script::kC, k)},
    };
    return {.tracks = {fader, letter, scripts}, .stop = FxTable::Stop::kNone};
}

FxTable MatrixEffect::Tracks(Form form) const
{
    const std::int64_t u = UnitFrames();
    // The column's pass count starts at 0 and its templates show nothing of
    // their own: the letter clip's field starts with a letter.
    FxTrack column{
        .depth = 1,
        .character = code_string_id,
        .name = L"ltr",
        .start = {.y = -StageHeight()},
        .place_colour = FxColour::kNone,
        .clip_actions = {{.events = 1,
            .actions =
                [] {
                    return FxActionList()
                        .Push({FxPushValue::String(L"bincount"), FxPushValue::Integer(0)})
                        .Assemble(L"SetVariable")
                        .Push({FxPushValue::String(L"fader:dummyletter"), FxPushValue::String(L"")})
                        .Assemble(L"SetVariable")
                        .Push({FxPushValue::String(L"ltr:dummyletter"), FxPushValue::String(L"")})
                        .Assemble(L"SetVariable")
                        .Finish();
                }}},
        .fla_instance_script = {L"onClipEvent(load) {", L"\tbincount = 0;", L"\tfader.dummyletter = \"\";",
            L"\tltr.dummyletter = \"\";", L"}"},
    };
    FxTable clip{.stop = FxTable::Stop::kNone};
    // The clip lasts the unit's frames without a Stop; the movie's length
    // is checked against its limit with the rest of the table.
    if (form == Form::kSwf)
        column.steps.push_back({.kind = FxStep::Kind::kHold, .frames = u});
    else
        clip.end_frame = u;
    clip.tracks.push_back(std::move(column));
    return clip;
}
