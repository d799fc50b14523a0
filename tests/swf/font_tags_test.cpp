#include <gtest/gtest.h>

#include "swf/font_tags.h"
#include "swf/swf_reader.h"
#include "test_util.h"

namespace {

// A glyph of exactly 2 + 2 * edges bytes: the fill/line width byte, edges
// of 16 bits each (dx = 100 takes 8 bits), the 6-bit end record padded.
std::unique_ptr<SwfShape> Glyph(int edges, std::int32_t dx = 100)
{
    auto s = std::make_unique<SwfShape>();
    s->SetBits(1, 0);
    for (int i = 0; i < edges; ++i)
        s->Add(std::make_unique<StraightEdgeRecord>(dx, 0, kLineHorizontal));
    s->Add(std::make_unique<EndShapeRecord>());
    return s;
}

std::uint32_t U16At(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t U32At(const Bytes& b, std::size_t at) { return U16At(b, at) | U16At(b, at + 2) << 16; }

} // namespace

TEST(FontTags, DefineFont2GoldenBytesWithLayoutAndKerning)
{
    DefineFont2Tag font(L"Ab", 3, kFont2HasLayout);
    font.glyphShapes.push_back(Glyph(0));
    font.codes.push_back('A');
    font.advances.push_back(1000);
    font.bounds.push_back(std::make_unique<SwfRect>(0, 0, 20, 20));
    font.ascent = 900;
    font.descent = 200;
    font.kerning.push_back({'A', 'b', -20});
    const Bytes expected = B({0x22, 0x0C, // code 48, length 34
        0x03, 0x00, 0x80, 0x00, // id, flags, language
        0x02, 'A', 'b', // name
        0x01, 0x00, // one glyph
        0x04, 0x00, 0x06, 0x00, // offset, code table offset
        0x10, 0x00, // the glyph
        'A', // narrow code
        0x84, 0x03, 0xC8, 0x00, 0x00, 0x00, // ascent, descent, leading
        0xE8, 0x03, // advance
        0x30, 0x0A, 0x00, 0xA0, // bounds 0..20
        0x01, 0x00, 'A', 'b', 0xEC, 0xFF});
    EXPECT_EQ(WriteOf(font, 5), expected);
    EXPECT_EQ(font.offsets, (std::vector<std::uint32_t>{4}));

    // Version 6 makes every code wide, kerning codes included.
    const Bytes six = WriteOf(font, 6);
    ASSERT_EQ(six.size(), expected.size() + 3);
    EXPECT_EQ(six[4], 0x84);
    EXPECT_EQ(U16At(six, 17), 'A');
    EXPECT_EQ(Bytes(six.end() - 6, six.end()), B({'A', 0x00, 'b', 0x00, 0xEC, 0xFF}));

    // Read back and written again: the same bytes, the same lists.
    auto tags = ParseTagBytes(six);
    ASSERT_EQ(tags.size(), 2u);
    auto* back = dynamic_cast<DefineFont2Tag*>(tags[0].get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetId(), 3);
    EXPECT_EQ(back->name, L"Ab");
    EXPECT_EQ(back->codes, (std::vector<std::uint16_t>{'A'}));
    EXPECT_EQ(back->advances, (std::vector<std::int16_t>{1000}));
    ASSERT_EQ(back->bounds.size(), 1u);
    EXPECT_EQ(back->bounds[0]->xmax, 20);
    ASSERT_EQ(back->kerning.size(), 1u);
    EXPECT_EQ(back->kerning[0].adjustment, -20);
    EXPECT_EQ(back->ascent, 900);
    EXPECT_EQ(WriteOf(*back, 6), six);
}

TEST(FontTags, DefineFont2OffsetTable)
{
    DefineFont2Tag font(L"", 1, kFont2ShiftJis);
    for (int edges : {4, 5, 6}) // 10, 12 and 14 bytes
        font.glyphShapes.push_back(Glyph(edges));
    font.codes = {1, 2, 3};
    const Bytes out = WriteOf(font, 5);
    // header 2, id 2, flags, language, name length, count 2: offsets at 9
    EXPECT_EQ(out[4], kFont2ShiftJis);
    EXPECT_EQ(U16At(out, 7), 3u);
    EXPECT_EQ(U16At(out, 9), 8u);
    EXPECT_EQ(U16At(out, 11), 18u);
    EXPECT_EQ(U16At(out, 13), 30u);
    EXPECT_EQ(U16At(out, 15), 44u);
    EXPECT_EQ(font.offsets, (std::vector<std::uint32_t>{8, 18, 30}));
    // No layout: the body ends with the three narrow codes.
    EXPECT_EQ(out.size(), 2u + 7u + 8u + 36u + 3u);
    EXPECT_EQ(Bytes(out.end() - 3, out.end()), B({1, 2, 3}));
}

TEST(FontTags, DefineFont2SwitchesToWideOffsetsAboveTheShortRange)
{
    struct Case {
        std::vector<int> edges; // per glyph; a negative count means one 24-bit edge (5 bytes)
        bool wide;
    };
    // Table (count + 1) x 2 plus the shapes: 22 + 65,530 is wide; 6 + 65,529
    // is exactly 65,535 and still fits; 6 + 65,531 does not.
    std::vector<int> ten(9, 3276); // 6,554 bytes each
    ten.push_back(3271); // 6,544 bytes
    const Case cases[] = {{ten, true}, {{32761, -1}, false}, {{32762, -1}, true}};
    for (const Case& k : cases) {
        DefineFont2Tag font(L"", 1, 0x00);
        std::uint32_t total = 0;
        for (int e : k.edges) {
            font.glyphShapes.push_back(e < 0 ? Glyph(1, 20000) : Glyph(e));
            total += e < 0 ? 5 : 2 + 2 * e;
        }
        const Bytes out = WriteOf(font, 6);
        const std::size_t n = k.edges.size();
        ASSERT_EQ(out[6 + 2], k.wide ? 0x0C : 0x04) << n; // long header: body at 6
        if (k.wide) {
            EXPECT_EQ(U32At(out, 6 + 7), (n + 1) * 4);
            EXPECT_EQ(U32At(out, 6 + 7 + 4 * n), (n + 1) * 4 + total);
        } else {
            EXPECT_EQ(U16At(out, 6 + 7), (n + 1) * 2);
            EXPECT_EQ(U16At(out, 6 + 7 + 2 * n), 65535u);
        }
        // The reader follows the width the flags give.
        auto tags = ParseTagBytes(out);
        auto* back = dynamic_cast<DefineFont2Tag*>(tags[0].get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->glyphShapes.size(), n);
        EXPECT_EQ(back->offsets, font.offsets);
        EXPECT_EQ(WriteOf(*back, 6), out);
    }
}

TEST(FontTags, DefineFont2FlagByteByVersion)
{
    struct Case {
        std::uint8_t stored;
        std::uint8_t version;
        bool wideOffsets;
        std::uint8_t written;
    };
    const Case cases[] = {
        {0xC4, 6, false, 0x84},
        {0xC4, 6, true, 0x8C},
        {0xC4, 5, false, 0xC4},
        {0xC7, 6, false, 0x87},
        {0xC7, 5, false, 0xC7},
        {0x18, 6, false, 0x04},
        {0x18, 4, false, 0x10},
    };
    for (const Case& k : cases) {
        DefineFont2Tag font(L"F", 1, k.stored);
        EXPECT_EQ(font.WrittenFlags(k.version, k.wideOffsets), k.written) << int(k.stored) << " v" << int(k.version);
        if (!k.wideOffsets) {
            EXPECT_EQ(WriteOf(font, k.version)[4], k.written);
        }
        EXPECT_EQ(font.flags, k.stored); // the stored flags stay
    }
}

TEST(FontTags, DefineFont2PadsShortListsAndCutsLongNames)
{
    // Two glyphs but one code, no advances, no bounds: every table still has
    // two entries, so the tag reads back in step.
    DefineFont2Tag font(std::wstring(300, L'n'), 2, kFont2HasLayout | kFont2WideCodes);
    font.glyphShapes.push_back(Glyph(0));
    font.glyphShapes.push_back(Glyph(1));
    font.codes = {'x'};
    const Bytes out = WriteOf(font, 6);
    EXPECT_EQ(out[6 + 4], 255); // name length
    auto tags = ParseTagBytes(out);
    auto* back = dynamic_cast<DefineFont2Tag*>(tags[0].get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name.size(), 255u);
    EXPECT_EQ(back->codes, (std::vector<std::uint16_t>{'x', 0}));
    EXPECT_EQ(back->advances.size(), 2u);
    EXPECT_EQ(back->bounds.size(), 2u);
    EXPECT_EQ(tags.back()->TagCode(), 0);
    EXPECT_EQ(tags.size(), 2u);
}

TEST(FontTags, DefineFontReadsTheCountFromTheFirstOffset)
{
    // First offset 8: four offsets and four glyphs of two bytes each.
    const Bytes tag = B({0x92, 0x02, 0x01, 0x00, 0x08, 0x00, 0x0A, 0x00, 0x0C, 0x00, 0x0E, 0x00, 0x10, 0x00, 0x10, 0x00,
        0x10, 0x00, 0x10, 0x00});
    auto tags = ParseTagBytes(tag);
    auto* font = dynamic_cast<DefineFontTag*>(tags[0].get());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->offsets, (std::vector<std::uint32_t>{8, 10, 12, 14}));
    EXPECT_EQ(font->glyphShapes.size(), 4u);
    EXPECT_EQ(WriteOf(*font), tag);
    EXPECT_TRUE(font->ShiftIds(4, 0, 0));
    EXPECT_EQ(font->GetId(), 5);

    // Offsets counted from the first shape get the table's size added.
    DefineFontTag made;
    std::vector<std::unique_ptr<SwfShape>> shapes;
    shapes.push_back(Glyph(0));
    shapes.push_back(Glyph(1));
    made.Set({0, 2}, std::move(shapes), 7, true);
    EXPECT_EQ(made.offsets, (std::vector<std::uint32_t>{4, 6}));
    EXPECT_EQ(WriteOf(made), B({0x8C, 0x02, 0x07, 0x00, 0x04, 0x00, 0x06, 0x00, 0x10, 0x00, 0x10, 0xD8, 0x64, 0x00}));
}

TEST(FontTags, DefineFontInfoCodesRunToTheEndOfTheBody)
{
    // Wide codes, a 4-letter name, 21 bytes: 13 code bytes give 6 codes and
    // the odd byte is passed over.
    Bytes tag = B({0x55, 0x03, 0x02, 0x00, 0x04, 'T', 'i', 'm', 'e', 0x01});
    for (int i = 1; i <= 6; ++i) {
        tag.push_back(static_cast<std::uint8_t>(0x40 + i));
        tag.push_back(0);
    }
    tag.push_back(0x99);
    auto tags = ParseTagBytes(tag);
    ASSERT_EQ(tags.size(), 2u);
    auto* info = dynamic_cast<DefineFontInfoTag*>(tags[0].get());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->fontId, 2);
    EXPECT_EQ(info->name, L"Time");
    EXPECT_EQ(info->codes, (std::vector<std::uint16_t>{0x41, 0x42, 0x43, 0x44, 0x45, 0x46}));
    EXPECT_EQ(tags[1]->TagCode(), 0);

    // An empty name goes straight on with the flags; the newer tag has a
    // language byte, narrow codes run to the end.
    auto two = ParseTagBytes(B({0x87, 0x0F, 0x09, 0x00, 0x00, 0x04, 0x07, 'a', 'b'}));
    auto* info2 = dynamic_cast<DefineFontInfo2Tag*>(two[0].get());
    ASSERT_NE(info2, nullptr);
    EXPECT_EQ(info2->name, L"");
    EXPECT_EQ(info2->flags, kFontInfoItalic);
    EXPECT_EQ(info2->language, 7);
    EXPECT_EQ(info2->codes, (std::vector<std::uint16_t>{'a', 'b'}));
    EXPECT_EQ(WriteOf(*info2), B({0x87, 0x0F, 0x09, 0x00, 0x00, 0x04, 0x07, 'a', 'b'}));
    EXPECT_TRUE(info2->ShiftIds(1, 0, 0));
    EXPECT_EQ(info2->fontId, 10);

    DefineFontInfoTag built(4, L"Sans", L"hi", kFontInfoWideCodes);
    EXPECT_EQ(WriteOf(built), B({0x4C, 0x03, 0x04, 0x00, 0x04, 'S', 'a', 'n', 's', 0x01, 'h', 0, 'i', 0}));
}

TEST(FontTags, HostileCountsStayWithinTheData)
{
    // A DefineFont2 that claims 65,535 glyphs and kerning records in a
    // body of a few bytes reads no more entries than bytes are left.
    const Bytes tag
        = B({0x0E, 0x0C, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    auto tags = ParseTagBytes(tag);
    auto* font = dynamic_cast<DefineFont2Tag*>(tags[0].get());
    ASSERT_NE(font, nullptr);
    EXPECT_LE(font->glyphShapes.size(), 8u);
    EXPECT_EQ(font->glyphShapes.size(), font->codes.size());
    EXPECT_EQ(font->glyphShapes.size(), font->advances.size());
    EXPECT_EQ(tags.back()->TagCode(), 0);
}
