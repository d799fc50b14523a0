/*
 * Covers the static text tags and the edit text: fixed bytes for writing, then the same bytes
 * through ParseTagBytes and out again. Several glyph cases build on one style record, RedStyle,
 * whose eleven bytes in kRedStyleBytes let a test find the glyph record by position, so a change
 * to either has to be carried into the other. Records come back through a base pointer and are
 * reached by dynamic_cast; the reference form throws, and so fails the test, if the kind is wrong.
 * The last case damages a stream of font, text and edit text and asks only that parsing ends with
 * an End and that writing returns.
 */
#include <gtest/gtest.h>

#include <random>

#include "swf/define_edit_text_tag.h"
#include "swf/font_tags.h"
#include "swf/swf_reader.h"
#include "swf/text_tags.h"
#include "test_util.h"

namespace {

std::unique_ptr<GlyphEntryRecord> Glyphs(std::initializer_list<GlyphEntry> entries)
{
    auto g = std::make_unique<GlyphEntryRecord>(0, false);
    g->entries = entries;
    return g;
}

std::unique_ptr<DefineText2Tag> NewText(std::uint16_t id)
{
    auto t = std::make_unique<DefineText2Tag>();
    t->Set(id, std::make_unique<SwfRect>(), std::make_unique<SwfMatrix>(), 0, 0);
    return t;
}

// The style record of the worked example: font 1, opaque red, 12 pt, and a
// y offset stored without its flag.
std::unique_ptr<TextStyleRecord> RedStyle()
{
    auto style = std::make_unique<TextStyleRecord>(0x80);
    style->SetFontId(1);
    style->SetColor(std::make_unique<SwfRgba>(255, 0, 0, 255));
    // The field is assigned directly, yet the first byte written is 0x8E: 0x80 with font 0x08,
    // colour 0x04 and y offset 0x02. The writer sets that last bit itself.
    style->yOffset = 640;
    style->SetTextHeight(240);
    return style;
}

const Bytes kRedStyleBytes = B({0x8E, 0x01, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x80, 0x02, 0xF0, 0x00});

} // namespace

TEST(TextTags, DefineText2GoldenBytes)
{
    auto text = NewText(2);
    text->records.push_back(RedStyle());
    text->records.push_back(Glyphs({{5, 300}}));
    // The body has 22 bytes. Empty bounds take two bytes and the empty matrix one; then come the
    // glyph width 3 and the advance width 10, which hold for the whole tag.
    Bytes expected = B({0x56, 0x08, 0x02, 0x00, 0x08, 0x00, 0x00, 0x03, 0x0A});
    expected.insert(expected.end(), kRedStyleBytes.begin(), kRedStyleBytes.end());
    // One glyph, then 101 and 0100101100 padded to two bytes, then the zero byte that ends the
    // records.
    for (int b : {0x01, 0xA9, 0x60, 0x00})
        expected.push_back(static_cast<std::uint8_t>(b));
    EXPECT_EQ(WriteOf(*text), expected);

    auto tags = ParseTagBytes(expected);
    auto* back = dynamic_cast<DefineText2Tag*>(tags[0].get());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->records.size(), 2u);
    auto& style = dynamic_cast<TextStyleRecord&>(*back->records[0]);
    EXPECT_EQ(style.yOffset, 640);
    EXPECT_EQ(style.textHeight, 240);
    auto& glyphs = dynamic_cast<GlyphEntryRecord&>(*back->records[1]);
    ASSERT_EQ(glyphs.entries.size(), 1u);
    EXPECT_EQ(glyphs.entries[0].advance, 300);
    EXPECT_EQ(WriteOf(*back), expected);
}

TEST(TextTags, GlyphAndAdvanceWidths)
{
    struct Case {
        std::vector<GlyphEntry> entries;
        std::uint8_t glyphBits, advanceBits;
        Bytes record;
    };
    // The index is sized unsigned and the advance signed: 5 needs 3 bits, while 300 needs 9 and a
    // sign bit. Where each index is 0 it takes no bits at all, but an advance keeps at least 1.
    const Case cases[] = {
        {{{5, 300}}, 3, 10, B({0x01, 0xA9, 0x60})}, // 101 0100101100
        {{{0, 0}, {0, 0}}, 0, 1, B({0x02, 0x00})}, // no index bits, a 1-bit advance
        {{{0, 300}}, 0, 10, B({0x01, 0x4B, 0x00})}, // 0100101100
        {{{5, -300}}, 3, 10, B({0x01, 0xB6, 0xA0})}, // 101 1011010100: sized by magnitude
        {{{255, 1}}, 8, 2, B({0x01, 0xFF, 0x40})}, // 11111111 01
    };
    for (const Case& k : cases) {
        DefineText2Tag text;
        text.Set(1, std::make_unique<SwfRect>(), std::make_unique<SwfMatrix>(), 0, 0);
        auto g = std::make_unique<GlyphEntryRecord>(0, false);
        g->entries = k.entries;
        text.records.push_back(RedStyle());
        text.records.push_back(std::move(g));
        const Bytes out = WriteOf(text);
        // header 2, id 2, empty bounds 2 (one-bit fields), empty matrix 1
        EXPECT_EQ(out[7], k.glyphBits);
        EXPECT_EQ(out[8], k.advanceBits);
        // Nine bytes lead up to the records and the red style takes 11, so the glyph record runs
        // from byte 20 to just before the end byte.
        EXPECT_EQ(Bytes(out.begin() + 9 + 11, out.end() - 1), k.record) << int(k.glyphBits);
        // The reader takes back the values written.
        auto tags = ParseTagBytes(out);
        auto& back = dynamic_cast<GlyphEntryRecord&>(*dynamic_cast<DefineTextTag&>(*tags[0]).records[1]);
        ASSERT_EQ(back.entries.size(), k.entries.size());
        for (std::size_t i = 0; i < k.entries.size(); ++i) {
            EXPECT_EQ(back.entries[i].glyphIndex, k.entries[i].glyphIndex);
            EXPECT_EQ(back.entries[i].advance, k.entries[i].advance);
        }
    }
}

TEST(TextTags, ReadWidthsAreKeptAsMinimums)
{
    // Glyph bits 8 in the file; the index becomes 3, which needs only 2.
    Bytes tag = B({0x57, 0x08, 0x02, 0x00, 0x08, 0x00, 0x00, 0x08, 0x0A});
    tag.insert(tag.end(), kRedStyleBytes.begin(), kRedStyleBytes.end());
    for (int b : {0x01, 0x05, 0x4B, 0x00, 0x00})
        tag.push_back(static_cast<std::uint8_t>(b));
    auto tags = ParseTagBytes(tag);
    auto& text = dynamic_cast<DefineTextTag&>(*tags[0]);
    EXPECT_EQ(WriteOf(text), tag);
    // The width read from the file wins over the smaller need: 3 goes out as 00000011, followed by
    // the 10-bit advance, so the tag keeps its size.
    dynamic_cast<GlyphEntryRecord&>(*text.records[1]).entries[0].glyphIndex = 3;
    const Bytes out = WriteOf(text);
    EXPECT_EQ(out[7], 8);
    EXPECT_EQ(Bytes(out.end() - 5, out.end()), B({0x01, 0x03, 0x4B, 0x00, 0x00}));
}

TEST(TextTags, ColourSizeFollowsTheTagCode)
{
    // A style with a colour, then the end byte: DefineText reads three
    // colour bytes, DefineText2 four; both see a style record alone.
    const Bytes body = B({0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x84, 0x11, 0x22, 0x33, 0x00, 0x00});
    // The same twelve bytes end differently. As code 11 the colour is 11 22 33, the next 00 ends
    // the records and one byte is left over; as code 33 that 00 is the alpha and the last byte
    // ends them.
    for (std::uint16_t code : {11, 33}) {
        Bytes tag = {static_cast<std::uint8_t>(code << 6 | 12), static_cast<std::uint8_t>(code >> 2)};
        tag.insert(tag.end(), body.begin(), body.end());
        auto tags = ParseTagBytes(tag);
        ASSERT_EQ(tags.size(), 2u);
        auto& text = dynamic_cast<DefineTextTag&>(*tags[0]);
        EXPECT_EQ(text.TagCode(), code);
        ASSERT_EQ(text.records.size(), 1u) << code;
        auto& style = dynamic_cast<TextStyleRecord&>(*text.records[0]);
        ASSERT_NE(style.color, nullptr);
        EXPECT_EQ(style.color->b, 0x33);
        auto* rgba = dynamic_cast<SwfRgba*>(style.color.get());
        EXPECT_EQ(rgba != nullptr, code == 33);
        if (rgba) {
            EXPECT_EQ(rgba->a, 0);
        }
        // The next tag starts where the header's length says, not where the records ended, so the
        // spare byte of DefineText is skipped.
        EXPECT_EQ(tags[1]->TagCode(), 0);
    }
}

TEST(TextTags, LongGlyphRunsContinueBehindEmptyStyleRecords)
{
    // A count byte holds 255 glyphs after a style record and 127 alone; the
    // rest follows in further records that the reader joins back.
    struct Case {
        bool withStyle;
        std::size_t glyphs;
        std::vector<std::size_t> counts;
    };
    // The count byte of a lone run must keep bit 0x80 clear, as that bit marks a style record, so
    // 200 splits into 127 and 73. Behind a style record the whole byte is free, and 300 splits
    // into 255 and 45.
    const Case cases[] = {{true, 300, {255, 45}}, {false, 200, {127, 73}}, {true, 255, {255}}, {false, 127, {127}}};
    for (const Case& k : cases) {
        auto text = NewText(1);
        if (k.withStyle)
            text->records.push_back(RedStyle());
        auto g = std::make_unique<GlyphEntryRecord>(0, false);
        for (std::size_t i = 0; i < k.glyphs; ++i)
            g->entries.push_back({1, 10});
        text->records.push_back(std::move(g));
        const Bytes out = WriteOf(*text);
        auto tags = ParseTagBytes(out);
        auto& back = dynamic_cast<DefineTextTag&>(*tags[0]);
        std::vector<std::size_t> counts;
        // Only glyph records are counted, so the style records between the runs do not disturb the
        // comparison.
        for (const auto& r : back.records)
            if (!r->IsStyleRecord())
                counts.push_back(dynamic_cast<GlyphEntryRecord&>(*r).entries.size());
        EXPECT_EQ(counts, k.counts) << k.glyphs;
        EXPECT_EQ(tags.size(), 2u);
    }
}

TEST(TextTags, ShiftIdsMovesFontReferences)
{
    auto text = NewText(2);
    text->records.push_back(RedStyle());
    text->records.push_back(Glyphs({{0, 10}}));
    text->records.push_back(std::make_unique<TextStyleRecord>(0x80)); // no font
    EXPECT_TRUE(text->ShiftIds(10, 0, 0));
    EXPECT_EQ(text->GetId(), 12);
    EXPECT_EQ(dynamic_cast<TextStyleRecord&>(*text->records[0]).fontId, 11);
    // Font id 0 without the flag means no font; shifting it would make a reference out of nothing.
    auto& plain = dynamic_cast<TextStyleRecord&>(*text->records[2]);
    EXPECT_EQ(plain.fontId, 0);
    EXPECT_EQ(plain.firstByte & kTextStyleHasFont, 0);
    // The text's id is 12 by now, and 0xFFF8 + 12 = 65540 no longer fits 16 bits.
    EXPECT_FALSE(text->ShiftIds(0xFFF8, 0, 0));

    DefineEditTextTag edit;
    edit.SetId(3);
    edit.SetFontId(1);
    EXPECT_TRUE(edit.ShiftIds(5, 0, 0));
    EXPECT_EQ(edit.GetId(), 8);
    EXPECT_EQ(edit.fontId, 6);
}

TEST(EditText, LetterClipGoldenBytes)
{
    DefineEditTextTag edit;
    edit.Set(4, std::make_unique<SwfRgba>(0, 0, 0, 255), L"dummyletter");
    edit.bounds = std::make_unique<SwfRect>();
    edit.SetFontId(1);
    edit.SetFontHeight(240);
    edit.SetUseOutlines(true);
    edit.SetNoSelect(true);
    edit.SetReadOnly(true);
    // The flags go out as single bits, high byte first, so 0x0D31 appears as 0D 31, unlike the
    // little-endian numbers around it. The layout block is one align byte and four 16-bit values,
    // here nine zeros.
    Bytes expected
        = B({0x63, 0x09, 0x04, 0x00, 0x08, 0x00, 0x0D, 0x31, // read only, colour, font, layout, no select, outlines
            0x01, 0x00, 0xF0, 0x00, // font 1, 12 pt
            0x00, 0x00, 0x00, 0xFF, // opaque black
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    for (char c : std::string("dummyletter"))
        expected.push_back(static_cast<std::uint8_t>(c));
    expected.push_back(0);
    EXPECT_EQ(WriteOf(edit), expected);

    auto tags = ParseTagBytes(expected);
    auto* back = dynamic_cast<DefineEditTextTag*>(tags[0].get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->variableName, L"dummyletter");
    EXPECT_EQ(back->flags, 0x0D31);
    EXPECT_EQ(WriteOf(*back), expected);
}

TEST(EditText, ReadingAFontHeightAddsTheLayoutBlock)
{
    // Has font without layout: written again with align 0 and zero margins.
    const Bytes in = B({0x4B, 0x09, 0x05, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x64, 0x00, 'v', 0x00});
    auto tags = ParseTagBytes(in);
    auto& edit = dynamic_cast<DefineEditTextTag&>(*tags[0]);
    EXPECT_EQ(edit.flags, 0x0120);
    EXPECT_EQ(edit.fontHeight, 100);
    // The body grows from 11 to 21 bytes: nine for the layout block and one for the bounds, which
    // arrive with zero-width fields in one byte and are written with one-bit fields in two.
    EXPECT_EQ(WriteOf(edit),
        B({0x55, 0x09, 0x05, 0x00, 0x08, 0x00, 0x01, 0x20, 0x01, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, 0x00, 0x00, 'v', 0x00}));

    // Every optional field, read and written back unchanged.
    DefineEditTextTag full;
    full.SetId(9);
    full.bounds = std::make_unique<SwfRect>(-40, 0, 2000, 400);
    full.flags = kEditWordWrap | kEditMultiline | kEditHasMaxLength | kEditBorder | kEditHtml | kEditAutoSize;
    full.maxLength = 12;
    full.SetFontHeight(300);
    full.align = 2;
    full.leftMargin = 1;
    full.rightMargin = 2;
    full.indent = 3;
    full.leading = 4;
    full.SetInitialText(L"Hi\xE9");
    full.variableName = std::wstring(L"a\0b", 3); // cut at the NUL: the zero byte ends the field
    const Bytes out = WriteOf(full);
    auto again = ParseTagBytes(out);
    auto& back = dynamic_cast<DefineEditTextTag&>(*again[0]);
    EXPECT_EQ(back.initialText, L"Hi\xE9");
    EXPECT_EQ(back.variableName, L"a");
    EXPECT_EQ(back.maxLength, 12);
    EXPECT_EQ(back.align, 2);
    EXPECT_EQ(back.leading, 4);
    EXPECT_EQ(back.bounds->xmin, -40);
    // The comparison is with out, since the variable name in full still has the characters behind
    // the NUL.
    EXPECT_EQ(WriteOf(back), out);
}

TEST(TextTags, DamagedTagsReadWithoutHarm)
{
    // A font, a text and an edit text, cut at every length and with bits
    // flipped: every parse ends with an End tag.
    SwfOutStream s;
    DefineFont2Tag font(L"F", 1, 0xC4);
    auto glyph = std::make_unique<SwfShape>();
    glyph->SetBits(1, 0);
    glyph->Add(std::make_unique<StraightEdgeRecord>(100, 0, kLineHorizontal));
    glyph->Add(std::make_unique<EndShapeRecord>());
    font.glyphShapes.push_back(std::move(glyph));
    // Shapes, codes, advances and bounds run parallel, one entry for each glyph.
    font.codes = {'A'};
    font.advances = {500};
    font.bounds.push_back(std::make_unique<SwfRect>(0, 0, 100, 100));
    font.Write(s);
    auto text = NewText(2);
    text->records.push_back(RedStyle());
    text->records.push_back(Glyphs({{0, 500}, {0, 500}}));
    text->Write(s);
    DefineEditTextTag edit;
    edit.Set(3, std::make_unique<SwfRgba>(), L"dummyletter");
    edit.SetFontId(1);
    edit.SetFontHeight(240);
    edit.SetInitialText(L"x");
    edit.Write(s);
    const Bytes whole = s.Bytes();

    // n runs from no bytes at all up to the whole stream. No End was written into it, so the
    // reader has to supply the one expected here, even for empty input.
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        auto tags = ParseTagBytes(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
        ASSERT_FALSE(tags.empty());
        EXPECT_EQ(tags.back()->TagCode(), 0) << n;
    }
    // With a fixed seed mt19937 gives the same sequence on each run, so a failure repeats.
    std::mt19937 random(5);
    for (int i = 0; i < 2000; ++i) {
        Bytes b = whole;
        for (int f = 0; f < 3; ++f)
            b[random() % b.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        auto tags = ParseTagBytes(b);
        ASSERT_FALSE(tags.empty());
        EXPECT_EQ(tags.back()->TagCode(), 0);
        // Damaged records must also get through being written. The bytes are not compared, as
        // flipped bits have no expected output.
        for (const auto& t : tags) {
            SwfOutStream again(6);
            t->Write(again);
        }
    }
}
