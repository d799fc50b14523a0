#include "effects/graphic_a/dot_poof_effect.h"

using namespace fxtable;

namespace {

// Each dot's start, its quarter-turn point and where its poof ends, in
// font sizes (y grows downwards).
struct PoofDot {
    int start_x, start_y;
    int turn_x, turn_y;
    int end_x, end_y;
};
constexpr PoofDot kDots[] = {
    {0, -1, 1, 0, 0, 0}, {0, 1, -1, 0, 0, 0}, {1, 0, 0, 1, 0, 0},
    {-1, 0, 0, -1, 0, -1}, // drifts back up while it vanishes
};

FxState At(std::int32_t x, std::int32_t y, double scale, double alpha = 1.0)
{
    return {.x = x, .y = y, .scale_x = scale, .scale_y = scale, .alpha = alpha};
}

} // namespace

DotPoofEffect::DotPoofEffect()
{
    SetName(L"Dot Poof", true);
    InitDefaults();
}

const FxParamTable* DotPoofEffect::Params() const { return fxdots::Params<DotPoofEffect>("fade_speed", 800, 100); }

std::vector<FxSymbol> DotPoofEffect::Symbols()
{
    return {
        fxdisc::Symbol(*this, &dot_id, L"DotPoof_Dot%u",
            [this](Form form) { return fxdots::Dot(form, Em(), 2 * Em(), dot_color); }),
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id, .fla_name = L"DotPoof_FX%u", .table = [this](Form form) { return Tracks(form); }},
    };
}

FxTable DotPoofEffect::Tracks(Form form) const
{
    const std::int64_t p = F();
    const std::int32_t s = Em();
    const bool swf = form == Form::kSwf;
    // The letter stays clear for four phases and fades in during the fifth.
    FxTrack letter = FadingLetterTrack(letter_clip_id,
        {{.kind = FxStep::Kind::kHold, .frames = 4 * p}, {.frames = p, .flags = kAlpha, .to = {}, .tween_kind = 0}});
    letter.end = {.stop = swf};
    FxTable table{.tracks = {letter}, .stop = FxTable::Stop::kNone, .end_frame = 5 * p};
    // The document shows the dots' middle passes a little smaller.
    const double middle = swf ? 0.25 : 0.2;
    for (std::size_t i = 0; i < std::size(kDots); ++i) {
        const PoofDot& d = kDots[i];
        const FxState turn = At(d.turn_x * s, d.turn_y * s, 0.25);
        FxTrack dot{
            .depth = static_cast<std::uint16_t>(i + 2),
            .character = dot_id,
            .layer_name = L"Dot" + std::to_wstring(i + 1),
            .start = At(d.start_x * s, d.start_y * s, 0.25, 0.0),
            .steps = {{.frames = p, .flags = kMove | kScale | kAlpha, .to = turn, .tween_kind = 0},
                {.frames = p, .flags = kMove | kScale, .to = At(0, 0, middle), .tween_kind = 0},
                {.frames = p, .flags = kMove | kScale, .to = At(turn.x, turn.y, middle), .tween_kind = 0},
                {.frames = p, .flags = kMove | kScale, .to = At(0, 0, 0.75)},
                {.frames = p - 1, .flags = kMove | kScale | kAlpha, .to = At(d.end_x * s, d.end_y * s, 0.1, 0.0)}},
            // Every dot is gone by the Stop, even when the phases have no frames.
            .remove_frame = swf ? 5 * p : -1,
            .rest_rule = false,
            .fla_hold = false,
        };
        // The document's last dot layer carries the stop one frame after its poof.
        if (!swf && i + 1 == std::size(kDots)) {
            dot.steps.push_back({.kind = FxStep::Kind::kHold, .frames = 1});
            dot.steps.push_back({.kind = FxStep::Kind::kGap, .frames = 1, .stop = true});
        }
        table.tracks.push_back(dot);
    }
    return table;
}
