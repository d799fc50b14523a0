/*
 * Builds a single item in which all lines turn together, each on its own track of three steps:
 * narrow, flip, widen. The speed in milliseconds becomes a frame count, which is split between the
 * two tweens; the requested form decides whether the flip is added to that count or taken out of
 * it.
 */
#include "effects/rotation/spinner_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

SpinnerEffect::SpinnerEffect()
{
    SetName(L"Spinner", true);
    InitDefaults();
}

const FxParamTable* SpinnerEffect::Params() const
{
    static const FxParamRow rows[] = {SpeedRow(FxField<&SpinnerEffect::speed>(), 2000)};
    static const FxParamTable table = SpeedTable(rows, true);
    return &table;
}

std::uint32_t SpinnerEffect::UnitFrames() const { return fxlimits::Add(MsToFrames(speed), 1); }

std::uint32_t SpinnerEffect::UnitMs() const { return fxlimits::NonNegative(speed); }

WholeTextEffect::ItemTable SpinnerEffect::LinesTable(FxForm form, const std::vector<Line>& lines) const
{
    const std::int64_t f = MsToFrames(speed);
    const std::int64_t h = f >> 1;
    // The widening half takes the odd frame: 25 splits into 12 and 13. With 24, the movie runs 12
    // + 1 + 12 = 25 frames, matching UnitFrames, while the document runs 12 + 1 + 11 = 24.
    const std::int64_t r = f - h;
    const bool swf = form == FxForm::kSwf;
    const std::int32_t y = LineY(form);
    // In the document the last keyframe lasts to the item's end of hold.
    ItemTable item{.table = {.stop = FxTable::Stop::kNone, .end_frame = f + MsToFrames(build_item.duration)}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int32_t x = lines[i].x;
        // The two slivers differ only in angle0, so going from one to the other changes the facing
        // but neither width nor position.
        const FxState thin_back{.x = x, .y = y, .scale_x = 0.01, .angle0 = 180};
        const FxState thin_front{.x = x, .y = y, .scale_x = 0.01};
        // Lines ask for every other depth: 1, 3, 5 and so on.
        FxTrack line{
            .depth = LineDepth(2 * static_cast<std::uint64_t>(i) + 1),
            .character = lines[i].character,
            .start = {.x = x, .y = y, .angle0 = 180, .alpha = swf ? 0.1 : 0.0},
            .fla_colour = FxFlaColour::kPlain,
        };
        // The movie flips in a frame of its own; the document holds the
        // sliver for a keyframe between the two tweens.
        if (swf)
            line.steps = {{.frames = h, .flags = kScale | kAlpha, .to = thin_back},
                {.kind = FxStep::Kind::kJump, .to = thin_front},
                {.frames = r, .flags = kScale, .to = {.x = x}, .from = thin_front}};
        else
            line.steps = {{.frames = h, .to = thin_back, .tween_kind = 6}, {.kind = FxStep::Kind::kHold, .frames = 1},
                {.frames = r - 1, .to = {.x = x, .y = y}, .from = thin_front, .tween_kind = 6}};
        item.table.tracks.push_back(line);
        AddLineExit(item, i, lines[i], x, y);
    }
    return item;
}
