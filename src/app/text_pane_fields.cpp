// The property fields of the Text tab: how each shows the current item's
// value, reads it back, checks it and stores it.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "app/main_window.h"
#include "app/text_pane.h"
#include "core/wide_string.h"
#include "ui/alert_box.h"
#include "ui/localized.h"

using namespace toolbox;

namespace {

constexpr int32_t kRangeTitle = 10001;
constexpr int32_t kNotANumberTitle = 10002;
// "The value of “<field>” is not a number…", with the field's name from the
// strings below.
constexpr int32_t kNotANumber = 147;
// "The value of “<field>” is not a whole number…", for the integer fields.
constexpr int32_t kNotAWholeNumber = 155;
// "The value of “<field>” must lie between %ls and %ls.", for the fields
// without a message of their own.
constexpr int32_t kNamedRange = 146;
constexpr FourCharCode kPaneIconType = Code("iTxp");
// A time typed in seconds becomes at most this many milliseconds before the
// field's own range applies.
constexpr int64_t kMaxConvertedMs = 4294967295;
constexpr double kHuge = std::numeric_limits<double>::max();

std::wstring Widen(const char* first, const char* last) { return std::wstring(first, last); }

std::wstring IntegerText(double value)
{
    char digits[32];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, int64_t(value));
    return Widen(digits, end);
}

// The stored percentage without its fraction, however large.
std::wstring PercentText(double value)
{
    if (!std::isfinite(value))
        return EditText::FormatDouble(value, 0, 2);
    char digits[400];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, std::trunc(value), std::chars_format::fixed, 0);
    return ec == std::errc() ? Widen(digits, end) : std::wstring(L"0");
}

// Milliseconds as seconds with two decimals, cut rather than rounded as the
// Start Time column cuts them, so that 21466 ms reads 21.46 in both.
std::wstring SecondsText(double milliseconds)
{
    if (!(milliseconds >= 0 && milliseconds < 1e15))
        return EditText::FormatDouble(milliseconds / 1000.0, 0, 2);
    const auto hundredths = static_cast<std::uint64_t>(milliseconds) / 10;
    const std::uint64_t part = hundredths % 100;
    return UnsignedToWideString(hundredths / 100) + (part < 10 ? L".0" : L".") + UnsignedToWideString(part);
}

std::wstring ShownText(TextPane::Format format, double value)
{
    switch (format) {
    case TextPane::Format::kSeconds: return SecondsText(value);
    case TextPane::Format::kDegrees: return EditText::FormatDouble(value, 0, 1);
    case TextPane::Format::kPercent: return PercentText(value);
    default: return IntegerText(value);
    }
}

// A limit in milliseconds as seconds, as the field shows them but without
// the zeros the decimals end in: 2000000 reads "2000", 1500 "1.5".
std::wstring SecondsLimitText(double milliseconds)
{
    std::wstring text = EditText::FormatDouble(milliseconds / 1000.0, 0, 2);
    if (text.find(L'.') != std::wstring::npos) {
        while (text.ends_with(L'0'))
            text.pop_back();
        if (text.ends_with(L'.'))
            text.pop_back();
    }
    return text;
}

// The value typed into a field; none when a decimal field holds no number.
std::optional<double> ReadValue(TextPane::Format format, const std::wstring& text)
{
    switch (format) {
    case TextPane::Format::kSeconds: {
        const std::optional<int64_t> ms = EditText::SecondsTextToMilliseconds(text, kMaxConvertedMs);
        return ms ? std::optional<double>(double(*ms)) : std::nullopt;
    }
    case TextPane::Format::kDegrees: return EditText::ParseDecimal(text);
    default: {
        // Base 10 in 64 bits, saturating: a number of more than 32 bits stays
        // out of every field's range instead of wrapping into it. Only a
        // sign and digits are a whole number; "2,5" is never read as 2.
        const std::optional<int64_t> whole = EditText::ParseInteger(text);
        return whole ? std::optional<double>(double(*whole)) : std::nullopt;
    }
    }
}

// The name a refusal gives a field, as a string number.
int32_t FieldName(const TextPane::Row& row)
{
    static const std::pair<FourCharCode, int32_t> kNames[]
        = {{Code("eSta"), 149}, {Code("eDur"), 150}, {Code("eRot"), 151}, {Code("eSk0"), 152}, {Code("eSk1"), 153},
            {Code("eTxx"), 163}, {Code("eTxy"), 164}, {Code("eLed"), 165}, {Code("eTrk"), 166}, {Code("eLop"), 167},
            {Code("eAlp"), 168}, {Code("eScx"), 169}, {Code("eScy"), 170}};
    for (const auto& [code, name] : kNames) {
        if (Code(row.code) == code)
            return name;
    }
    return 0;
}

} // namespace

std::span<const TextPane::Row> TextPane::Rows()
{
    using F = Format;
    using E = Enable;
    using L = Leave;
    static const Row kRows[] = {
        {"eTxt", &TextPane::text_field, nullptr, 0, false, F::kText, nullptr, nullptr, 0, 0, 0, E::kAlways,
            L::kStoreChainKeepRow, true},
        {"eTxx", &TextPane::x_field, nullptr, kFilterSignedInteger, true, F::kInteger,
            [](const text_item& i) { return double(i.x); }, [](text_item& i, double v) { return i.SetX(int64_t(v)); },
            123, text_item::MinX(), text_item::MaxX(), E::kUnlessAligned, L::kStore, true},
        {"eTxy", &TextPane::y_field, nullptr, kFilterSignedInteger, true, F::kInteger,
            [](const text_item& i) { return double(i.y); }, [](text_item& i, double v) { return i.SetY(int64_t(v)); },
            124, text_item::MinY(), text_item::MaxY(), E::kUnlessAligned, L::kStore, true},
        {"eLed", &TextPane::leading_field, nullptr, kFilterSignedInteger, true, F::kInteger,
            [](const text_item& i) { return double(i.leading); },
            [](text_item& i, double v) { return i.SetLeading(int64_t(v)); }, 125, text_item::MinLeading(),
            text_item::MaxLeading(), E::kAlways, L::kStore, true},
        {"eTrk", &TextPane::tracking_field, nullptr, kFilterSignedInteger, true, F::kInteger,
            [](const text_item& i) { return double(i.tracking); },
            [](text_item& i, double v) { return i.SetTracking(int64_t(v)); }, 126, text_item::MinTracking(),
            text_item::MaxTracking(), E::kAlways, L::kStore, true},
        {"", nullptr, &TextPane::StoreAlignment},
        {"eRot", &TextPane::rotation_field, nullptr, kFilterSignedDecimal, true, F::kDegrees,
            [](const text_item& i) { return i.skew0; },
            [](text_item& i, double v) {
                i.SetSkew(v, v);
                return true;
            },
            0, -kHuge, kHuge, E::kWhenRotating, L::kChecked, true},
        {"eSk0", &TextPane::skew0_field, nullptr, kFilterSignedDecimal, true, F::kDegrees,
            [](const text_item& i) { return i.skew0; },
            [](text_item& i, double v) {
                i.SetSkew0(v);
                return true;
            },
            0, -kHuge, kHuge, E::kWhenSkewing, L::kChecked, true},
        {"eSk1", &TextPane::skew1_field, nullptr, kFilterSignedDecimal, true, F::kDegrees,
            [](const text_item& i) { return i.skew1; },
            [](text_item& i, double v) {
                i.SetSkew1(v);
                return true;
            },
            0, -kHuge, kHuge, E::kWhenSkewing, L::kChecked, true},
        {"", nullptr, &TextPane::StoreRotateType},
        {"eSta", &TextPane::start_field, nullptr, kFilterUnsignedDecimal, true, F::kSeconds,
            [](const text_item& i) { return double(i.start_time); },
            [](text_item& i, double v) { return i.SetStartTime(int64_t(v)); }, 127, text_item::MinStartTime(),
            text_item::MaxStartTime(), E::kUnlessChained, L::kStoreChainKeepRow, true},
        {"eDur", &TextPane::duration_field, nullptr, kFilterUnsignedDecimal, true, F::kSeconds,
            [](const text_item& i) { return double(i.duration); },
            [](text_item& i, double v) { return i.SetDuration(int64_t(v)); }, 128, text_item::MinDuration(),
            text_item::MaxDuration(), E::kAlways, L::kStoreAndChain, true},
        {"", nullptr, &TextPane::StoreChainAndLoop},
        {"eLop", &TextPane::loop_count_field, nullptr, kFilterDigits, true, F::kInteger,
            [](const text_item& i) { return double(i.loop_count); },
            [](text_item& i, double v) {
                i.SetLoopCount(uint32_t(v));
                return true;
            },
            kNamedRange, 0, double(text_item::MaxLoopCount()), E::kWhenRepeating, L::kStore, false},
        {"", nullptr, &TextPane::StoreFontAndColor},
        {"eAlp", &TextPane::alpha_field, nullptr, kFilterDigits, true, F::kInteger,
            [](const text_item& i) { return double(i.alpha); },
            [](text_item& i, double v) { return i.SetAlpha(int64_t(v)); }, 122, text_item::MinAlpha(),
            text_item::MaxAlpha(), E::kAlways, L::kStore, false},
        {"eScx", &TextPane::scale_x_field, nullptr, kFilterDigits, true, F::kPercent,
            [](const text_item& i) { return i.scale_x; }, [](text_item& i, double v) { return i.SetScaleX(v); },
            kNamedRange, 0, double(INT32_MAX), E::kAlways, L::kStore, true},
        {"eScy", &TextPane::scale_y_field, nullptr, kFilterDigits, true, F::kPercent,
            [](const text_item& i) { return i.scale_y; }, [](text_item& i, double v) { return i.SetScaleY(v); },
            kNamedRange, 0, double(INT32_MAX), E::kAlways, L::kStore, true},
        {"", nullptr, &TextPane::StoreEffect},
    };
    return kRows;
}

const TextPane::Row& TextPane::RowFor(const char (&code)[5])
{
    for (const Row& row : Rows()) {
        if (row.field && Code(row.code) == Code(code))
            return row;
    }
    return Rows().front();
}

std::span<const TextPane::Choice> TextPane::HAlignChoices()
{
    static const Choice kChoices[] = {
        {"bLft", &TextPane::left_button, kAlignLeft},
        {"bCnh", &TextPane::center_button, kAlignCenter},
        {"bRit", &TextPane::right_button, kAlignRight},
    };
    return kChoices;
}

std::span<const TextPane::Choice> TextPane::VAlignChoices()
{
    static const Choice kChoices[] = {
        {"bTop", &TextPane::top_button, kAlignTop},
        {"bCnv", &TextPane::middle_button, kAlignMiddle},
        {"bBot", &TextPane::bottom_button, kAlignBottom},
    };
    return kChoices;
}

std::span<const TextPane::Choice> TextPane::RotateChoices()
{
    static const Choice kChoices[] = {
        {"rRot", &TextPane::rotate_button, kRotateNormal},
        {"rSkw", &TextPane::skew_button, kRotateSkew},
    };
    return kChoices;
}

std::span<const TextPane::Choice> TextPane::LoopChoices()
{
    static const Choice kChoices[] = {
        {"rPly", &TextPane::play_once_button, kItemLoopNone},
        {"rLop", &TextPane::repeat_button, kItemLoopTimes},
        {"rFvr", &TextPane::forever_button, kItemLoopForever},
    };
    return kChoices;
}

void TextPane::Check(std::span<const Choice> group, uint32_t code)
{
    for (const Choice& c : group)
        (this->*c.button).SetChecked(Code(c.code) == code, true);
}

std::optional<uint32_t> TextPane::CheckedValue(std::span<const Choice> group)
{
    for (const Choice& c : group) {
        if ((this->*c.button).IsChecked())
            return c.value;
    }
    return std::nullopt;
}

uint32_t TextPane::CodeFor(std::span<const Choice> group, uint32_t value)
{
    for (const Choice& c : group) {
        if (c.value == value)
            return Code(c.code);
    }
    return Code(group.front().code);
}

bool TextPane::BindFields()
{
    bool bound = true;
    for (const Row& row : Rows()) {
        if (!row.field)
            continue;
        EditText& field = FieldOf(row);
        bound = BindControl(Code(row.code), &field) && bound;
        field.SetFilterMode(row.filter);
        if (row.commit_keys)
            field.SetCommitHandler([this](EditText* f, void*) { OnFieldCommit(f); }, nullptr);
    }
    // The text takes line breaks; its font is the item's.
    text_field.SetAcceptReturn(true);
    // Return stays a line break, so the text has no commit keys; Tab leaves
    // it for the next field as a click elsewhere does, and the list shows
    // the new text at once. The key then goes on to move the focus.
    if (ControlRef text = *text_field.GetControlHandle(); text && !text_tab_handler) {
        InstallEventHandler(
            GetControlEventTarget(text), {{Code("keyb"), 1}},
            [this](Event& e) {
                if (e.key_code == kTabKeyCode)
                    OnFieldCommit(&text_field);
                return OSStatus(eventNotHandledErr);
            },
            &text_tab_handler);
    }

    const std::pair<const char*, Control*> others[] = {
        {"bFnt", &font_button},
        {"bCol", &color_button},
        {"cAld", &align_box},
        {"cChn", &chain_box},
        {"sSta", &start_label},
        {"sDur", &duration_label},
        {"sCol", &color_label},
        {"sAlp", &alpha_label},
        {"sTrk", &tracking_label},
        {"sLed", &leading_label},
        {"sAld", &align_label},
        {"sTxx", &x_label},
        {"sTxy", &y_label},
        {"sScx", &scale_x_label},
        {"sScy", &scale_y_label},
        {"sSpx", &scale_x_percent},
        {"sSpy", &scale_y_percent},
        {"sLoo", &loop_label},
        {"sRot", &angle_label},
        {"sSk0", &skew0_label},
        {"sSk1", &skew1_label},
    };
    for (const auto& [code, control] : others) {
        FourCharCode signature = 0;
        CodeFromText(code, signature);
        bound = BindControl(signature, control) && bound;
    }
    // The alignment buttons show icons 3000 to 3005 in this order.
    int32_t icon = 3000;
    for (auto group : {HAlignChoices(), VAlignChoices()}) {
        for (const Choice& c : group) {
            bound = BindControl(Code(c.code), &(this->*c.button)) && bound;
            (this->*c.button).SetIcon(icon++, kPaneIconType);
        }
    }
    for (auto group : {RotateChoices(), LoopChoices()}) {
        for (const Choice& c : group)
            bound = BindControl(Code(c.code), &(this->*c.button)) && bound;
    }
    return bound;
}

void TextPane::ShowRow(const Row& row)
{
    if (!current || !row.field)
        return;
    const std::wstring text = row.format == Format::kText ? current->text : ShownText(row.format, row.get(*current));
    FieldOf(row).SetText(text, true);
    shown[IndexOf(row)] = text;
}

void TextPane::ShowItem(text_item* item, bool tell_palette)
{
    // A refused value has shown its alert; the other item is shown anyway.
    CommitAndChain();
    if (!item) {
        ClearFields();
        return;
    }
    EnableFields(true);
    current = item;
    for (const Row& row : Rows())
        ShowRow(row);
    align_box.SetChecked(item->align_to_doc, true);
    OnAlignToDocument();
    SelectHAlign(CodeFor(HAlignChoices(), item->halign));
    SelectVAlign(CodeFor(VAlignChoices(), item->valign));
    font_button.SetFont(item->style.font, true);
    color_button.SetColor(item->style.colour, true);
    ApplyFontToTextField();
    SelectRotateMode(CodeFor(RotateChoices(), item->rotate_type));
    chain_box.SetChecked(item->start_after_previous, true);
    start_field.Enable(!item->start_after_previous);
    SelectLoopMode(CodeFor(LoopChoices(), item->loop));
    if (tell_palette && main_window)
        main_window->ShowEffectInPalette(item->Fx());
}

void TextPane::RefuseRow(const Row& row)
{
    // The limits are given in the unit the field is typed in: a time typed
    // in seconds is refused in seconds.
    if (row.format == Format::kSeconds) {
        AlertBox::ShowFormatted(
            window, kRangeTitle, row.alert, {SecondsLimitText(row.minimum), SecondsLimitText(row.maximum)});
    } else if (row.alert == kNamedRange) {
        AlertBox::ShowFormatted(window, kRangeTitle, row.alert,
            {ui::LocalizedOrKey(FieldName(row)), IntegerText(row.minimum), IntegerText(row.maximum)});
    } else {
        AlertBox::ShowFormatted(window, kRangeTitle, row.alert, {int64_t(row.minimum), int64_t(row.maximum)});
    }
}

bool TextPane::Stored(const Row& row)
{
    // The angles of the mode that is not chosen stay as they are.
    return !(row.enable == Enable::kWhenRotating && !rotate_button.IsChecked())
        && !(row.enable == Enable::kWhenSkewing && !skew_button.IsChecked());
}

TextPane::Reading TextPane::ReadRow(const Row& row)
{
    const std::wstring text = FieldOf(row).GetText();
    const std::optional<std::wstring>& was = shown[IndexOf(row)];
    const bool untouched = was && *was == text;
    // A loop count read from a project is the build's to refuse, naming the
    // text, when the text is built to repeat: only a count typed here is
    // held to what a movie can ever repeat.
    if (untouched && &row == &RowFor("eLop"))
        return {Reading::kKeep};
    // An untouched field stands for the value it was shown from; that value
    // is checked all the same, so one the field cannot take is refused.
    const std::optional<double> read = untouched ? row.get(*current) : ReadValue(row.format, text);
    if (!read)
        return {Reading::kNoNumber};
    if (*read >= row.minimum && *read <= row.maximum)
        return {untouched ? Reading::kKeep : Reading::kStore, *read};
    // Fields without an alert take no value beyond what they can hold and
    // keep the one they have.
    return {row.alert == 0 ? Reading::kKeep : Reading::kRefused};
}

bool TextPane::StoreRow(const Row& row, bool alert)
{
    if (!current || !Stored(row))
        return true;
    const std::wstring text = FieldOf(row).GetText();
    std::optional<std::wstring>& was = shown[IndexOf(row)];
    // Once stored, the text in the field stands for the item's value: typing
    // the text shown before is a change again, not a field left alone.
    if (row.format == Format::kText) {
        if (!was || *was != text)
            current->SetText(text);
        if (!trying)
            was = text;
        return true;
    }
    const Reading reading = ReadRow(row);
    switch (reading.kind) {
    case Reading::kKeep: return true;
    case Reading::kNoNumber:
        // Text that is no number is never read in part: it is refused, in
        // every field, and the field shows the value the item keeps.
        if (alert) {
            const bool whole = row.format == Format::kInteger || row.format == Format::kPercent;
            AlertBox::ShowFormatted(
                window, kNotANumberTitle, whole ? kNotAWholeNumber : kNotANumber, {ui::LocalizedOrKey(FieldName(row))});
        }
        // A field whose value waits for the commit gives back the number
        // it took when it was left last.
        if (!trying && row.leave == Leave::kChecked)
            FieldOf(row).SetText(FieldOf(row).Taken(), true);
        else if (!trying)
            ShowRow(row);
        return false;
    case Reading::kStore:
        if (row.set(*current, reading.value)) {
            if (!trying)
                was = text;
            return true;
        }
        if (row.alert == 0)
            return true;
        break;
    case Reading::kRefused: break;
    }
    // The field shows again the value the item keeps, which is what it held
    // before the refused typing: the last value taken.
    if (alert)
        RefuseRow(row);
    if (!trying)
        ShowRow(row);
    return false;
}

bool TextPane::CommitItem()
{
    if (!current)
        return true;
    // The document's record names the text here, and nowhere else the pane
    // stores into it. While a text is shown, the mark compares what this
    // commit would make of it with its saved form, whatever went into it
    // since it was shown or saved; every way it stops being shown (another
    // row clicked, a move, a removal that takes it, a new stage size, a new
    // or opened project) commits it first or takes it away. A try stores
    // into a copy that the record must never name.
    if (document && !trying)
        document->NoteItemChange(current);
    for (const Row& row : Rows()) {
        if (row.step ? !(this->*row.step)() : !StoreRow(row, !trying))
            return false;
    }
    return true;
}

bool TextPane::CommitAndChain()
{
    const text_item* committed = current;
    const bool stored = CommitItem();
    ChainAfter(committed);
    return stored;
}

void TextPane::ChainAfter(const text_item* changed)
{
    if (!document || !changed)
        return;
    const text_data::Span span = document->ChainStartTimesFrom(changed);
    if (!span.Empty())
        RefreshRows(span.first, span.last);
}

std::unique_ptr<text_item> TextPane::CommittedItem()
{
    if (!current)
        return nullptr;
    std::unique_ptr<text_item> copy = current->Copy();
    text_item* const shown_item = std::exchange(current, copy.get());
    trying = true;
    const bool taken = CommitItem();
    trying = false;
    current = shown_item;
    return taken ? std::move(copy) : nullptr;
}

uint32_t TextPane::ChosenAlign(std::span<const Choice> group, uint32_t none)
{
    return CheckedValue(group).value_or(none);
}

uint32_t TextPane::ChosenRotateType() { return skew_button.IsChecked() ? kRotateSkew : kRotateNormal; }

bool TextPane::StoreAlignment()
{
    current->SetHAlign(ChosenAlign(HAlignChoices(), kAlignLeft));
    current->SetVAlign(ChosenAlign(VAlignChoices(), kAlignTop));
    current->SetAlignToDoc(align_box.IsChecked());
    return true;
}

bool TextPane::StoreRotateType()
{
    current->SetRotateType(ChosenRotateType());
    return true;
}

bool TextPane::StoreChainAndLoop()
{
    current->SetStartAfterPrevious(chain_box.IsChecked());
    if (std::optional<uint32_t> loop = CheckedValue(LoopChoices()))
        current->SetLoop(*loop);
    return true;
}

bool TextPane::StoreFontAndColor()
{
    current->SetFont(*font_button.GetFont());
    current->SetColor(color_button.GetColor());
    return true;
}

bool TextPane::StoreEffect()
{
    // A value typed into the effect's properties that they refuse is
    // refused like one of the pane's own fields.
    if (main_window && !main_window->AcceptEffectValues(!trying))
        return false;
    // The palette has just read its property controls back into the effect,
    // so the edits made there reach the item here. A try leaves the
    // palette's effect as it is.
    if (!main_window)
        return true;
    if (trying)
        current->SetFx(main_window->CloneSelectedEffect());
    else if (text_fx* effect = main_window->GetSelectedEffect())
        current->SetFx(effect->Clone());
    return true;
}

void TextPane::OnFocusChanged(ControlRef, ControlRef before)
{
    if (!current || !before)
        return;
    for (const Row& row : Rows()) {
        if (!row.field || *FieldOf(row).GetControlHandle() != before)
            continue;
        if (row.leave == Leave::kIgnored)
            return;
        if (row.leave == Leave::kChecked) {
            // An angle reaches the text only with the others, at a commit;
            // text that is no number is refused where it was typed all the
            // same, as the commit would refuse it, and the field shows again
            // the angle it held before.
            if (ReadRow(row).kind == Reading::kNoNumber) {
                StoreRow(row, true);
                FieldOf(row).TakeFocus();
            } else {
                FieldOf(row).Take();
            }
            return;
        }
        // A refused value is shown again as the text keeps it.
        if (!StoreRow(row, true)) {
            FieldOf(row).TakeFocus();
            return;
        }
        if (row.leave == Leave::kStoreAndChain) {
            ApplyChain();
        } else if (row.leave == Leave::kStoreChainKeepRow) {
            const int32_t selected = list.GetSelected();
            ApplyChain();
            if (selected >= 0)
                list.SelectItem(uint32_t(selected), true);
        }
        return;
    }
}

void TextPane::OnFieldCommit(EditText* field)
{
    if (field)
        OnFocusChanged(nullptr, *field->GetControlHandle());
}

bool TextPane::RowEnabled(const Row& row)
{
    switch (row.enable) {
    case Enable::kUnlessAligned: return !align_box.IsChecked();
    case Enable::kUnlessChained: return !chain_box.IsChecked();
    case Enable::kWhenRepeating: return repeat_button.IsChecked();
    case Enable::kWhenRotating: return rotate_button.IsChecked();
    case Enable::kWhenSkewing: return skew_button.IsChecked();
    default: return true;
    }
}

void TextPane::EnableFields(bool enable)
{
    for (const Row& row : Rows()) {
        if (row.field)
            FieldOf(row).Enable(enable && RowEnabled(row));
    }
    Control* others[] = {&font_button, &color_button, &chain_box, &play_once_button, &repeat_button, &forever_button,
        &left_button, &center_button, &right_button, &top_button, &middle_button, &bottom_button, &align_box,
        &rotate_button, &skew_button, &remove_button, &up_button, &down_button};
    for (Control* c : others)
        c->Enable(enable);
    // Previewing one text waits for the main window's preview as well.
    preview_text_button.Enable(enable && MainWindow::IsAvailable(Code("mPvt")));
    if (main_window)
        main_window->EnablePreviewText(enable);
}

void TextPane::ClearFields()
{
    current = nullptr;
    for (const Row& row : Rows()) {
        if (row.field && row.cleared)
            FieldOf(row).Clear(true);
    }
    for (auto& text : shown)
        text.reset();
    color_button.SetColor(0, true);
    EnableFields(false);
}

void TextPane::UpdateAlignedPosition()
{
    if (!align_box.IsChecked() || !document)
        return;
    // 0, the middle or the far edge of the stage; 0 with no button checked.
    auto place = [](std::optional<uint32_t> align, int32_t size) {
        const int32_t places[] = {0, size / 2, size};
        return align && *align < std::size(places) ? places[*align] : 0;
    };
    x_field.SetInt(place(CheckedValue(HAlignChoices()), document->width), true);
    y_field.SetInt(place(CheckedValue(VAlignChoices()), document->height), true);
    // Computed, not shown from the item: stored at the next commit.
    shown[IndexOf(RowFor("eTxx"))].reset();
    shown[IndexOf(RowFor("eTxy"))].reset();
}

void TextPane::OnAlignToDocument()
{
    const bool aligned = align_box.IsChecked();
    if (aligned)
        UpdateAlignedPosition();
    x_field.Enable(!aligned);
    y_field.Enable(!aligned);
}

void TextPane::SelectHAlign(uint32_t code)
{
    Check(HAlignChoices(), code);
    UpdateAlignedPosition();
}

void TextPane::SelectVAlign(uint32_t code)
{
    Check(VAlignChoices(), code);
    UpdateAlignedPosition();
}

void TextPane::SelectRotateMode(uint32_t code)
{
    Check(RotateChoices(), code);
    rotation_field.Enable(rotate_button.IsChecked());
    skew0_field.Enable(skew_button.IsChecked());
    skew1_field.Enable(skew_button.IsChecked());
}

void TextPane::ChooseRotateMode(uint32_t code)
{
    const auto angle
        = [](const Row& row) { return row.enable == Enable::kWhenRotating || row.enable == Enable::kWhenSkewing; };
    const bool chosen_already = std::any_of(RotateChoices().begin(), RotateChoices().end(),
        [&](const Choice& c) { return Code(c.code) == code && (this->*c.button).IsChecked(); });
    if (!current || chosen_already) {
        SelectRotateMode(code);
        return;
    }
    // The fields of the mode not chosen hold what the text held when it was
    // last shown, and a commit (a save, a preview, a quit cancelled) shows
    // it again. So the mode left stores its angles first, as a commit would,
    // and the mode chosen shows them: the angle it takes is the one the user
    // left, whether or not a commit came in between.
    for (const Row& row : Rows()) {
        if (!angle(row) || !Stored(row))
            continue;
        if (!StoreRow(row, true)) {
            FieldOf(row).TakeFocus();
            return;
        }
    }
    SelectRotateMode(code);
    for (const Row& row : Rows()) {
        if (angle(row) && Stored(row))
            ShowRow(row);
    }
}

void TextPane::SelectLoopMode(uint32_t code)
{
    Check(LoopChoices(), code);
    loop_count_field.Enable(repeat_button.IsChecked());
}

void TextPane::OnChainClicked()
{
    if (chain_box.IsChecked()) {
        start_field.Enable(false);
        if (document && current) {
            current->SetStartAfterPrevious(true);
            ChainAfter(current);
            ShowRow(RowFor("eSta"));
        }
        return;
    }
    // Without a text shown the start field stays disabled with the others.
    start_field.Enable(current != nullptr);
    if (current)
        current->SetStartAfterPrevious(false);
}

void TextPane::ApplyChain()
{
    if (document && current) {
        current->SetStartAfterPrevious(chain_box.IsChecked());
        ChainAfter(current);
        ShowRow(RowFor("eSta"));
    }
}

void TextPane::Retime()
{
    if (document)
        document->ChainStartTimes();
    // Only a chained start is shown again: an unchained one may hold a time
    // the user is typing.
    if (current && current->start_after_previous)
        ShowRow(RowFor("eSta"));
    RefreshRows();
}

void TextPane::ApplyFontToTextField() { text_field.SetFont(*font_button.GetFont()); }

void TextPane::OnFontChanged(Font*, void* pane)
{
    if (!pane)
        return;
    auto* self = static_cast<TextPane*>(pane);
    self->ApplyFontToTextField();
    // The font dialog's Apply changes the font while the dialog stays open,
    // inside the click on the font button, whose end is when the mark is
    // otherwise brought up to date: the mark follows the change now.
    if (self->main_window)
        self->main_window->UpdateModifiedMark();
}
