#include "effects/motion/elevator_effect.h"

#include <algorithm>

#include "animation/fx_limits.h"
#include "ui/edit_text.h"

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
    static const FxParamRow rows[] = {{.attribute = "speed",
        .field = FxField<&ElevatorEffect::speed>(),
        .kind = FxParamKind::kMsNoUnit,
        .default_value = 2000,
        .min_value = 0,
        .label = L"Speed:",
        .label_width = 40,
        .field_width = 50,
        .key_filter = kFilterUnsignedDecimal}};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 0, .default_apply = kAll, .base_rows = 0};
    return &table;
}

std::uint32_t ElevatorEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t ElevatorEffect::UnitMs() const { return fxlimits::NonNegative(speed); }

WholeTextEffect::ItemTable ElevatorEffect::LinesTable(FxForm form, const std::vector<Line>& lines) const
{
    const std::int64_t f = MsToFrames(speed);
    const std::int64_t h = f >> 1;
    const std::int32_t w = StageWidth();
    // The movie's line sprites stand on the item's origin; the document's
    // line symbols hold their glyphs half an em higher.
    const std::int32_t y = form == FxForm::kFla ? Em() / 2 : 0;
    // The document's copies grow to full alpha while they slide; the
    // movie's stay at half alpha until they shrink.
    const double slid_alpha = form == FxForm::kFla ? 1.0 : kCopyAlpha;
    // The document's first layer of a line holds the copy from the left.
    const std::int32_t sides[2] = {form == FxForm::kFla ? -w : w, form == FxForm::kFla ? w : -w};
    ItemTable item{.table = {.stop = FxTable::Stop::kNone}};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        for (int copy = 0; copy < 2; ++copy) {
            // Depths past 65535 are 0, which the table refuses to write.
            const std::uint64_t depth = 2 * static_cast<std::uint64_t>(k) + 1 + copy;
            item.table.tracks.push_back({
                .depth = static_cast<std::uint16_t>(fxlimits::Fits16(depth) ? depth : 0),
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
        if (form == FxForm::kFla) {
            LineExit exit{.track = 2 * k + 1};
            exit.placed.Set(lines[k].character, 0, 0, 1.0, 1.0, 0, 0);
            item.exits.push_back(exit);
        }
    }
    return item;
}
