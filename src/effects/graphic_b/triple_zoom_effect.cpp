#include "effects/graphic_b/triple_zoom_effect.h"

#include <algorithm>
#include <cmath>

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

// The three copies of a line, bottom to top: each grows from a tenth of
// its size, turning to its angle; the two lower ones stay faint. In the
// document the lowest one drifts by plain tweens, the other by tweens of
// kind 6.
struct Copy {
    double angle;
    double start_alpha;
    double grown_alpha;
    std::uint8_t drift_kind;
};
constexpr Copy kCopyA{-15, 0.1, 0.3, 0};
constexpr Copy kCopyB{-10, 0.1, 0.3, 6};
constexpr Copy kCopyC{-5, 0.2, 1.0, 6};
constexpr double kStartScale = 0.1;

// Where the lower copies stand, in twips: each value is truncated before
// the next is worked out from it, the x values counted from the line's x.
struct Drift {
    std::int32_t ya0, ya2, ya3, ya4, ya5, yb4, yb5;
    std::int32_t xa2, xa3, xa4, xa5, xb0, xb2, xb3, xb4, xb5;
};

std::int32_t Step(std::int32_t from, double by) { return static_cast<std::int32_t>(std::trunc(from + by)); }

Drift DriftOf(std::int32_t size, std::int32_t half, std::int32_t line_x)
{
    const double s = size;
    Drift d{};
    d.ya0 = Step(half, 0.1 * s);
    d.ya2 = Step(d.ya0, -0.2 * s);
    d.ya3 = Step(d.ya2, 0.12 * s);
    d.ya4 = Step(d.ya3, 0.1 * s);
    d.ya5 = Step(d.ya4, 0.1 * s);
    d.yb4 = Step(d.ya0, -0.1 * s);
    d.yb5 = Step(d.yb4, -0.1 * s);
    d.xa2 = Step(line_x, 0.2 * s);
    d.xa3 = Step(d.xa2, -0.2 * s);
    d.xa4 = Step(d.xa3, 0.02 * s);
    d.xa5 = Step(d.xa4, 0.02 * s);
    d.xb0 = Step(line_x, -0.1 * s);
    d.xb2 = Step(d.xb0, 0.1 * s);
    d.xb3 = Step(d.xb2, -0.2 * s);
    d.xb4 = Step(d.xb3, -0.04 * s);
    d.xb5 = Step(d.xb4, 0.02 * s);
    return d;
}

FxState Grown(std::int32_t x, std::int32_t y, const Copy& copy, double alpha)
{
    return {.x = x, .y = y, .angle0 = copy.angle, .angle1 = copy.angle, .alpha = alpha};
}

} // namespace

TripleZoomEffect::TripleZoomEffect()
{
    line_glyphs = LineGlyphs::kHalfEmUp;
    SetName(L"Triple Zoom", true);
    InitDefaults();
}

const FxParamTable* TripleZoomEffect::Params() const
{
    static const FxParamRow rows[] = {SpeedRow(FxField<&TripleZoomEffect::speed>(), 1000)};
    static const FxParamTable table = SpeedTable(rows, true);
    return &table;
}

std::uint32_t TripleZoomEffect::UnitFrames() const
{
    const std::uint32_t n = MsToFrames(speed);
    return fxlimits::Add(n, fxlimits::Mul(4, n >> 1));
}

std::uint32_t TripleZoomEffect::UnitMs() const
{
    const std::uint32_t ms = fxlimits::NonNegative(speed);
    return fxlimits::Add(ms, fxlimits::Mul(4, ms >> 1));
}

WholeTextEffect::ItemTable TripleZoomEffect::LinesTable(FxForm, const std::vector<Line>& lines) const
{
    const std::int64_t n = MsToFrames(speed);
    const std::int64_t m = n >> 1;
    const std::int32_t size = Em();
    const std::int32_t half = size >> 1;
    // The lower copies are gone once they have drifted; a copy that has
    // no frames to drift in goes a frame after it came.
    const std::int64_t gone = std::max<std::int64_t>(n + 4 * m, 1);
    // The top copy holds its rest in the document up to the item's end of
    // hold, where the exit effect takes the line on.
    ItemTable item{.table = {.stop = FxTable::Stop::kNone, .end_frame = in_frames}};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::int32_t x = lines[k].x;
        const Drift d = DriftOf(size, half, x);
        const std::uint64_t first_depth = 3 * static_cast<std::uint64_t>(k) + 1;
        const auto depth = [&](std::uint64_t i) { return LineDepth(first_depth + i); };
        // A lower copy: the growth, then four drift steps, the last one fading out.
        const auto lower = [&](std::uint64_t i, const Copy& copy, FxState start, const FxState(&to)[5]) {
            FxTrack track{
                .depth = depth(i),
                .character = lines[k].character,
                .start = start,
                .steps = {{.frames = n, .flags = kScale | kRotate | kAlpha, .to = to[0], .tween_kind = 6},
                    {.frames = m, .flags = kMove, .to = to[1], .tween_kind = copy.drift_kind},
                    {.frames = m, .flags = kMove, .to = to[2], .tween_kind = copy.drift_kind},
                    {.frames = m, .flags = kMove, .to = to[3], .tween_kind = copy.drift_kind},
                    {.frames = m - 1, .flags = kMove | kAlpha, .to = to[4], .tween_kind = copy.drift_kind}},
                .remove_frame = gone,
                .rest_rule = false,
                .fla_colour = FxFlaColour::kPlain,
                .fla_ends_at_removal = true,
            };
            return track;
        };
        const double a = kCopyA.grown_alpha;
        const double b = kCopyB.grown_alpha;
        const FxState a_to[5] = {Grown(x, d.ya0, kCopyA, a), Grown(d.xa2, d.ya2, kCopyA, a),
            Grown(d.xa3, d.ya3, kCopyA, a), Grown(d.xa4, d.ya4, kCopyA, a), Grown(d.xa5, d.ya5, kCopyA, 0)};
        const FxState b_to[5] = {Grown(d.xb0, half, kCopyB, b), Grown(d.xb2, half, kCopyB, b),
            Grown(d.xb3, d.ya0, kCopyB, b), Grown(d.xb4, d.yb4, kCopyB, b), Grown(d.xb5, d.yb5, kCopyB, 0)};
        item.table.tracks.push_back(lower(0, kCopyA,
            {.x = x, .y = d.ya0, .scale_x = kStartScale, .scale_y = kStartScale, .alpha = kCopyA.start_alpha}, a_to));
        item.table.tracks.push_back(lower(1, kCopyB,
            {.x = d.xb0, .y = half, .scale_x = kStartScale, .scale_y = kStartScale, .alpha = kCopyB.start_alpha},
            b_to));
        // The top copy grows to rest where the line belongs, turned.
        const FxState rest = Grown(x, half, kCopyC, kCopyC.grown_alpha);
        item.table.tracks.push_back({
            .depth = depth(2),
            .character = lines[k].character,
            .start = {.x = x, .y = half, .scale_x = kStartScale, .scale_y = kStartScale, .alpha = kCopyC.start_alpha},
            .steps = {{.frames = n, .flags = kMove | kScale | kRotate | kAlpha, .to = rest, .tween_kind = 6}},
            .fla_colour = FxFlaColour::kPlain,
        });
        AddLineExit(item, item.table.tracks.size() - 1, lines[k], x, half, kCopyC.angle);
    }
    return item;
}
