#include "effects/motion/unravel_effect.h"

#include <algorithm>

#include "animation/fx_letter.h"

using namespace fxtable;
using Kind = FxStep::Kind;

UnravelEffect::UnravelEffect()
{
    SetName(L"Unravel", true);
    InitDefaults();
}

// Word by word unless the user says otherwise.
const FxParamTable* UnravelEffect::Params() const
{
    static const FxParamRow rows[] = {SpeedRow(1000, 0)};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kWord};
    return &table;
}

bool UnravelEffect::DefineFlaSymbols(text_item*, FlaDocument* document)
{
    return fxsymbols::DefineFla(*this,
        {FxSymbol::StyleLetter(&letter_clip_id),
            {.id = &anim_clip_id, .fla_name = L"Unravel_AnimFX%u", .table = [this](Form) { return InnerTracks(); }},
            {.id = &effect_clip_id,
                .fla_name = std::wstring(SymbolPrefix()) + L"%u",
                .table = [this](Form form) { return Tracks(form); }}},
        document);
}

// The letter waits upside down a stage width to the left until it is told
// to play; then it turns upright over the last 0.7 of the way home.
FxTable UnravelEffect::InnerTracks() const
{
    const std::int64_t u = F();
    const std::int64_t swing = u - T(0.3 * static_cast<double>(u));
    const std::int32_t w = StageWidth();
    const FxState far{.x = -w, .angle0 = 179, .angle1 = 179};
    const FxState from{.x = static_cast<std::int32_t>(T(-w + 0.3 * w)), .angle0 = 179, .angle1 = 179};
    const FxTrack letter{.character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = far,
        .steps = {{.kind = Kind::kHold, .frames = 1, .stop = true},
            {.frames = swing, .easing = 100, .to = {}, .from = from, .tween_kind = 4}},
        .end = {.stop = true}};
    return {.tracks = {letter}, .stop = FxTable::Stop::kNone};
}

std::vector<std::wstring> UnravelEffect::CarryScript() const
{
    // In pixels, as getProperty gives them: the way to the swing's start,
    // gone in equal steps over the first 0.3 of the speed.
    const std::int64_t w = StageWidth();
    const std::int64_t way = T(0.3 * static_cast<double>(w) / 20);
    const std::int64_t passes = T(0.3 * static_cast<double>(F()));
    const std::int64_t step = passes > 0 ? way / passes : 0;
    if (step <= 0)
        return {L"ltr.play();", L"stop();"};
    return {L"x = getProperty(\"ltr\", _x);", L"x += " + std::to_wstring(step) + L";", L"setProperty(\"ltr\", _x, x);",
        L"if (x >= " + std::to_wstring(way) + L") {", L"\tsetProperty(\"ltr\", _x, 0);", L"\tltr.play();", L"\tstop();",
        L"}"};
}

FxTable UnravelEffect::Tracks(Form form) const
{
    const std::int64_t u = F();
    if (form == Form::kSwf) {
        const FxTrack letter{.character = letter_clip_id,
            .name = L"ltr",
            .start = {.x = -StageWidth(), .alpha = 0.0},
            .steps = {{.frames = u, .easing = 80, .flags = kMove | kAlpha, .to = {}}}};
        return {.tracks = {letter}};
    }
    // The inner clip stands at the origin (its letter a stage width to the
    // left) while the scripts loop over frames 1 and 2; it lasts at least
    // those three frames.
    const FxTrack inner{.character = anim_clip_id, .name = L"ltr", .layer_name = L"Letter"};
    const FxTrack scripts{.depth = 2,
        .steps = {{.kind = Kind::kHold, .frames = 1, .script = {fxletter::CopyLetterLine(L"ltr.ltr", L"ltr")}},
            {.kind = Kind::kHold, .frames = 1, .script = CarryScript()}},
        .end = {.script = {L"prevFrame();", L"play();"}},
        .fla_hold = false};
    return {.tracks = {inner, scripts}, .stop = FxTable::Stop::kNone, .end_frame = std::max<std::int64_t>(u, 3) - 1};
}
