#pragma once
// A plain text laid out in a rectangle and shown as one DefineText2 with the
// embedded font of the font registry: lines break at carriage returns and
// line feeds and, with word wrap, between words; each line is aligned left,
// centred, right or justified, and the block to the top, middle or bottom.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/font.h"

class DefineText2Tag;
class FontRegistry;
class SwfFileWriter;

struct TextLine {
    std::vector<std::int32_t> run_widths; // pixels, each word and each run of blanks
    std::int32_t width = 0; // pixels, less a run of blanks removed at a wrap
    std::int32_t glyph_count = 0; // characters consumed, the ending line break included
    std::int32_t blank_count = 0;
};

// A rectangle as top, left, bottom, right in pixels.
struct TextBoxRect {
    std::int16_t top = 0, left = 0, bottom = 10, right = 10;
};

class StaticTextBox {
public:
    enum : std::int32_t { kLeft = 0, kCenter = 1, kRight = 2, kJustify = 3 };
    enum : std::int32_t { kTop = 0, kMiddle = 1, kBottom = 2 };

    StaticTextBox() = default;

    void SetFont(const Font& value) { font_ = value; }
    void SetColor(std::uint32_t value) { colour_ = value; }
    void SetBounds(const TextBoxRect& rect);
    void SetAlignment(std::int32_t value) { halign_ = value; }
    void SetBlockAlignment(std::int32_t value) { valign_ = value; }
    void SetWordWrap(bool value) { wrap_ = value; }
    void SetText(const std::wstring& value) { text_ = value; }

    // Breaks the text into lines; returns the widest line in pixels.
    std::int32_t BreakLines();
    const std::vector<std::unique_ptr<TextLine>>& Lines() const { return lines_; }

    // The text as a new DefineText2 (the caller owns it), with the next id of
    // the counter. The caller registers the box's font first (white) and
    // builds the registry's fonts; a box whose font is not registered, or a
    // counter already at 65535, gives null.
    std::unique_ptr<DefineText2Tag> Build(FontRegistry& registry, SwfFileWriter* writer, std::uint16_t* counter);

private:
    std::int32_t CharWidth(wchar_t c) const;

    std::vector<std::unique_ptr<TextLine>> lines_;
    std::wstring text_;
    Font font_;
    std::uint32_t colour_ = 0;
    std::int32_t left_ = 0, top_ = 0;
    std::int32_t line_spacing_ = 0;
    std::int32_t tracking_ = 0;
    std::int32_t halign_ = kLeft;
    std::int32_t valign_ = kTop;
    TextBoxRect box_;
    std::int32_t left_inset_ = 0, right_inset_ = 0;
    bool wrap_ = true;
};
