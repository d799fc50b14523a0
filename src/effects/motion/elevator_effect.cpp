#include "effects/motion/elevator_effect.h"

#include <algorithm>

#include "animation/fx_limits.h"

namespace {

// The two copies of a line, each from its side of the stage at half alpha.
constexpr double kCopyAlpha = 0.5;
constexpr double kShrunk = 0.2;

} // namespace

ElevatorEffect::ElevatorEffect()
{
    has_exit = false;
    exit_pass = ExitPass::kNone;
    SetName(L"Elevator", true);
    InitDefaults();
}

const FxParamTable* ElevatorEffect::Params() const
{
    static const FxParamRow rows[] = {SpeedRow(FxField<&ElevatorEffect::speed>(), 2000)};
    static const FxParamTable table = SpeedTable(rows, false);
    return &table;
}

std::uint32_t ElevatorEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t ElevatorEffect::UnitMs() const { return fxlimits::NonNegative(speed); }

WholeTextEffect::ItemTable ElevatorEffect::LinesTable(FxForm form, const std::vector<Line>& lines) const
{
    const std::int64_t f = MsToFrames(speed);
    const std::int64_t h = f >> 1;
    const std::int32_t w = StageWidth();
    const std::int32_t y = LineY(form);
    // The document's copies grow to full alpha while they slide; the
    // movie's stay at half alpha until they shrink.
    const double slid_alpha = form == FxForm::kFla ? 1.0 : kCopyAlpha;
    // The document's first layer of a line holds the copy from the left.
    const std::int32_t sides[2] = {form == FxForm::kFla ? -w : w, form == FxForm::kFla ? w : -w};
    ItemTable item{.table = {.stop = FxTable::Stop::kNone}};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        for (int copy = 0; copy < 2; ++copy) {
            item.table.tracks.push_back({
                .depth = LineDepth(2 * static_cast<std::uint64_t>(k) + 1 + copy),
                .character = lines[k].character,
                .start = {.x = sides[copy], .y = y, .alpha = kCopyAlpha},
                .steps = {{.frames = h,
                              .easing = -80,
                              .flags = TweenRecord::kMove,
                              .to = {.y = y, .alpha = slid_alpha},
                              .tween_kind = 0},
                    {.frames = f - h - 1,
                        .flags = TweenRecord::kScale | TweenRecord::kAlpha,
                        .to = {.y = y, .scale_x = kShrunk, .scale_y = kShrunk, .alpha = 0}}},
                .remove_frame = std::max<std::int64_t>(f, 1),
                .rest_rule = false,
                .fla_colour = FxFlaColour::kPlainFirst,
                .fla_hold = false,
            });
        }
        // The line's unit stands for the copy from the right.
        if (form == FxForm::kFla)
            AddLineExit(item, 2 * k + 1, lines[k], 0, 0);
    }
    return item;
}
