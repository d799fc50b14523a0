#include "animation/build_refusals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "animation/fx_field_check.h"
#include "animation/fx_params.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "core/wide_string.h"
#include "ui/alert_box.h"
#include "ui/edit_text.h"
#include "ui/localized.h"

namespace {

// The texts, by their string numbers.
constexpr std::int32_t kTitleAtStart = 4200; // "Text %d (“%ls”)"
constexpr std::int32_t kTitleInside = 4201; // "text %d (“%ls”)"
constexpr std::int32_t kTooLong = 4202; // the text, its end frame, the rate, the last frame
constexpr std::int32_t kEntryValue = 4203; // the effect, the field, its value
constexpr std::int32_t kExitValue = 4204; // the exit effect, the field, its value
constexpr std::int32_t kDurationValue = 4205; // seconds
constexpr std::int32_t kLoopValue = 4206; // the loop count
constexpr std::int32_t kStartValue = 4207; // seconds
constexpr std::int32_t kEffectFrames = 4208; // the effect, its frames
constexpr std::int32_t kSeconds = 4209; // "%ls seconds"
constexpr std::int32_t kChainTooLate = 4210; // the text, the one above, its end, the latest start
constexpr std::int32_t kNotBuilt = 4211; // the text, the effect's reason
constexpr std::int32_t kScaleTooLarge = 4212; // the text, its two scales
constexpr std::int32_t kPictureTooFar = 4213; // the setting, its value, what is made, the limit
// "Image X" and "Image Y", as the Document tab's refusals name them.
constexpr std::int32_t kImageXName = 160;
constexpr std::int32_t kImageYName = 161;

// A text of no frames repeated that often ends on the last frame there is.
static_assert(std::int64_t{text_item::MaxLoopCount()} + 1 == kLastItemEndFrame);

// How many characters of a text its title shows.
constexpr std::size_t kTitleLetters = 24;

std::wstring Text(std::int32_t key, AlertArgs args) { return AlertBox::Format(ui::LocalizedOrKey(key), args); }

// Milliseconds in seconds, cut to hundredths as the Text tab shows a start
// time or a duration: 21466 reads 21.46.
std::wstring CutSeconds(std::int64_t ms)
{
    const std::uint64_t hundredths = static_cast<std::uint64_t>(std::max<std::int64_t>(ms, 0)) / 10;
    const std::uint64_t part = hundredths % 100;
    return UnsignedToWideString(hundredths / 100) + (part < 10 ? L".0" : L".") + UnsignedToWideString(part);
}

// A frame rate as it was typed: 12, 12.5, 29.97.
std::wstring RateText(double rate)
{
    char digits[64];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, static_cast<float>(rate));
    return error == std::errc() ? std::wstring(digits, end) : std::wstring(L"?");
}

// A value of an effect's field as the field shows it, times in seconds.
std::wstring FieldValue(FxParamKind kind, double value)
{
    switch (kind) {
    case FxParamKind::kMs:
    case FxParamKind::kMsNoUnit: return Text(kSeconds, {EditText::FormatDouble(value / 1000.0, 0, 2)});
    case FxParamKind::kDouble: return EditText::FormatDouble(value, 0, 2);
    default: return IntToWideString(static_cast<std::int64_t>(value));
    }
}

bool Typed(FxParamKind kind)
{
    return kind == FxParamKind::kMs || kind == FxParamKind::kMsNoUnit || kind == FxParamKind::kInt
        || kind == FxParamKind::kDouble;
}

// The value that takes an item furthest past the limit: of all the values
// that make the item long, the one whose lowest or default value would
// shorten it most, with the frame the item would then end on.
class Culprit {
public:
    Culprit(const text_item& item, const FxStage& stage, const ItemSpan& span)
        : item_(item)
        , stage_(stage)
        , span_(span)
        , best_end_(span.end)
    {
    }

    std::wstring Find()
    {
        if (item_.loop == kItemLoopTimes)
            Consider(
                span_.start + span_.once, [&] { return Text(kLoopValue, {UnsignedToWideString(item_.loop_count)}); });
        Consider(span_.total, [&] { return Text(kStartValue, {CutSeconds(item_.start_time)}); });
        FxItemFacts facts;
        if (!item_.Fx() || !text_fx::FactsOf(&item_, facts))
            return cause_;
        std::unique_ptr<text_fx> entry(item_.Fx()->Clone());
        if (!entry)
            return cause_;
        FxItemFacts held = facts;
        held.duration = 0;
        Consider(EndOf(entry->ItemFrames(held, stage_, true)),
            [&] { return Text(kDurationValue, {CutSeconds(item_.duration)}); });
        Values(*entry, *entry, facts, kEntryValue);
        if (entry->out_fx)
            Values(*entry, *entry->out_fx, facts, kExitValue);
        if (cause_.empty() && span_.once > kLastItemEndFrame)
            cause_ = Text(kEffectFrames, {item_.Fx()->name, GroupedDigits(static_cast<std::uint64_t>(span_.once))});
        return cause_;
    }

private:
    // The end frame of the item once its one pass lasts `once` frames.
    std::int64_t EndOf(std::int64_t once) const
    {
        if (item_.loop == kItemLoopTimes)
            return span_.start + (std::int64_t{item_.loop_count} + 1) * (once + 1);
        return span_.start + once;
    }

    template <class Describe> void Consider(std::int64_t end, Describe describe)
    {
        if (end < best_end_) {
            best_end_ = end;
            cause_ = describe();
        }
    }

    // The delay between the units and every typed value of one effect of
    // the item (the entry or its exit), each tried at its lowest and at its
    // default while the others keep theirs.
    void Values(text_fx& entry, text_fx& fx, const FxItemFacts& facts, std::int32_t key)
    {
        if (fx.with_delay_row) {
            const std::uint32_t delay = fx.apply_delay;
            fx.apply_delay = 0;
            const std::int64_t end = EndOf(entry.ItemFrames(facts, stage_, true));
            fx.apply_delay = delay;
            Consider(end, [&] {
                return Text(key, {fx.name, std::wstring(L"Delay"), FieldValue(FxParamKind::kMs, delay)});
            });
        }
        const FxParamTable* table = fx.Params();
        if (!table)
            return;
        for (const FxParamRow& row : *table) {
            if (!Typed(row.kind) || !row.label)
                continue;
            const double value = FxGetParam(fx, row);
            for (const double tried : {std::max(row.min_value, row.typed_min), row.default_value}) {
                FxSetParam(fx, row, tried);
                const std::int64_t end = EndOf(entry.ItemFrames(facts, stage_, true));
                FxSetParam(fx, row, value);
                Consider(end, [&] {
                    return Text(key, {fx.name, FxLabelText(row.label), FieldValue(row.kind, value)});
                });
            }
        }
    }

    const text_item& item_;
    const FxStage& stage_;
    const ItemSpan& span_;
    std::int64_t best_end_;
    std::wstring cause_;
};

} // namespace

std::wstring TextTitle(const text_data& document, std::int32_t index, bool sentence_start)
{
    const text_item* item = document.ItemAt(index);
    std::wstring words = item ? item->text.substr(0, kTitleLetters + 1) : std::wstring();
    for (wchar_t& c : words)
        if (c == L'\r' || c == L'\n' || c == L'\t')
            c = L' ';
    if (words.size() > kTitleLetters) {
        // Whole words, where the first ones leave room for a cut.
        words.resize(kTitleLetters + 1);
        const std::size_t space = words.rfind(L' ');
        words.resize(space != std::wstring::npos && space > 0 ? space : kTitleLetters);
        while (!words.empty() && words.back() == L' ')
            words.pop_back();
        words += L"\u2026";
    }
    return Text(sentence_start ? kTitleAtStart : kTitleInside, {std::int64_t{index} + 1, words});
}

std::wstring GroupedDigits(std::uint64_t n)
{
    std::wstring digits = UnsignedToWideString(n);
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, L',');
    return digits;
}

ItemSpan MeasureItem(const text_item& item, const FxStage& stage, std::int64_t start)
{
    ItemSpan span;
    span.start = start;
    span.once = item.Frames(true, stage);
    span.total = span.once;
    if (item.loop == kItemLoopTimes)
        span.total = (std::int64_t{item.loop_count} + 1) * (span.once + 1);
    span.end = span.start + span.total;
    return span;
}

std::wstring ItemLengthRefusal(
    const text_data& document, std::int32_t index, const FxStage& stage, const ItemSpan& span)
{
    const text_item* item = document.ItemAt(index);
    if (!item || span.end <= kLastItemEndFrame)
        return std::wstring();
    std::wstring message = Text(kTooLong,
        {TextTitle(document, index, true), GroupedDigits(static_cast<std::uint64_t>(span.end)),
            RateText(stage.frame_rate), GroupedDigits(kLastItemEndFrame)});
    if (const std::wstring cause = Culprit(*item, stage, span).Find(); !cause.empty())
        message += L" " + cause;
    return message;
}

std::wstring ChainRefusal(const text_data& document, std::int32_t index)
{
    const text_item* item = document.ItemAt(index);
    if (!item || !item->start_after_previous || index <= 0)
        return std::wstring();
    const std::int64_t chained = document.ChainedStartTime(static_cast<std::size_t>(index));
    const auto latest = static_cast<std::int64_t>(text_item::MaxStartTime());
    if (chained <= latest)
        return std::wstring();
    return Text(kChainTooLate,
        {TextTitle(document, index, true), TextTitle(document, index - 1, false), CutSeconds(chained),
            CutSeconds(latest)});
}

std::wstring ItemBuildRefusal(const text_data& document, std::int32_t index, const FxStage& stage, const ItemSpan& span)
{
    if (std::wstring length = ItemLengthRefusal(document, index, stage, span); !length.empty())
        return length;
    const text_item* item = document.ItemAt(index);
    const text_fx* fx = item ? item->Fx() : nullptr;
    std::wstring reason = fx ? fx->build_error : std::wstring();
    if (reason.empty() && fx && fx->out_fx)
        reason = fx->out_fx->build_error;
    return Text(kNotBuilt, {TextTitle(document, index, true), reason});
}

std::wstring ItemScaleRefusal(const text_data& document, std::int32_t index)
{
    const text_item* item = document.ItemAt(index);
    if (!item)
        return std::wstring();
    // As the Text tab shows them: whole percent, however large.
    auto percent = [](double value) {
        char digits[400];
        const auto [end, error]
            = std::to_chars(digits, digits + sizeof digits, std::trunc(value), std::chars_format::fixed, 0);
        return error == std::errc() ? std::wstring(digits, end) : std::wstring(L"?");
    };
    return Text(kScaleTooLarge, {TextTitle(document, index, true), percent(item->scale_x), percent(item->scale_y)});
}

std::wstring BackgroundPositionRefusal(const text_data& document, std::int64_t limit, const std::wstring& made)
{
    const std::pair<std::int32_t, std::int32_t> sides[]
        = {{kImageXName, document.bgimage_x}, {kImageYName, document.bgimage_y}};
    for (const auto& [name, pixels] : sides)
        if (pixels < -limit || pixels > limit)
            return Text(
                kPictureTooFar, {ui::LocalizedOrKey(name), IntToWideString(pixels), made, IntToWideString(limit)});
    return std::wstring();
}
