#include "ui/edit_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwctype>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/font.h"
#include "core/wide_string.h"
#include "platform/toolbox/input.h"
#include "ui/alert_box.h"
#include "ui/localized.h"

using namespace toolbox;

EditText::~EditText()
{
    if (filter_saved && control)
        SetKeyFilter(control, saved_filter);
    if (key_handler)
        RemoveEventHandler(key_handler);
}

bool EditText::Create(Window* window, uint32_t command, const Rect& bounds, const std::wstring& text)
{
    if (!Control::Create(window, command, bounds, text))
        return false;
    if (!NewControl(window, ControlKind::EditText, bounds, text))
        return false;
    SetControlFontStyle(control, false, 10);
    OnAttached();
    return FinishCreate(window, command);
}

bool EditText::OnAttached()
{
    SetControlReference(control, this);
    if (!filter_saved) {
        saved_filter = GetKeyFilter(control);
        filter_saved = true;
    }
    SetKeyFilter(control, [this](ControlRef, char16_t c) { return FilterKey(c); });
    return true;
}

int32_t EditText::GetDefaultHeight() { return 16; }

void EditText::SetCommitHandler(CommitCallback callback, void* argument)
{
    commit_callback = std::move(callback);
    commit_argument = argument;
    if (key_handler || !control)
        return;
    // Tab commits as well; the key then goes on to move the focus, unless
    // the callback took the focus back into the field.
    InstallEventHandler(
        GetControlEventTarget(control), {{Code("keyb"), 1}},
        [this](Event& e) {
            if (e.key_code != kTabKeyCode || !commit_callback)
                return eventNotHandledErr;
            focus_taken = false;
            commit_key = u'\t';
            commit_callback(this, commit_argument);
            commit_key = 0;
            return std::exchange(focus_taken, false) ? noErr : eventNotHandledErr;
        },
        &key_handler);
}

bool EditText::TakeFocus()
{
    if (!control)
        return false;
    // Selected first, so the field is typed over from the moment it has the
    // keyboard.
    SetEditSelection(control, 0, 32767);
    if (SetFocus(control->owner, control) != noErr)
        return false;
    focus_taken = true;
    return true;
}

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return std::iswalpha(wint_t(c)) != 0; }
bool IsDecimalSeparator(char16_t c) { return c == u'.' || c == u','; }
bool IsNumberKey(char16_t c)
{
    return IsDigit(c) || IsDecimalSeparator(c) || c == u'-' || c == u'+' || c == u'e' || c == u'E';
}

// A typed decimal number taken apart into its sign and the ASCII digits
// before and after its separator, which is all that the two readers below
// need to build text that std::from_chars reads the same in every locale.
struct TypedDecimal {
    bool negative = false;
    std::string whole;
    std::string fraction;
};

std::optional<TypedDecimal> SplitDecimal(const std::wstring& text)
{
    size_t first = 0, last = text.size();
    while (first < last && IsWideSpace(text[first]))
        ++first;
    while (last > first && IsWideSpace(text[last - 1]))
        --last;
    TypedDecimal number;
    if (first == last)
        return number;
    size_t i = first;
    if (text[i] == L'-' || text[i] == L'+')
        number.negative = text[i++] == L'-';
    bool separated = false;
    for (; i < last; ++i) {
        const wchar_t c = text[i];
        if (IsDigit(char16_t(c)))
            (separated ? number.fraction : number.whole).push_back(char(c));
        else if (IsDecimalSeparator(char16_t(c)) && !separated)
            separated = true;
        else
            return std::nullopt;
    }
    // A sign or a separator alone says no number.
    if (number.whole.empty() && number.fraction.empty())
        return std::nullopt;
    return number;
}

} // namespace

bool EditText::FilterKey(char16_t c)
{
    if (c == 10 || c == 13 || c == 3) {
        if (commit_callback) {
            commit_key = c == 3 ? u'\x03' : u'\r';
            commit_callback(this, commit_argument);
            commit_key = 0;
        }
        if (!accept_return)
            return false;
    }
    if (c == 28 || c == 29 || c == 8 || c == 127)
        return true;
    switch (filter_mode) {
    case kFilterLetters: return IsLetter(c);
    // Every key a number may be written with goes into a number field,
    // wherever it is typed and however often: dropping one would turn
    // "2,5" into 25, "1.234,5" into 1.2345, "-5" into 5 or "1e3" into 13
    // without a word, while the text as typed is refused, with the field's
    // name, when the field is read. Whether the field takes a sign is its
    // range's to say.
    case kFilterDigits:
    case kFilterSignedInteger:
    case kFilterUnsignedDecimal:
    case kFilterSignedDecimal: return IsNumberKey(c);
    case kFilterIdentifier: {
        if (IsLetter(c) || c == u'_')
            return true;
        if (!IsDigit(c))
            return false;
        int16_t start = 0, end = 0;
        GetEditSelection(control, &start, &end);
        return start > 0;
    }
    default: return true;
    }
}

bool EditText::SetText(const std::wstring& text, bool redraw)
{
    // What the program shows is what the field holds until a typed value is
    // taken in its place.
    taken = text;
    if (SetControlText(control, text) != noErr)
        return false;
    if (redraw)
        Draw1Control(control);
    return true;
}

bool EditText::SetPascalText(const uint8_t* pascal, bool redraw)
{
    std::wstring text;
    if (pascal) {
        for (int i = 1; i <= pascal[0]; ++i)
            text.push_back(wchar_t(pascal[i]));
    }
    return SetText(text, redraw);
}

bool EditText::Clear(bool redraw) { return SetText(L"", redraw); }

std::wstring EditText::GetText()
{
    std::wstring text;
    if (GetControlText(control, &text) != noErr)
        return {};
    return text;
}

int32_t EditText::GetTextLength() { return int32_t(GetText().size()); }

bool EditText::SetInt(int32_t value, bool redraw)
{
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    return SetText(std::wstring(digits, end), redraw);
}

int32_t EditText::GetInt() { return ParseWideInt(GetText().c_str(), nullptr); }

void EditText::Refuse(WindowRef parent, int32_t title, int32_t message, AlertArgs args)
{
    AlertBox::ShowFormatted(parent, title, message, args);
    SetText(taken, true);
}

std::optional<int64_t> EditText::ReadIntegerOrRefuse(
    WindowRef parent, int32_t name, int64_t minimum, int64_t maximum, int32_t range)
{
    // "Not a Number" and "The value of “<field>” is not a whole number…";
    // "Value Out of Range" and the range's message.
    constexpr int32_t kNotANumberTitle = 10002;
    constexpr int32_t kNotAWholeNumber = 155;
    constexpr int32_t kRangeTitle = 10001;
    const std::optional<int64_t> whole = ReadInteger();
    if (!whole) {
        Refuse(parent, kNotANumberTitle, kNotAWholeNumber, {ui::LocalizedOrKey(name)});
        return std::nullopt;
    }
    if (*whole < minimum || *whole > maximum) {
        Refuse(
            parent, kRangeTitle, range, {ui::LocalizedOrKey(name), IntToWideString(minimum), IntToWideString(maximum)});
        return std::nullopt;
    }
    Take();
    return whole;
}

bool EditText::SetDouble(double value, int32_t width, int32_t precision, bool redraw)
{
    return SetText(FormatDouble(value, width, precision), redraw);
}

double EditText::GetDouble() { return WideToDouble(GetText().c_str()); }

bool EditText::SetFont(const Font& font)
{
    int16_t size = control ? control->font_size : 0;
    if (SetControlFont(control, font.GetName(), font.GetStyle(), size) != noErr)
        return false;
    Draw1Control(control);
    return true;
}

std::optional<double> EditText::ParseDecimal(const std::wstring& text)
{
    const std::optional<TypedDecimal> number = SplitDecimal(text);
    if (!number)
        return std::nullopt;
    const std::string digits = (number->whole.empty() ? "0" : number->whole) + "." + number->fraction + "0";
    double value = 0;
    const char* first = digits.data();
    const char* last = first + digits.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too many digits for a double: past its largest value, or so close
        // to 0 that only 0 is left.
        value
            = number->whole.find_first_not_of('0') != std::string::npos ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return number->negative ? -value : value;
}

std::optional<int64_t> EditText::ParseInteger(const std::wstring& text)
{
    size_t first = 0, last = text.size();
    while (first < last && IsWideSpace(text[first]))
        ++first;
    while (last > first && IsWideSpace(text[last - 1]))
        --last;
    if (first == last)
        return 0;
    bool negative = false;
    if (text[first] == L'-' || text[first] == L'+')
        negative = text[first++] == L'-';
    std::string digits = negative ? "-" : "";
    for (size_t i = first; i < last; ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return std::nullopt;
        digits.push_back(char(text[i]));
    }
    // A sign alone says no number.
    if (first == last)
        return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range)
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return value;
}

std::optional<int64_t> EditText::SecondsTextToMilliseconds(const std::wstring& text, int64_t max_ms)
{
    const std::optional<TypedDecimal> number = SplitDecimal(text);
    if (!number)
        return std::nullopt;
    max_ms = std::max<int64_t>(max_ms, 0);
    const int64_t sign = number->negative ? -1 : 1;
    // More whole seconds than 64 bits hold are past any limit.
    const size_t significant = std::min(number->whole.find_first_not_of('0'), number->whole.size());
    const std::string_view whole = std::string_view(number->whole).substr(significant);
    uint64_t seconds = 0;
    if (!whole.empty() && std::from_chars(whole.data(), whole.data() + whole.size(), seconds).ec != std::errc())
        return sign * max_ms;
    if (seconds > uint64_t(max_ms) / 1000)
        return sign * max_ms;
    // The first three decimals are the milliseconds; the rest is cut.
    const std::string fraction = (number->fraction + "000").substr(0, 3);
    uint64_t milliseconds = 0;
    std::from_chars(fraction.data(), fraction.data() + fraction.size(), milliseconds);
    return sign * int64_t(std::min<uint64_t>(seconds * 1000 + milliseconds, uint64_t(max_ms)));
}

std::wstring EditText::FormatDouble(double value, int32_t width, int32_t precision)
{
    // A precision of 0 means none given: no decimals with a width, the six of
    // a plain fixed-point conversion without one.
    int32_t decimals = precision != 0 ? precision : (width != 0 ? 0 : 6);
    if (decimals < 0)
        decimals = 6;
    if (decimals > 60)
        decimals = 60;
    std::string text;
    if (!std::isfinite(value)) {
        text = std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    } else {
        char buffer[400];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
        text = ec == std::errc() ? std::string(buffer, end) : std::string("0");
    }
    // A negative width aligns to the left, as a field width does.
    int32_t pad = std::min<int32_t>(std::abs(width), 255) - int32_t(text.size());
    if (pad > 0) {
        if (width > 0)
            text.insert(0, size_t(pad), ' ');
        else
            text.append(size_t(pad), ' ');
    }
    return std::wstring(text.begin(), text.end());
}
