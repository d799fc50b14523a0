/*
 * Lays text out in two passes. BreakLines measures words and blank runs in pixels and records per
 * line how many characters it consumed; Build calls it, then walks the same text again, taking
 * that many characters per line, and writes positions in twips, 20 to a pixel. The two passes must
 * agree on the counts, or the glyphs of one line would slip into another.
 */
#include "animation/static_text_box.h"

#include <algorithm>

#include "animation/font_registry.h"
#include "animation/text_style.h"
#include "core/wide_string.h"
#include "swf/swf_values.h"
#include "swf/text_tags.h"

namespace {

bool IsBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

} // namespace

void StaticTextBox::SetBounds(const TextBoxRect& rect)
{
    box_ = rect;
    left_ = rect.left;
    top_ = rect.top;
}

// Tracking is part of the measured width because Build adds it to the advance of each glyph too.
std::int32_t StaticTextBox::CharWidth(wchar_t c) const { return font_.GetGlyphWidth(c) + tracking_; }

std::int32_t StaticTextBox::BreakLines()
{
    lines_.clear();
    lines_.push_back(std::make_unique<TextLine>());
    const std::int32_t available = (box_.right - box_.left) - left_inset_ - right_inset_;
    std::int32_t maxWidth = 0, lastRun = 0, lastRunCount = 0;
    bool afterBlanks = false;
    auto newLine = [this]() { lines_.push_back(std::make_unique<TextLine>()); };
    // Takes the blanks at a wrap out of the width and the blank count, so they do not shift the
    // alignment. They stay in glyph_count, because Build still has to step over them.
    auto dropTrailingBlanks = [&](TextLine& line) {
        if (!afterBlanks)
            return;
        line.width -= lastRun;
        line.blank_count -= lastRunCount;
    };

    std::size_t i = 0;
    const std::size_t n = text_.size();
    while (i < n) {
        TextLine* line = lines_.back().get();
        const wchar_t c = text_[i];
        if (IsBreak(c)) {
            maxWidth = std::max(maxWidth, line->width);
            // The break counts as a character of the line it ends. Every break character opens a
            // line, so a carriage return followed by a line feed opens two.
            ++line->glyph_count;
            ++i;
            newLine();
            // Forgets the blanks of the finished line; otherwise a later wrap could subtract them
            // from the new one.
            lastRun = lastRunCount = 0;
            afterBlanks = false;
        } else if (IsWideSpace(c)) {
            std::int32_t width = 0, count = 0;
            // The run stops at a break, which has to reach the branch above to open its line.
            while (i < n && IsWideSpace(text_[i]) && !IsBreak(text_[i])) {
                width += CharWidth(text_[i]);
                ++count;
                ++i;
            }
            line->glyph_count += count;
            line->blank_count += count;
            line->run_widths.push_back(width);
            line->width += width;
            lastRun = width;
            lastRunCount = count;
            afterBlanks = true;
        } else {
            if (wrap_ && line->width > available) {
                dropTrailingBlanks(*line);
                newLine();
                line = lines_.back().get();
            }
            std::int32_t width = 0, count = 0;
            while (i < n && !IsWideSpace(text_[i])) {
                width += CharWidth(text_[i]);
                ++count;
                ++i;
            }
            // A word that does not fit on an empty line stays on it.
            if (wrap_ && line->width + width > available && !line->run_widths.empty()) {
                // With 100 pixels available, a word of 50, blanks of 5 and a word of 60 would make
                // 115: the line closes at 50 and the second word opens the next one.
                dropTrailingBlanks(*line);
                newLine();
                line = lines_.back().get();
            }
            line->glyph_count += count;
            line->run_widths.push_back(width);
            line->width += width;
            lastRun = width;
            lastRunCount = count;
            afterBlanks = false;
        }
    }
    return std::max(maxWidth, lines_.back()->width);
}

std::unique_ptr<DefineText2Tag> StaticTextBox::Build(
    FontRegistry& registry, SwfFileWriter* writer, std::uint16_t* counter)
{
    // Runs ahead of the checks, so Lines() matches the current text even when null is returned.
    BreakLines();
    if (!counter || *counter == 65535)
        return nullptr;
    // The lookup uses white, as the registration does, whatever the box's colour; that colour goes
    // into the style record instead.
    TextStyle style;
    style.font = font_;
    style.colour = 0xFFFFFF;
    const std::uint16_t fontId = registry.SwfFontId(style, writer);
    // Without its font the text could not be shown at all.
    if (fontId == 0)
        return nullptr;
    const std::int32_t size = static_cast<std::int32_t>(font_.GetSize());
    if (size <= 0)
        return nullptr;

    const std::int32_t W = box_.right - box_.left, H = box_.bottom - box_.top;
    auto tag = std::make_unique<DefineText2Tag>();
    auto identity = std::make_unique<SwfMatrix>();
    identity->SetIdentity();
    // The id is taken here, after the last check, so a failed build leaves the counter unchanged.
    tag->Set(++*counter, std::make_unique<SwfRect>(0, 0, 20 * W, 20 * H), std::move(identity), 0, 0);

    const std::int32_t n = static_cast<std::int32_t>(lines_.size());
    // The first baseline lies one font size below the top. With H 100 and two lines of size 20,
    // middle gives 20 + 50 - 20 = 50 and bottom gives 20 + 100 - 40 = 80.
    std::int32_t y = size;
    if (valign_ == kMiddle)
        y += (H >> 1) - ((n * size) >> 1);
    else if (valign_ == kBottom)
        y += H - n * size;

    // Leading breaks are lines without glyphs, so the text position, line index and baseline
    // advance together.
    std::size_t pos = 0;
    std::size_t lineIndex = 0;
    while (pos < text_.size() && IsBreak(text_[pos])) {
        ++pos;
        ++lineIndex;
        y += size + line_spacing_;
    }

    // Converts widths in 1/1024 of the font size to twips: at size 16 the scale is 3.2, so a width
    // of 512 becomes 160 twips, or 8 pixels.
    const double scale = 1024.0 / (20.0 * size);
    std::int32_t x = left_inset_;
    std::uint16_t lastFont = 0;
    const std::uint8_t r = colour_ & 0xFF, g = (colour_ >> 8) & 0xFF, b = (colour_ >> 16) & 0xFF;
    while (lineIndex < lines_.size()) {
        const TextLine& line = *lines_[lineIndex];
        ++lineIndex;
        auto styleRecord = std::make_unique<TextStyleRecord>();
        // Holds for the first line, as fontId is not 0; later records inherit font, colour and
        // height from it.
        if (fontId != lastFont) {
            styleRecord->SetFontId(fontId);
            styleRecord->SetColor(std::make_unique<SwfRgba>(r, g, b, 255));
            styleRecord->SetTextHeight(static_cast<std::uint16_t>(std::min(20 * size, 65535)));
            lastFont = fontId;
        }
        if (line.glyph_count == 0) {
            y += size + line_spacing_;
            continue;
        }
        // Pixels added to each blank of a justified line: W 200, line width 170 and three blanks
        // give 10. A remainder of the division is dropped.
        std::int32_t extra = 0;
        switch (halign_) {
        case kLeft: x = left_inset_; break;
        case kCenter: x = (W >> 1) - (line.width >> 1); break;
        case kRight: x = W - line.width; break;
        case kJustify:
            x = left_inset_;
            // Justifying spreads the free room over the blanks; a line without
            // blanks keeps its glyphs as they are.
            extra = line.blank_count > 0 ? (W - line.width) / line.blank_count : W;
            break;
        default: break;
        }
        styleRecord->SetXOffset(static_cast<std::int16_t>(20 * x));
        styleRecord->SetYOffset(static_cast<std::int16_t>(20 * y));
        tag->records.push_back(std::move(styleRecord));

        auto glyphs = std::make_unique<GlyphEntryRecord>();
        // Also consumes the closing break and any blanks dropped at a wrap, which leaves pos at
        // the start of the next line.
        for (std::int32_t k = 0; k < line.glyph_count && pos < text_.size(); ++k, ++pos) {
            const wchar_t c = text_[pos];
            if (IsBreak(c))
                continue;
            GlyphEntry entry;
            const std::int32_t index = registry.GlyphPosition(c, font_);
            // A character the registry does not find is drawn with glyph 0.
            entry.glyphIndex = index < 0 ? 0 : static_cast<std::uint32_t>(index);
            entry.advance = static_cast<std::int32_t>(font_.GetGlyphWidth1024(c) / scale) + 20 * tracking_;
            if (IsWideSpace(c))
                entry.advance += 20 * extra;
            glyphs->entries.push_back(entry);
        }
        tag->records.push_back(std::move(glyphs));

        std::int32_t k = 1;
        // Further breaks each own a line holding nothing else, so they are skipped together with
        // it. For "a", two breaks and "b", k becomes 2 and "b" lands two line heights below "a".
        while (pos < text_.size() && IsBreak(text_[pos])) {
            ++pos;
            ++k;
            ++lineIndex;
        }
        y += k * (size + line_spacing_);
    }
    return tag;
}
