/*
 * Turns each line of the text into one two-step track, with a single speed setting behind both the
 * keyframes and the reported durations. The constructor limits the exit pass to the document, and
 * LinesTable matches that by adding line exits for that form alone. A line's y comes from the form
 * and its x from its own layout, so it stays in place while it scales.
 */
#include "effects/motion/silent_effect.h"

#include <algorithm>

#include "animation/fx_limits.h"

SilentEffect::SilentEffect()
{
    exit_pass = ExitPass::kFlaOnly;
    SetName(L"Silent", true);
    InitDefaults();
}

const FxParamTable* SilentEffect::Params() const
{
    static const FxParamRow rows[] = {SpeedRow(FxField<&SilentEffect::speed>(), 2000)};
    static const FxParamTable table = SpeedTable(rows, false);
    return &table;
}

std::uint32_t SilentEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t SilentEffect::UnitMs() const { return fxlimits::NonNegative(speed); }

WholeTextEffect::ItemTable SilentEffect::LinesTable(FxForm form, const std::vector<Line>& lines) const
{
    constexpr std::uint32_t kFlags = TweenRecord::kMove | TweenRecord::kScale | TweenRecord::kAlpha;
    const std::int64_t f = MsToFrames(speed);
    // With 25 frames the two steps take 12 and 12 and the line is removed at frame 25; with 24
    // they take 12 and 11.
    const std::int64_t h = f >> 1;
    const std::int32_t y = LineY(form);
    ItemTable item{.table = {.stop = FxTable::Stop::kNone}};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Each line grows and stretches about its own centre.
        const std::int32_t x = lines[k].x;
        // The depth argument runs 1, 3, 5, leaving an even number free between neighbouring lines.
        item.table.tracks.push_back({
            .depth = LineDepth(2 * static_cast<std::uint64_t>(k) + 1),
            .character = lines[k].character,
            .start = {.x = x, .y = y, .scale_x = 0.2, .scale_y = 0.2, .alpha = 0.1},
            .steps = {{.frames = h, .easing = -80, .flags = kFlags, .to = {.x = x, .y = y}},
                {.frames = f - h - 1,
                    .easing = -80,
                    .flags = kFlags,
                    .to = {.x = x, .y = y, .scale_x = 5.0, .scale_y = 1.5, .alpha = 0}}},
            .remove_frame = std::max<std::int64_t>(f, 1),
            .rest_rule = false,
            .fla_colour = FxFlaColour::kPlain,
            .fla_hold = false,
        });
        if (form == FxForm::kFla)
            AddLineExit(item, k, lines[k], 0, 0);
    }
    return item;
}
