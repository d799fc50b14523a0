#include "ui/edit_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwctype>
#include <limits>
#include <string>
#include <utility>

#include "core/font.h"
#include "core/wide_string.h"
#include "platform/toolbox/input.h"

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
            commit_callback(this, commit_argument);
            return std::exchange(focus_taken, false) ? noErr : eventNotHandledErr;
        },
        &key_handler);
}

bool EditText::TakeFocus()
{
    if (!control || SetFocus(control->owner, control) != noErr)
        return false;
    SetEditSelection(control, 0, 32767);
    focus_taken = true;
    return true;
}

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return std::iswalpha(wint_t(c)) != 0; }

} // namespace

// Whether a '.' may be typed: not when the text already has one outside the
// selection that the typing replaces.
bool EditText::OnePointAllowed()
{
    std::wstring text = GetText();
    int16_t start = 0, end = 0;
    bool have_selection = GetEditSelection(control, &start, &end) == noErr;
    if (have_selection && end > start) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == L'.' && (int32_t(i) < start || int32_t(i) >= end))
                return false;
        }
        return true;
    }
    return text.find(L'.') == std::wstring::npos;
}

bool EditText::FilterKey(char16_t c)
{
    if (c == 10 || c == 13 || c == 3) {
        if (commit_callback)
            commit_callback(this, commit_argument);
        if (!accept_return)
            return false;
    }
    if (c == 28 || c == 29 || c == 8 || c == 127)
        return true;
    switch (filter_mode) {
    case kFilterLetters: return IsLetter(c);
    case kFilterDigits: return IsDigit(c);
    case kFilterSignedInteger: return IsDigit(c) || c == u'-';
    case kFilterUnsignedDecimal:
        if (IsDigit(c))
            return true;
        return c == u'.' && OnePointAllowed();
    case kFilterSignedDecimal:
        if (IsDigit(c) || c == u'-')
            return true;
        return c == u'.' && OnePointAllowed();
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

int64_t EditText::SecondsTextToMilliseconds(const std::wstring& text, int64_t max_ms)
{
    size_t i = 0;
    while (i < text.size() && text[i] == L' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        negative = text[i++] == L'-';
    int64_t whole = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        whole = std::min<int64_t>(whole * 10 + (text[i] - L'0'), max_ms);
    int64_t fraction = 0;
    int digits = 0;
    if (i < text.size() && text[i] == L'.') {
        for (++i; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
            if (digits < 3) {
                fraction = fraction * 10 + (text[i] - L'0');
                ++digits;
            }
        }
    }
    for (; digits < 3; ++digits)
        fraction *= 10;
    if (negative)
        return 0;
    return std::min<int64_t>(whole * 1000 + fraction, max_ms);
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
