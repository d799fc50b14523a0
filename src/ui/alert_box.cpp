/*
 * Turns a style word and a printf-like format into a standard alert and maps the chosen button
 * back to one of three answer codes. The other entry points all end in Show, which formats the
 * message, reduces the style to one button set and one icon, and picks Sheet for a valid parent
 * window or Modal otherwise. Sheet falls back to Modal when the sheet cannot be shown.
 */
#include "ui/alert_box.h"

#include <charconv>
#include <vector>

#include "platform/toolbox/alerts.h"
#include "ui/localized.h"

using namespace toolbox;

namespace {

constexpr uint32_t kButtonSets[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40};

// The first set bit of the style in table order; none counts as OK alone.
uint32_t ButtonSet(uint32_t style)
{
    // A style of 0x106 gives 0x2: bit 0x1 is not set, 0x2 is, and 0x4 is not looked at any more.
    for (uint32_t set : kButtonSets) {
        if (style & set)
            return set;
    }
    return 0x1;
}

// With several icon bits stop wins over caution and caution over note, so 0x300 gives Stop; with
// none the alert is Plain.
AlertKind KindOf(uint32_t style)
{
    if (style & kAlertIconStop)
        return AlertKind::Stop;
    if (style & kAlertIconCaution)
        return AlertKind::Caution;
    if (style & kAlertIconNote)
        return AlertKind::Note;
    return AlertKind::Plain;
}

// OK, Cancel, Yes and No are localized; a missing one leaves its button
// without text.
std::wstring ButtonText(int32_t number)
{
    std::wstring text;
    ui::FindLocalized(number, &text);
    return text;
}

// The slot a text goes into decides the answer. With Yes and No alone, No takes the cancel slot;
// the three-button sets keep their negative choice in the other slot. ModalAnswer and Sheet map
// back by this same layout, so the three have to change together.
void FillButtons(uint32_t set, AlertParams& p)
{
    switch (set) {
    case 0x2:
        p.default_text = ButtonText(11100);
        p.cancel_text = ButtonText(11101);
        break;
    case 0x4:
        p.default_text = L"Retry";
        p.cancel_text = ButtonText(11101);
        break;
    case 0x8:
        p.default_text = ButtonText(11102);
        p.cancel_text = ButtonText(11103);
        break;
    case 0x10:
        p.default_text = ButtonText(11102);
        p.cancel_text = ButtonText(11101);
        p.other_text = ButtonText(11103);
        p.has_other = true;
        break;
    case 0x20:
        p.default_text = L"Save";
        p.cancel_text = L"Cancel";
        p.other_text = L"Don't Save";
        p.has_other = true;
        break;
    case 0x40:
        p.default_text = L"Retry";
        p.cancel_text = L"Ignore";
        p.other_text = L"Abort";
        p.has_other = true;
        break;
    default: return; // the standard OK alone
    }
    // Reached by each set except OK alone, which has returned above and so gets no cancel button
    // from here.
    p.has_default_text = true;
    p.has_cancel = true;
    p.cancel_button = 2;
}

void SetParameterValues(AlertParams& p)
{
    p.movable = true;
    p.help_button = false;
    p.position = 0;
    p.flags = 4;
    p.default_button = 1;
}

// Item 1 is the default button and item 3 the other one. Item 2 therefore means No for Yes/No
// (0x8) but Cancel for Yes/Cancel/No (0x10), where item 3 is No.
uint32_t ModalAnswer(uint32_t set, int16_t item)
{
    if (set == 0x1)
        return kAlertOk;
    if (item == 1)
        return kAlertOk;
    if (set == 0x8)
        return kAlertNo;
    return item == 3 ? kAlertNo : kAlertCancel;
}

uint32_t Modal(uint32_t set, AlertKind kind, const std::wstring& title, const std::wstring& message)
{
    AlertParams params;
    SetParameterValues(params);
    FillButtons(set, params);
    WindowRef alert = nullptr;
    // A failure answers Cancel for each set, even for OK alone and Yes/No, whose buttons cannot
    // give that answer.
    if (CreateStandardAlert(kind, title, message, params, &alert) != noErr)
        return kAlertCancel;
    int16_t item = 0;
    if (RunStandardAlert(alert, &item) != noErr)
        return kAlertCancel;
    return ModalAnswer(set, item);
}

// Blocks the caller until the sheet is answered or gone, by running the pending events itself
// instead of a modal loop.
uint32_t Sheet(WindowRef parent, uint32_t set, AlertKind kind, const std::wstring& title, const std::wstring& message)
{
    AlertParams params;
    // Only these sets get their own buttons on a sheet; the others show the
    // standard OK.
    bool own_buttons = set == 0x8 || set == 0x10 || set == 0x20;
    if (own_buttons) {
        SetParameterValues(params);
        FillButtons(set, params);
    }
    WindowRef sheet = nullptr;
    if (CreateStandardSheet(kind, title, message, params, parent, &sheet) != noErr)
        return kAlertCancel;
    uint32_t answer = 0;
    bool answered = false;
    EventHandlerRef handler;
    InstallEventHandler(
        GetWindowEventTarget(sheet), {{Code("cntl"), 1}},
        [&](Event& e) {
            uint32_t command = e.control ? e.control->command : 0;
            bool known
                = command == kAlertDefaultCommand || command == kAlertCancelCommand || command == kAlertOtherCommand;
            // An event without a control, or with another command, still ends the wait; the answer
            // 0 then counts as declining.
            answer = known ? command : 0;
            answered = true;
            MarkAlertAnswered(sheet);
            return noErr;
        },
        &handler);
    WaitForOtherAlerts(sheet);
    // The question is still asked when the sheet cannot be shown: the unused sheet is disposed of
    // first, and Modal then gives the set its own buttons.
    if (ShowSheetWindow(sheet, parent) != noErr) {
        DisposeWindow(sheet);
        return Modal(set, kind, title, message);
    }
    // The rest of the application keeps receiving its events meanwhile. When
    // nothing more can arrive, or the sheet went with its parent, the sheet
    // counts as declined.
    while (!answered && IsValidWindow(sheet)) {
        if (!RunPendingEvents())
            break;
    }
    // The handler writes to this function's locals by reference, so it must not outlive the call.
    RemoveEventHandler(handler);
    // The sheet may already have gone with its parent, and then there is nothing left to hide or
    // dispose of.
    if (IsValidWindow(sheet)) {
        HideSheetWindow(sheet);
        DisposeWindow(sheet);
    }
    if (set == 0x8)
        return answer == kAlertDefaultCommand ? kAlertOk : kAlertNo;
    if (set == 0x10 || set == 0x20) {
        if (answer == kAlertDefaultCommand)
            return kAlertOk;
        return answer == kAlertOtherCommand ? kAlertNo : kAlertCancel;
    }
    // The sets shown with the standard OK end here, so on a sheet Retry/Ignore/Abort (0x40) never
    // answers No, although item 3 does so in ModalAnswer.
    return answer == kAlertDefaultCommand ? kAlertOk : kAlertCancel;
}

// The longest value, -9223372036854775808, takes 20 characters, so the 24 always suffice and the
// error code need not be looked at.
std::wstring Decimal(int64_t v)
{
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    return std::wstring(digits, end);
}

// The buffer holds any 64-bit value in base 10 (20 digits) or 16 (16 digits), the two bases used
// here; base 2 would need up to 64. to_chars writes small letters, hence the separate step for
// capitals.
std::wstring Unsigned(uint64_t v, int base, bool upper)
{
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v, base);
    std::wstring out(digits, end);
    if (upper) {
        for (auto& c : out)
            c = wchar_t(c >= L'a' && c <= L'f' ? c - 32 : c);
    }
    return out;
}

std::wstring AsText(const AlertArg& arg)
{
    if (auto* s = std::get_if<std::wstring>(&arg))
        return *s;
    return Decimal(std::get<int64_t>(arg));
}

int64_t AsNumber(const AlertArg& arg)
{
    if (auto* n = std::get_if<int64_t>(&arg))
        return *n;
    return 0;
}

} // namespace

// Walks the format once and copies plain characters, so "%d of %d" with 2 and 5 gives "2 of 5".
// Replaced text goes straight to the output and is not scanned again: a percent sign inside an
// argument stays a percent sign.
std::wstring AlertBox::Format(const std::wstring& format, AlertArgs args)
{
    std::vector<AlertArg> list(args);
    size_t next = 0;
    std::wstring out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%') {
            out.push_back(format[i]);
            continue;
        }
        // %[flags][width][.precision][length]conversion
        size_t j = i + 1;
        bool left = false, zero = false;
        while (j < format.size() && std::wstring(L"-+ #0").find(format[j]) != std::wstring::npos) {
            if (format[j] == L'-')
                left = true;
            if (format[j] == L'0')
                zero = true;
            ++j;
        }
        size_t width = 0;
        // The limit is applied at each digit, so a long run of digits can neither overflow nor ask
        // for endless padding: 99999 ends as 1024.
        while (j < format.size() && format[j] >= L'0' && format[j] <= L'9')
            width = std::min<size_t>(width * 10 + (format[j++] - L'0'), 1024);
        // -1 means that no precision was given. A point without digits means 0, which cuts a text
        // to nothing.
        long precision = -1;
        if (j < format.size() && format[j] == L'.') {
            precision = 0;
            ++j;
            while (j < format.size() && format[j] >= L'0' && format[j] <= L'9')
                precision = std::min<long>(precision * 10 + (format[j++] - L'0'), 1024);
        }
        bool wide = false;
        // Length letters are skipped without effect, because the argument itself tells whether it
        // is a number or a text; %ls and %s give the same.
        while (j < format.size() && std::wstring(L"hlLqjzt").find(format[j]) != std::wstring::npos) {
            if (format[j] == L'l')
                wide = true;
            ++j;
        }
        (void)wide;
        // The format ended inside a conversion: the rest is shown as written, from the percent
        // sign on.
        if (j >= format.size()) {
            out.append(format, i, std::wstring::npos);
            break;
        }
        wchar_t conversion = format[j];
        std::wstring piece;
        bool numeric = false;
        // A conversion beyond the last argument has a null argument and an empty piece, which is
        // still padded to its width.
        const AlertArg* arg = next < list.size() ? &list[next] : nullptr;
        switch (conversion) {
        case L'%':
            out.push_back(L'%');
            i = j;
            continue;
        case L'd':
        case L'i':
            numeric = true;
            if (arg)
                piece = std::holds_alternative<int64_t>(*arg) ? Decimal(AsNumber(*arg)) : AsText(*arg);
            break;
        // The value is cut to 32 bits here and for %x, so -1 shows as 4294967295 or ffffffff,
        // while %d keeps all 64 bits.
        case L'u':
            numeric = true;
            if (arg)
                piece = std::holds_alternative<int64_t>(*arg) ? Unsigned(uint32_t(AsNumber(*arg)), 10, false)
                                                              : AsText(*arg);
            break;
        case L'x':
        case L'X':
            numeric = true;
            if (arg)
                piece = std::holds_alternative<int64_t>(*arg)
                    ? Unsigned(uint32_t(AsNumber(*arg)), 16, conversion == L'X')
                    : AsText(*arg);
            break;
        case L'c':
            if (arg)
                piece = std::holds_alternative<int64_t>(*arg) ? std::wstring(1, wchar_t(AsNumber(*arg))) : AsText(*arg);
            break;
        case L's':
        case L'S':
        case L'@':
            if (arg)
                piece = AsText(*arg);
            // Precision shortens texts only: %.3s with "abcdef" gives "abc". For numbers it is
            // parsed and then ignored.
            if (precision >= 0 && piece.size() > size_t(precision))
                piece.resize(size_t(precision));
            break;
        default:
            // Not a conversion we know: shown as written, taking no argument.
            out.append(format, i, j - i + 1);
            i = j;
            continue;
        }
        if (arg)
            ++next;
        if (piece.size() < width) {
            size_t pad = width - piece.size();
            if (left)
                piece.append(pad, L' ');
            else if (zero && numeric) {
                // Zeros go behind a minus sign: %05d with -42 has 3 characters, needs 2 more and
                // becomes -0042. The - flag is tested first and so overrides the zero flag.
                size_t at = (!piece.empty() && piece[0] == L'-') ? 1 : 0;
                piece.insert(at, pad, L'0');
            } else
                piece.insert(0, pad, L' ');
        }
        out += piece;
        i = j;
    }
    return out;
}

uint32_t AlertBox::Show(
    WindowRef parent, uint32_t style, const std::wstring& title, const std::wstring& format, AlertArgs args)
{
    std::wstring message = Format(format, args);
    uint32_t set = ButtonSet(style);
    AlertKind kind = KindOf(style);
    if (parent && IsValidWindow(parent))
        return Sheet(parent, set, kind, title, message);
    return Modal(set, kind, title, message);
}

uint32_t AlertBox::ShowInfoText(WindowRef parent, const std::wstring& title, const std::wstring& format, AlertArgs args)
{
    // 1025 is 0x401, the OK button with the note icon.
    return Show(parent, 1025, title, format, args);
}

uint32_t AlertBox::ShowErrorText(
    WindowRef parent, const std::wstring& title, const std::wstring& format, AlertArgs args)
{
    // 257 is 0x101, the OK button with the stop icon.
    return Show(parent, 257, title, format, args);
}

uint32_t AlertBox::ShowErrorCode(WindowRef parent, int32_t code)
{
    std::wstring number = Decimal(code);
    // The number goes in as a text to match %ls: code -43 gives the title "Err: -43" and the
    // message "Type: -43".
    return Show(parent, 257, L"Err: " + number, L"Type: %ls", {number});
}

uint32_t AlertBox::ShowLocalized(
    WindowRef parent, uint32_t style, int32_t title_number, int32_t format_number, AlertArgs args)
{
    // The looked-up format takes the arguments strictly in order. Positional forms such as %1$s
    // are not understood, so each translation has to keep the order of the conversions.
    return Show(parent, style, ui::LocalizedOrKey(title_number), ui::LocalizedOrKey(format_number), args);
}

uint32_t AlertBox::ShowFormatted(WindowRef parent, int32_t title_number, int32_t format_number, AlertArgs args)
{
    return Show(parent, 257, ui::LocalizedOrKey(title_number), ui::LocalizedOrKey(format_number), args);
}

uint32_t AlertBox::ShowInfoFormatted(WindowRef parent, int32_t title_number, int32_t format_number, AlertArgs args)
{
    return Show(parent, 1025, ui::LocalizedOrKey(title_number), ui::LocalizedOrKey(format_number), args);
}
