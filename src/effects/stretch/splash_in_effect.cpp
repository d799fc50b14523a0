#include "effects/stretch/splash_in_effect.h"

#include <algorithm>
#include <cmath>

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

// The splash: twice as wide, four times as tall.
constexpr double kSplashWidth = 2.0;
constexpr double kSplashHeight = 4.0;

} // namespace

SplashInEffect::SplashInEffect()
{
    line_glyphs = LineGlyphs::kHalfEmUp;
    SetName(L"Splash In", true);
    InitDefaults();
}

const FxParamTable* SplashInEffect::Params() const
{
    static const FxParamRow rows[] = {SpeedRow(FxField<&SplashInEffect::speed>(), 1000)};
    static const FxParamTable table = SpeedTable(rows, true);
    return &table;
}

std::uint32_t SplashInEffect::UnitFrames() const { return fxlimits::Add(MsToFrames(2 * std::int64_t{speed}), 2); }

std::uint32_t SplashInEffect::UnitMs() const { return fxlimits::Mul(2, speed); }

bool SplashInEffect::WriteXmlAttributes(XmlWriter& writer)
{
    WriteApplyAttributes(writer);
    WriteDisplayAttribute(writer);
    return WholeTextEffect::WriteXmlAttributes(writer);
}

WholeTextEffect::ItemTable SplashInEffect::LinesTable(FxForm form, const std::vector<Line>& lines) const
{
    const std::int64_t n = MsToFrames(speed);
    const std::int32_t half = LineY(form);
    // The line rests in the document up to the item's end of hold, where
    // the exit effect takes it on.
    ItemTable item{.table = {.stop = FxTable::Stop::kNone, .end_frame = in_frames}};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::int32_t x = lines[k].x;
        const FxState rest{.x = x, .y = half};
        const FxState splash{.x = x,
            .y = static_cast<std::int32_t>(std::trunc(half * kSplashHeight)),
            .scale_x = kSplashWidth,
            .scale_y = kSplashHeight};
        const FxState wide{.x = x, .y = half, .scale_x = kSplashWidth};
        FxTrack line{
            .depth = LineDepth(static_cast<std::uint64_t>(k) + 1),
            .character = lines[k].character,
            // With no frames to fade in the line comes at full alpha.
            .start = {.x = x, .y = half, .alpha = n > 0 ? 0.0 : 1.0},
            .fla_colour = FxFlaColour::kPlain,
        };
        if (form == FxForm::kSwf) {
            // Frame by frame: the alpha alone up by 1/n, the splash, then
            // the width alone down by 1/n; the last frame stands at rest.
            double alpha = 0.0;
            for (std::int64_t i = 0; i < n; ++i) {
                alpha = std::min(1.0, alpha + 1.0 / static_cast<double>(n));
                line.steps.push_back({.kind = FxStep::Kind::kJump,
                    .to = {.x = x, .y = half, .alpha = alpha},
                    .matrix = FxMatrix::kNone,
                    .colour = FxColour::kAlpha});
            }
            line.steps.push_back({.kind = FxStep::Kind::kJump, .to = splash});
            double width = kSplashWidth;
            for (std::int64_t i = 1; i < n; ++i) {
                width -= 1.0 / static_cast<double>(n);
                line.steps.push_back({.kind = FxStep::Kind::kJump, .to = {.x = x, .y = half, .scale_x = width}});
            }
            line.steps.push_back({.kind = FxStep::Kind::kJump, .to = rest});
        } else {
            // The fade, a keyframe at full alpha, the splash, the narrowing.
            line.steps = {{.frames = n, .to = rest, .tween_kind = 0}, {.kind = FxStep::Kind::kJump, .to = splash},
                {.kind = FxStep::Kind::kJump, .to = wide}, {.frames = n, .to = rest}};
        }
        item.table.tracks.push_back(line);
        AddLineExit(item, k, lines[k], x, half);
    }
    return item;
}
