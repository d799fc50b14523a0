// Frames and milliseconds of units and texts, the splitting of an item's
// text into units on a grid of lines, and the nine start orders.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "animation/fx_limits.h"
#include "animation/text_fx.h"
#include "core/app_services.h"
#include "core/font.h"
#include "fla/fla_document.h"
#include "swf/swf_file_writer.h"

namespace {

// Saturates at the nearest 32-bit limit, so positions summed in 64 bits never wrap round to the
// opposite sign when stored.
std::int32_t Clamp32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int16_t Clamp16(std::int64_t v) { return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767)); }

// The advance is unscaled; callers multiply it by 20 before adding it to a position. Without a
// font it is 0 and only tracking moves the text on.
std::int64_t Advance(const FxItemFacts& facts, std::uint32_t c)
{
    return facts.font ? facts.font->GetGlyphWidth(static_cast<wchar_t>(c)) : 0;
}

std::int64_t FontSize(const FxItemFacts& facts)
{
    return facts.font ? static_cast<std::int64_t>(facts.font->GetSize()) : 0;
}

} // namespace

// Rounds to the nearest frame, halves up: at 12 frames a second 125 ms is 1.5 + 0.5, cut to 2,
// while 100 ms is 1.2 + 0.5, cut to 1.
std::uint32_t text_fx::MsToFramesAt(double rate, std::int64_t ms)
{
    if (ms <= 0 || !(rate > 0))
        return 0;
    const double frames = rate * (static_cast<double>(ms) / 1000.0) + 0.5;
    if (!(frames >= 0))
        return 0;
    if (frames >= 4294967295.0)
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(frames);
}

// A build's document or writer decides the rate. The stage's rate serves only when both pointers
// are null, which is the state CountingScope sets up.
double text_fx::FrameRate() const
{
    if (fla_document)
        return fla_document->frame_rate;
    if (swf_writer)
        return swf_writer->FrameRate();
    return item_stage.frame_rate;
}

std::uint32_t text_fx::MsToFrames(std::int64_t ms) const { return MsToFramesAt(FrameRate(), ms); }

// Rounds up where MsToFrames rounds to the nearest: 1 frame at 12 a second is 83.33 ms, returned
// as 84, and 84 ms converts back to 1 frame.
std::uint32_t text_fx::FramesToMs(std::uint64_t frames) const
{
    double rate = FrameRate();
    if (!(rate > 0))
        rate = 12.0;
    const double ms = std::ceil(static_cast<double>(frames) * 1000.0 / rate);
    if (!(ms < 4294967295.0))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(ms);
}

namespace {

// Points an effect and its exit at an item and a stage while the item's
// time is counted, away from the build under way, if any, and back to it
// afterwards.
class CountingScope {
public:
    // entry_ is copied in the initialiser list, before Point overwrites the same fields in the
    // body. The exit effect has its own set of these fields, so it is saved and pointed
    // separately.
    CountingScope(text_fx& fx, const FxItemFacts& facts, const FxStage& stage)
        : fx_(fx)
        , entry_(fx)
    {
        Point(fx, facts, stage);
        if (fx.out_fx) {
            exit_.emplace(*fx.out_fx);
            Point(*fx.out_fx, facts, stage);
        }
    }
    ~CountingScope()
    {
        // Runs on every way out of the count, exceptions included. The exit is put back only if
        // one was saved and the effect still has one.
        entry_.Restore(fx_);
        if (exit_ && fx_.out_fx)
            exit_->Restore(*fx_.out_fx);
    }
    CountingScope(const CountingScope&) = delete;
    CountingScope& operator=(const CountingScope&) = delete;

private:
    struct Saved {
        explicit Saved(const text_fx& fx)
            : item(fx.build_item)
            , stage(fx.item_stage)
            , writer(fx.swf_writer)
            , document(fx.fla_document)
        {
        }
        void Restore(text_fx& fx) const
        {
            fx.build_item = item;
            fx.item_stage = stage;
            fx.swf_writer = writer;
            fx.fla_document = document;
        }
        FxItemFacts item;
        FxStage stage;
        SwfFileWriter* writer;
        FlaDocument* document;
    };

    static void Point(text_fx& fx, const FxItemFacts& facts, const FxStage& stage)
    {
        fx.build_item = facts;
        fx.item_stage = stage;
        fx.swf_writer = nullptr;
        fx.fla_document = nullptr;
    }

    text_fx& fx_;
    Saved entry_;
    std::optional<Saved> exit_;
};

} // namespace

// The scope object has to outlive the return expression, because MsToFrames takes its rate from
// the stage put in place there; the effect's former state comes back afterwards.
std::uint32_t text_fx::ItemFrames(const FxItemFacts& facts, const FxStage& stage, bool include_exit)
{
    const CountingScope counting(*this, facts, stage);
    return fxlimits::Add(TextFrames(facts.text, include_exit), MsToFrames(facts.duration));
}

std::uint32_t text_fx::ItemMs(const FxItemFacts& facts, const FxStage& stage, bool include_exit)
{
    const CountingScope counting(*this, facts, stage);
    return fxlimits::Add(TextMs(facts.text, include_exit), facts.duration);
}

bool text_fx::IsWhitespace(std::uint32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Uses the same separators as AdvanceDelay, so that TextFrames can find the last group's start
// without splitting the text. Change the two together.
std::uint32_t text_fx::CountGroups(const std::wstring& text, std::uint32_t apply_mode)
{
    // Letter mode counts line breaks too, because AdvanceDelay steps at them: "ab", a break and
    // "c" make 4 groups, and c starts 3 steps in.
    if (apply_mode == kLetter || apply_mode > kAll)
        return fxlimits::Saturate32(text.size());
    if (text.empty())
        return 0;
    std::uint64_t groups = 1;
    switch (apply_mode) {
    case kWord:
        for (wchar_t c : text)
            groups += IsWhitespace(static_cast<std::uint32_t>(c)) ? 1 : 0;
        break;
    case kLine:
        for (wchar_t c : text)
            groups += IsLineBreak(static_cast<std::uint32_t>(c)) ? 1 : 0;
        break;
    case kParagraph: {
        std::uint32_t run = 0;
        for (wchar_t c : text) {
            if (IsLineBreak(static_cast<std::uint32_t>(c))) {
                ++run;
            } else {
                // A paragraph is counted at the first character after two or more breaks, so a
                // single break, or breaks that end the text, add nothing.
                if (run >= 2)
                    ++groups;
                run = 0;
            }
        }
        break;
    }
    default: break;
    }
    return fxlimits::Saturate32(groups);
}

// The last group starts groups - 1 delays after the first and then needs one unit's time: 4
// groups, a delay of 2 and a unit of 10 give 3 x 2 + 10 = 16 frames. The exit adds its own such
// sum.
std::uint32_t text_fx::TextFrames(const std::wstring& text, bool include_exit) const
{
    const std::uint32_t groups = CountGroups(text, apply);
    std::uint32_t frames = fxlimits::Add(fxlimits::Mul(DelayFrames(), fxlimits::Sub(groups, 1)), UnitFrames());
    if (include_exit && out_fx)
        frames = fxlimits::Add(frames, out_fx->TextFrames(text, false));
    return frames;
}

std::uint32_t text_fx::TextMs(const std::wstring& text, bool include_exit) const
{
    const std::uint32_t groups = CountGroups(text, apply);
    std::uint32_t ms = fxlimits::Add(fxlimits::Mul(DelayMs(), fxlimits::Sub(groups, 1)), UnitMs());
    if (include_exit && out_fx)
        ms = fxlimits::Add(ms, out_fx->TextMs(text, false));
    return ms;
}

// Returns the delay for the character after c, so callers hand out the current delay before
// calling; in word mode a blank thus keeps the delay of the word it ends. break_run belongs to the
// caller, starts at 0 and must be kept between calls for one text.
std::uint32_t text_fx::AdvanceDelay(
    std::uint32_t delay, std::uint32_t c, std::uint32_t apply_mode, std::uint32_t step, std::uint32_t* break_run)
{
    switch (apply_mode) {
    case kLetter: return fxlimits::Add(delay, step);
    case kWord: return IsWhitespace(c) ? fxlimits::Add(delay, step) : delay;
    case kLine: return IsLineBreak(c) ? fxlimits::Add(delay, step) : delay;
    case kParagraph:
        if (IsLineBreak(c)) {
            ++*break_run;
            return delay;
        }
        if (*break_run >= 2)
            delay = fxlimits::Add(delay, step);
        *break_run = 0;
        return delay;
    default: return delay;
    }
}

// Walks the item's text again with this effect's own grouping and step. Units are paired with the
// characters that are no breaks, so they must still be in text order. In letter mode with step 2
// and base 10, "ab", a break and "c" get 10, 12 and 16.
void text_fx::SetExitDelays(TextUnitList& units, std::uint32_t base_frame) const
{
    const std::uint32_t step = DelayFrames();
    std::uint32_t d = 0;
    std::uint32_t run = 0;
    std::size_t k = 0;
    for (wchar_t ch : build_item.text) {
        const auto c = static_cast<std::uint32_t>(ch);
        if (!IsLineBreak(c) && k < units.size())
            units[k++]->delay = fxlimits::Add(d, base_frame);
        d = AdvanceDelay(d, c, apply, step, &run);
    }
}

// Appends one width for each line, even for an empty text, so widths.front() exists. The x offset
// comes from the first line alone; SplitUnits places later lines by their own widths.
void text_fx::MeasureLines(
    const FxItemFacts& facts, std::int32_t* x_offset, std::int32_t* y_offset, std::vector<std::int32_t>& widths) const
{
    *x_offset = 0;
    *y_offset = 0;
    const std::int64_t s = FontSize(facts);
    const std::int64_t tracking = facts.tracking;
    const std::int64_t leading = facts.leading;
    std::int64_t height = facts.text.empty() ? 0 : 20 * s;
    std::int64_t w = 0;
    for (wchar_t ch : facts.text) {
        const auto c = static_cast<std::uint32_t>(ch);
        if (!IsLineBreak(c)) {
            w += 20 * (Advance(facts, c) + tracking);
            continue;
        }
        // Tracking was added after every character, but the last one has nothing to be kept apart
        // from. Advances 10 and 12 with tracking 2 sum to 520, less 40 leaves 480.
        if (w > 0)
            w -= 20 * tracking;
        widths.push_back(Clamp32(w));
        w = 0;
        height += 20 * (s + leading);
    }
    if (w > 0)
        w -= 20 * tracking;
    widths.push_back(Clamp32(w));

    const std::int32_t first = widths.front();
    if (facts.halign == 1)
        *x_offset = -(first >> 1);
    else if (facts.halign == 2)
        *x_offset = Clamp32(-static_cast<std::int64_t>(first));
    const std::int32_t h = Clamp32(height);
    if (facts.valign == 1)
        *y_offset = -(h >> 1);
    else if (facts.valign == 2)
        *y_offset = Clamp32(-static_cast<std::int64_t>(h));
}

std::uint64_t text_fx::UnitCount(const std::wstring& text)
{
    std::uint64_t units = 0;
    for (wchar_t ch : text)
        units += IsLineBreak(static_cast<std::uint32_t>(ch)) ? 0 : 1;
    return units;
}

// Counts how often consecutive units change height, without building them. "ab", a break and "cd"
// normally give 2; blank lines add none, and a leading of minus the font size puts all lines at
// one height, giving 1.
std::uint64_t text_fx::UnitRuns(const FxItemFacts& facts)
{
    // The heights SplitUnits gives: the first line's from the text's
    // height as MeasureLines has it, then a line's height lower for each
    // break, each held to 32 bits.
    const std::int64_t s = FontSize(facts);
    std::int64_t height = facts.text.empty() ? 0 : 20 * s;
    for (wchar_t ch : facts.text)
        if (IsLineBreak(static_cast<std::uint32_t>(ch)))
            height += 20 * (s + facts.leading);
    const std::int32_t h = Clamp32(height);
    std::int32_t y0 = 0;
    if (facts.valign == 1)
        y0 = -(h >> 1);
    else if (facts.valign == 2)
        y0 = Clamp32(-static_cast<std::int64_t>(h));
    std::int64_t line_y = ((20 * s) >> 1) + y0;
    std::uint64_t runs = 0;
    std::optional<std::int32_t> previous;
    for (wchar_t ch : facts.text) {
        if (IsLineBreak(static_cast<std::uint32_t>(ch))) {
            line_y += 20 * static_cast<std::int64_t>(facts.leading) + 20 * s;
            continue;
        }
        const std::int32_t y = Clamp32(line_y);
        if (!previous || *previous != y)
            ++runs;
        previous = y;
    }
    return runs;
}

// Appends to units without emptying the list, but replaces line_widths and unit_bounds. The pen
// position stays in 64 bits and is clamped only when stored, so one far-off unit does not shift
// those after it.
bool text_fx::SplitUnits(const FxItemFacts& facts, TextUnitList& units)
{
    line_widths.clear();
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    MeasureLines(facts, &x0, &y0, line_widths);

    const std::int64_t s = FontSize(facts);
    const std::int64_t tracking = facts.tracking;
    const std::int64_t leading = facts.leading;
    const std::uint32_t step = DelayFrames();
    std::int64_t x = x0;
    std::int64_t line_y = ((20 * s) >> 1) + y0;
    std::int64_t min_x = x0;
    std::int64_t max_x = x0;
    std::uint32_t delay = 0;
    std::size_t line = 0;
    std::uint32_t break_run = 0;

    for (wchar_t ch : facts.text) {
        const auto c = static_cast<std::uint32_t>(ch);
        if (!IsLineBreak(c)) {
            const std::int64_t a = 20 * Advance(facts, c);
            auto unit = std::make_unique<TextUnit>();
            unit->delay = delay;
            // A unit sits at the middle of its character, not at its left edge. From x = 0,
            // advances 10 and 8 with tracking 1 give 0 + 100 = 100, then 220 + 80 = 300.
            unit->x = Clamp32(x + (a >> 1));
            unit->y = Clamp32(line_y);
            unit->character = c;
            unit->line = static_cast<std::uint32_t>(line);
            min_x = std::min<std::int64_t>(min_x, unit->x);
            max_x = std::max<std::int64_t>(max_x, unit->x);
            units.push_back(std::move(unit));
            x += a + 20 * tracking;
        } else {
            ++line;
            line_y += 20 * leading + 20 * s;
            const std::int64_t width = line < line_widths.size() ? line_widths[line] : 0;
            if (facts.halign == 1)
                x = -(width >> 1);
            else if (facts.halign == 2)
                x = -width;
            else if (facts.halign == 0)
                x = 0;
            min_x = std::min(min_x, x);
            max_x = std::max(max_x, x);
        }
        delay = AdvanceDelay(delay, c, apply, step, &break_run);
    }

    // The bounds enclose unit centres and line starts, not the outer edges of the characters. Min
    // and max are needed vertically because a negative leading can carry the last line above y0.
    unit_bounds.left = Clamp16(min_x);
    unit_bounds.right = Clamp16(max_x);
    unit_bounds.top = Clamp16(std::min<std::int64_t>(line_y, y0));
    unit_bounds.bottom = Clamp16(std::max<std::int64_t>(line_y, y0));
    return true;
}

// Hands the existing delays out again in another order. Units that share a delay form one group
// and share a start; delay itself stays unchanged, and only start is written.
bool text_fx::OrderUnits(TextUnitList& units) const
{
    std::vector<std::uint32_t> keys;
    keys.reserve(units.size());
    for (const auto& unit : units)
        keys.push_back(unit->delay);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    const std::size_t n = keys.size();
    if (n == 0)
        return true;

    // v[i] will hold the start of the i-th group in text order, while keys holds the distinct
    // delays in rising order.
    std::vector<std::uint32_t> v(n, 0);
    switch (display) {
    case kRightToLeft:
        for (std::size_t i = 0; i < n; ++i)
            v[n - 1 - i] = keys[i];
        break;
    // Both ends start together and meet in the middle: five groups get keys 0, 1, 2, 1, 0.
    case kMiddleIn:
        for (std::size_t i = 0; i < (n + 1) / 2; ++i)
            v[i] = keys[i];
        for (std::size_t j = 0; j < n / 2; ++j)
            v[n - 1 - j] = keys[j];
        break;
    // The back half is filled first because the front half is mirrored from it: five groups get
    // keys 2, 1, 0, 1, 2, and four get 1, 0, 0, 1.
    case kMiddleOut: {
        const std::size_t h = n / 2;
        for (std::size_t i = 0; i < (n + 1) / 2; ++i)
            v[h + i] = keys[i];
        for (std::size_t j = 0; j < h; ++j)
            v[j] = v[n - 1 - j];
        break;
    }
    case kMiddleInLR:
    case kMiddleInRL:
    case kMiddleOutLR:
    case kMiddleOutRL: {
        std::vector<std::uint32_t> list = keys;
        if (display == kMiddleOutLR || display == kMiddleOutRL)
            std::reverse(list.begin(), list.end());
        bool front;
        // Groups are placed alternately from the front and the back. The outward orders place the
        // latest key first, so the parity of n decides the first side: it makes the second group
        // to start fall left of the first for LR and right for RL. Four groups under kMiddleOutLR
        // get keys 3, 1, 0, 2.
        if (display == kMiddleInLR)
            front = true;
        else if (display == kMiddleInRL)
            front = false;
        else if (display == kMiddleOutLR)
            front = n % 2 == 0;
        else
            front = n % 2 == 1;
        std::size_t lo = 0;
        std::size_t hi = n; // one past the back-most group not yet assigned
        for (std::uint32_t key : list) {
            if (front)
                v[lo++] = key;
            else
                v[--hi] = key;
            front = !front;
        }
        break;
    }
    case kRandom: {
        std::vector<std::uint32_t> list = keys;
        // Drawn keys are removed, so each start is used exactly once; the index must lie between 0
        // and remaining - 1.
        for (std::size_t i = 0; i < n; ++i) {
            const auto remaining = static_cast<std::int32_t>(list.size());
            const std::int32_t r = RandomInRange(remaining - 1, 0);
            v[i] = list[static_cast<std::size_t>(r)];
            list.erase(list.begin() + r);
        }
        break;
    }
    default: v = keys; break;
    }

    for (auto& unit : units) {
        // Always an exact hit, since keys was built from these same delays and is still sorted.
        const auto it = std::lower_bound(keys.begin(), keys.end(), unit->delay);
        unit->start = v[static_cast<std::size_t>(it - keys.begin())];
    }
    return true;
}
