#include "effects/graphic_a/dot_trail_effect.h"

using namespace fxtable;

namespace {

// Each dot's burst point and swing point, in font sizes (y grows downwards).
struct TrailDot {
    int burst_x, burst_y;
    int swing_x, swing_y;
};
constexpr TrailDot kDots[] = {
    {0, -1, 1, 0},
    {0, 1, -1, 0},
    {-1, 0, 0, -1},
    {1, 0, 0, 1},
};

} // namespace

DotTrailEffect::DotTrailEffect()
{
    SetName(L"Dot Trail", true);
    InitDefaults();
}

const FxParamTable* DotTrailEffect::Params() const { return fxdots::Params<DotTrailEffect>("fade_speed", 800, 100); }

std::vector<FxSymbol> DotTrailEffect::Symbols()
{
    return {
        fxdisc::Symbol(*this, &dot_id, L"DotTrail_Dot%u",
            [this](Form form) { return fxdots::Dot(form, Em(), 2 * Em(), dot_color); }),
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id, .fla_name = L"DotTrail_FX%u", .table = [this](Form form) { return Tracks(form); }},
    };
}

FxTable DotTrailEffect::Tracks(Form form) const
{
    const std::int64_t p = F();
    const std::int32_t s = Em();
    const bool swf = form == Form::kSwf;
    // The letter fades in during the second phase; the movie's Stop waits
    // for the third, ahead of the dots' removals.
    FxTrack letter = FadingLetterTrack(letter_clip_id,
        {{.kind = FxStep::Kind::kHold, .frames = p}, {.frames = p, .flags = kAlpha, .to = {}, .tween_kind = 0}});
    if (swf) {
        letter.steps.push_back({.kind = FxStep::Kind::kHold, .frames = p});
        letter.end.stop = true;
    }
    FxTable table{.tracks = {letter}, .stop = FxTable::Stop::kNone, .end_frame = 3 * p};
    for (std::size_t i = 0; i < std::size(kDots); ++i) {
        const TrailDot& d = kDots[i];
        const FxState burst{.x = d.burst_x * s, .y = d.burst_y * s, .scale_x = 0.2, .scale_y = 0.2};
        const FxState swing{.x = d.swing_x * s, .y = d.swing_y * s, .scale_x = 0.2, .scale_y = 0.2, .alpha = 0.0};
        FxTrack dot{
            .depth = static_cast<std::uint16_t>(i + 2),
            .character = dot_id,
            .layer_name = L"Dot" + std::to_wstring(i + 1),
            .steps = {{.frames = p, .flags = kMove | kScale, .to = burst},
                {.frames = p - 1, .flags = kMove | kScale | kAlpha, .to = swing, .tween_kind = 0}},
            // Every dot is gone by the Stop, even when the phases have no frames.
            .remove_frame = swf ? 3 * p : -1,
            .rest_rule = false,
            .fla_hold = false,
        };
        if (i == 0) {
            // The first dot glides in from the lower right, fading in.
            dot.start = {.x = s, .y = s, .alpha = 0.0};
            dot.steps.insert(
                dot.steps.begin(), FxStep{.frames = p, .flags = kMove | kAlpha, .to = {}, .tween_kind = 0});
            if (!swf) {
                dot.steps.push_back({.kind = FxStep::Kind::kHold, .frames = 1});
                dot.steps.push_back({.kind = FxStep::Kind::kGap, .frames = 1, .stop = true});
            }
        } else {
            // The others appear on it, full size and opaque, as it arrives.
            dot.start_frame = p;
            dot.place_matrix = FxMatrix::kNone;
            dot.place_colour = FxColour::kNone;
        }
        table.tracks.push_back(dot);
    }
    return table;
}
