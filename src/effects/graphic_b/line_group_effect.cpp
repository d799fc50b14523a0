#include "effects/graphic_b/line_group_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

// The lines from the bottom depth up: how far to each side of the letter
// they sweep, in ems, and how they are squeezed.
struct LineRow {
    double x_by_em;
    double scale_x, scale_y;
};

constexpr LineRow kLines[] = {
    {0.75, 0.1, 4.0},
    {1.1, 0.05, 1.5},
    {1.0, 0.08, 2.0},
    {0.6, 0.1, 2.2},
};

} // namespace

LineGroupEffect::LineGroupEffect()
{
    SetName(L"Line Group", true);
    InitDefaults();
}

const FxParamTable* LineGroupEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(500),
        FxColorRow("line_color", FxField<&LineGroupEffect::line_color>(), 0xFFFFFFFF),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 250, .default_apply = kLetter};
    return &table;
}

std::uint32_t LineGroupEffect::UnitFrames() const
{
    const std::uint32_t f = F();
    return fxlimits::Add(f, fxlimits::Mul(4, f >> 1));
}

std::uint32_t LineGroupEffect::UnitMs() const
{
    const std::uint32_t ms = SpeedTimes(1);
    return fxlimits::Add(ms, fxlimits::Mul(4, ms >> 1));
}

std::vector<FxSymbol> LineGroupEffect::Symbols()
{
    // The line comes before the letter clip.
    return {
        fxdisc::Symbol(*this, &line_id, L"LineGroup_Line%u", [this](Form form) { return Line(form); }),
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id, .fla_name = L"LineGroup_FX%u", .table = [this](Form form) { return Tracks(form); }},
    };
}

FxRadialDisc LineGroupEffect::Line(Form form) const
{
    // One and a half ems; the document draws twice the radius with the
    // same gradient.
    const std::int32_t r = static_cast<std::int32_t>(T(1.5 * Em()));
    const std::int32_t r2 = static_cast<std::int32_t>(T(1.5 * 40 * PointSize()));
    return {.radius = form == Form::kSwf ? r : r2,
        .gradient_size = form == Form::kSwf ? 2 * r : r2,
        .stops = {{.ratio = 0, .colour = FxRgb::Of(line_color)}, {.ratio = 255, .alpha = 0}}};
}

FxTable LineGroupEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const std::int64_t h = f >> 1;
    const bool swf = form == Form::kSwf;
    constexpr std::uint32_t kFade = kScale | kAlpha;
    // The letter never moves. The movie's fourth phase shrinks it to a
    // tenth at full alpha; the document's fifth keyframe has always shown
    // it at 0.3 and half alpha, and sets alpha on the instance.
    FxTable table{.tracks = {{
                      .depth = 1,
                      .character = letter_clip_id,
                      .name = L"ltr",
                      .layer_name = L"Letter",
                      .start = {.scale_x = 0.1, .scale_y = 0.1, .alpha = 0.2},
                      .steps = {
                          {.frames = f, .flags = kFade, .to = {.scale_x = 0.8, .scale_y = 2.0, .alpha = 0.8}},
                          {.frames = h, .flags = kFade, .to = {.scale_x = 0.1, .scale_y = 0.1, .alpha = 0.5}},
                          {.frames = h, .easing = 100, .flags = kFade, .to = {.scale_x = 0.8, .scale_y = 2.0}},
                          {.frames = h,
                              .easing = -100,
                              .flags = kScale,
                              .to = swf ? FxState{.scale_x = 0.1, .scale_y = 0.1}
                                        : FxState{.scale_x = 0.3, .scale_y = 0.3, .alpha = 0.5}},
                          {.frames = h, .easing = 100, .flags = kScale},
                      },
                      .fla_colour = FxFlaColour::kPlain,
                  }},
        // The Stop follows the letter's tags in its frame, before the lines'.
        .stop = FxTable::Stop::kWithFirstTrack};
    // The lines sweep from one side to the other over the first phase and
    // a half, all from the clip's first frame, and go in the frame after;
    // in the document they start half a phase later and end on their last
    // keyframe.
    const std::int32_t em = Em();
    std::uint16_t depth = 2;
    for (const LineRow& row : kLines) {
        const auto x = static_cast<std::int32_t>(T(row.x_by_em * em));
        table.tracks.push_back({
            .depth = depth++,
            .character = line_id,
            .start_frame = swf ? 0 : h,
            .start = {.x = -x, .scale_x = row.scale_x, .scale_y = row.scale_y},
            .steps = {{.frames = f + h,
                .flags = kMove | kScale,
                .to = {.x = x, .scale_x = row.scale_x, .scale_y = row.scale_y},
                .tween_kind = 0}},
            .remove_frame = swf ? f + h + 1 : -1,
            .rest_rule = false,
            .fla_hold = false,
        });
    }
    return table;
}
