#include "effects/motion/ticker_effects.h"

#include <algorithm>
#include <limits>

#include "animation/fx_limits.h"

namespace {

// Where a line's centre starts and ends, left and right, relative to the
// item's origin: for half the line's width h, the stage width W and half
// of it H, by the item's alignment.
struct Ends {
    std::int64_t left;
    std::int64_t right;
};

Ends EndsOf(std::uint32_t halign, std::int64_t h, std::int64_t w)
{
    const std::int64_t half = w >> 1;
    const Ends by_alignment[3] = {
        {-h, w + h}, // left: from the left edge
        {-(half + h), half + h}, // centre
        {-(w + h), h}, // right: from the right edge
    };
    return by_alignment[halign < 3 ? halign : 0];
}

std::int32_t Clamp32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

TickerEffect::TickerEffect()
{
    // The exit effect is kept but never built: the item ends with its lines.
    exit_pass = ExitPass::kNone;
}

const FxParamTable* TickerEffect::Params() const
{
    static const FxParamRow rows[] = {{.attribute = "speed",
        .field = FxField<&TickerEffect::speed>(),
        .kind = FxParamKind::kMs,
        .default_value = 5000,
        .min_value = 0,
        .label = L"Speed:",
        .label_width = 40,
        .field_width = 50}};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kAll, .base_rows = 0};
    return &table;
}

std::uint32_t TickerEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t TickerEffect::UnitMs() const { return fxlimits::NonNegative(speed); }

std::uint32_t TickerEffect::TextFrames(const std::wstring&, bool) const { return MsToFrames(speed); }

std::uint32_t TickerEffect::TextMs(const std::wstring&, bool) const { return fxlimits::NonNegative(speed); }

WholeTextEffect::ItemTable TickerEffect::LinesTable(FxForm form, const std::vector<Line>& lines) const
{
    const std::int64_t n = MsToFrames(speed);
    // The document's line symbols hold their glyphs half an em higher.
    const std::int32_t y = form == FxForm::kFla ? Em() / 2 : 0;
    ItemTable item{.table = {.stop = FxTable::Stop::kNone}};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Ends ends = EndsOf(build_item.halign, lines[k].width >> 1, StageWidth());
        const std::int32_t start = Clamp32(from_left ? ends.left : ends.right);
        const std::int32_t end = Clamp32(from_left ? ends.right : ends.left);
        const std::uint64_t depth = k + 1;
        item.table.tracks.push_back({
            .depth = static_cast<std::uint16_t>(fxlimits::Fits16(depth) ? depth : 0),
            .character = lines[k].character,
            .start = {.x = start, .y = y},
            .steps = {{.frames = n, .flags = TweenRecord::kMove, .to = {.x = end, .y = y}, .tween_kind = 0}},
            .rest_rule = false,
            .fla_hold = false,
        });
    }
    return item;
}

TickerFromLeftEffect::TickerFromLeftEffect()
{
    SetName(L"Ticker From Left", true);
    InitDefaults();
}

TickerFromRightEffect::TickerFromRightEffect()
{
    from_left = false;
    SetName(L"Ticker From Right", true);
    InitDefaults();
}
