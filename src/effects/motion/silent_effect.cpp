#include "effects/motion/silent_effect.h"

#include <algorithm>

#include "animation/fx_limits.h"
#include "ui/edit_text.h"

SilentEffect::SilentEffect()
{
    exit_pass = ExitPass::kFlaOnly;
    SetName(L"Silent", true);
    InitDefaults();
}

const FxParamTable* SilentEffect::Params() const
{
    static const FxParamRow rows[] = {{.attribute = "speed",
        .field = FxField<&SilentEffect::speed>(),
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

std::uint32_t SilentEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t SilentEffect::UnitMs() const { return fxlimits::NonNegative(speed); }

WholeTextEffect::ItemTable SilentEffect::LinesTable(FxForm form, const std::vector<Line>& lines) const
{
    constexpr std::uint32_t kFlags = TweenRecord::kMove | TweenRecord::kScale | TweenRecord::kAlpha;
    const std::int64_t f = MsToFrames(speed);
    const std::int64_t h = f >> 1;
    // The document's line symbols hold their glyphs half an em higher than
    // the movie's line sprites.
    const std::int32_t y = form == FxForm::kFla ? Em() / 2 : 0;
    ItemTable item{.table = {.stop = FxTable::Stop::kNone}};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Each line grows and stretches about its own centre.
        const std::int32_t x = lines[k].x;
        const std::uint64_t depth = 2 * static_cast<std::uint64_t>(k) + 1;
        item.table.tracks.push_back({
            .depth = static_cast<std::uint16_t>(fxlimits::Fits16(depth) ? depth : 0),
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
        if (form == FxForm::kFla) {
            LineExit exit{.track = k};
            exit.placed.Set(lines[k].character, 0, 0, 1.0, 1.0, 0, 0);
            item.exits.push_back(exit);
        }
    }
    return item;
}
