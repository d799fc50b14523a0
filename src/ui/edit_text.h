// A single-line text field with a key filter, number getters and setters and
// a commit callback fired on Return, Enter and Tab.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ui/alert_box.h"
#include "ui/control.h"

class Font;

// Key filter modes.
constexpr int32_t kFilterLetters = 2;
constexpr int32_t kFilterSignedInteger = 3;
constexpr int32_t kFilterDigits = 4;
constexpr int32_t kFilterSignedDecimal = 5;
constexpr int32_t kFilterUnsignedDecimal = 6;
constexpr int32_t kFilterIdentifier = 7;

class EditText : public Control {
public:
    // "The value of “<field>” must lie between <minimum> and <maximum>.",
    // and the same in pixels and in per cent.
    static constexpr int32_t kNamedRange = 146;
    static constexpr int32_t kNamedPixelRange = 171;
    static constexpr int32_t kNamedPercentRange = 172;
    using CommitCallback = std::function<void(EditText* field, void* argument)>;

    ~EditText() override;
    bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds, const std::wstring& text);
    bool OnAttached() override;
    int32_t GetDefaultHeight() override;

    void SetFilterMode(int32_t mode) { filter_mode = mode; }
    int32_t GetFilterMode() const { return filter_mode; }
    void SetAcceptReturn(bool accept) { accept_return = accept; }
    void SetCommitHandler(CommitCallback callback, void* argument);
    // The key the commit callback runs for: 13 for Return, 3 for Enter, 9
    // for Tab; 0 outside the callback. In a dialog, Return and Enter go on
    // to answer it, so its OK (which reads the field itself) follows.
    char16_t CommitKey() const { return commit_key; }
    // Gives the field the keyboard focus with its text selected. Called from
    // the commit callback of a Tab, it also keeps the Tab from moving the
    // focus on, so a refused value can be typed again at once.
    bool TakeFocus();

    bool SetText(const std::wstring& text, bool redraw);
    // A length-prefixed 8-bit string, each byte one character.
    bool SetPascalText(const uint8_t* pascal, bool redraw);
    bool Clear(bool redraw);
    std::wstring GetText();
    int32_t GetTextLength();
    bool SetInt(int32_t value, bool redraw);
    int32_t GetInt();
    // The text as a whole number typed by a person (ParseInteger). None when
    // the text is no whole number.
    std::optional<int64_t> ReadInteger() { return ParseInteger(GetText()); }
    // What the field held before the user typed into it: the text the
    // program last showed in it, or the last typed text that was taken
    // (Take). A refusal gives it back, so that a value once taken is never
    // lost to a refused one typed after it.
    void Take() { taken = GetText(); }
    const std::wstring& Taken() const { return taken; }
    // Refuses what was typed: the alert (title and message by string
    // number) on `parent`, then the field shows again what it held before.
    void Refuse(toolbox::WindowRef parent, int32_t title, int32_t message, AlertArgs args);
    // The text as a whole number from `minimum` to `maximum`, which the
    // field then holds as taken. Text that is no whole number, or a number
    // outside the range, is refused (Refuse) with the field's name (the
    // localized string `name`) and, for a number, its range in the message
    // `range` (which takes the name, the minimum and the maximum), and none
    // is returned: what was typed is never read in part, nor brought into
    // the range without a word.
    std::optional<int64_t> ReadIntegerOrRefuse(
        toolbox::WindowRef parent, int32_t name, int64_t minimum, int64_t maximum, int32_t range = kNamedRange);
    // Fixed-point with `precision` decimals, right-aligned in `width`
    // characters; 0 for either means not given.
    bool SetDouble(double value, int32_t width, int32_t precision, bool redraw);
    double GetDouble();
    // The text as a decimal number typed by a person (ParseDecimal): what a
    // field's value is read back with. None when the text is no number.
    std::optional<double> ReadDecimal() { return ParseDecimal(GetText()); }
    // The field shows its text in the font's family and style; its size
    // stays.
    bool SetFont(const Font& font);

    // The filter: true lets the typed character into the field.
    bool FilterKey(char16_t c);

    static std::wstring FormatDouble(double value, int32_t width, int32_t precision);
    // A decimal number as a person types it, whatever the language: an
    // optional sign, then digits with at most one decimal separator, a point
    // or a comma ("2,5" is 2.5, ",5" is 0.5, "5," is 5); spaces around it do
    // not count. An empty text is 0, as an empty field always stood for 0.
    // Anything else ("1.234,5", "2,5,1", "-", "abc", "1e3") is no number and
    // gives none, so that the caller can refuse it instead of reading part
    // of it.
    static std::optional<double> ParseDecimal(const std::wstring& text);
    // Seconds as typed (as ParseDecimal takes them), in whole milliseconds
    // truncated toward zero, at most `max_ms` either side of 0. The decimal
    // digits are read as typed, so "1.13" is 1130 ms and not the 1129 a
    // binary fraction would leave; a negative time stays negative, for the
    // field's range to refuse. None when the text is no number.
    static std::optional<int64_t> SecondsTextToMilliseconds(const std::wstring& text, int64_t max_ms);
    // A whole number as a person types it: an optional sign, then digits
    // only; spaces around it do not count, and an empty text is 0 as it
    // always was. Anything else ("2,5", "2.5", "1-2", "12abc", "-") gives
    // none, so that the caller refuses it instead of reading its leading
    // number. More digits than 64 bits hold stop at the largest value of
    // that sign, which is out of every field's range.
    static std::optional<int64_t> ParseInteger(const std::wstring& text);

protected:
    toolbox::KeyFilterProc saved_filter;
    bool filter_saved = false;
    toolbox::EventHandlerRef key_handler;
    CommitCallback commit_callback;
    void* commit_argument = nullptr;
    int32_t filter_mode = 0;
    bool accept_return = false;
    bool focus_taken = false;
    char16_t commit_key = 0;
    std::wstring taken;
};
