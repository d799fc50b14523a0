// Laying out a plain text in a box as one DefineText2.
#include <gtest/gtest.h>

#include "animation/font_registry.h"
#include "animation/static_text_box.h"
#include "animation/text_style.h"
#include "project_test_support.h"
#include "swf/swf_file_writer.h"
#include "swf/text_tags.h"

using qltest::Scratch;

namespace {

// A font backend whose every character is 10 points wide at any size, so
// the layout arithmetic can be checked by hand.
class FixedWidthFonts : public FontBackend {
public:
    // Family 3 answers both the system lookup and a lookup by name, and SetUp gives font_ the same
    // number, so family resolution cannot change a result.
    std::int16_t SystemFamily() override { return 3; }
    std::int16_t FindFamily(const std::wstring&) override { return 3; }
    std::wstring FamilyName(std::int16_t) override { return L"Fixed"; }
    // The first two results add up to exactly size in 16.16 (52429 + 13107 = 65536) and the third
    // is 0. At the fixture's size 16 a line is therefore 16 pixels, or 320 twips, high.
    bool LineMetrics(
        std::int16_t, std::uint16_t, std::uint32_t size, std::int32_t* a, std::int32_t* d, std::int32_t* l) override
    {
        *a = static_cast<std::int32_t>(size) * 52429; // 0.8 × size in 16.16
        *d = static_cast<std::int32_t>(size) * 13107;
        *l = 0;
        return true;
    }
    // The advance is 16.16 here but a plain double in IdealAdvance. Both must stay at 10 or the
    // widths worked out in the tests no longer hold.
    bool OutlineMetrics(std::int16_t, std::uint16_t, std::uint32_t, char32_t, std::int32_t* advance, std::int32_t* lsb,
        std::int32_t* left, std::int32_t* right) override
    {
        *advance = 10 << 16;
        *lsb = 0;
        *left = 0;
        *right = 10;
        return true;
    }
    bool IdealAdvance(std::int16_t, std::uint16_t, std::uint32_t, char32_t, double* advance) override
    {
        *advance = 10;
        return true;
    }
};

class StaticText : public ::testing::Test {
protected:
    // The backend is installed for the whole program, not for this font alone. TearDown has to
    // take it out again because fonts_ dies with the fixture, and gtest makes a new fixture for
    // each test.
    void SetUp() override
    {
        SetFontBackend(&fonts_);
        font_.SetFamily(3);
        font_.SetSize(16);
    }
    void TearDown() override { SetFontBackend(nullptr); }

    // Sizes are in pixels while the built tag is in twips: the default width of 320 comes out as
    // 6400. Tests that depend on the free space use 320 × 240 unless they pass their own width.
    StaticTextBox Box(const std::wstring& text, std::int32_t halign, std::int32_t valign, bool wrap,
        std::int16_t width = 320, std::int16_t height = 240)
    {
        StaticTextBox box;
        box.SetFont(font_);
        box.SetColor(0x0000FF);
        TextBoxRect rect;
        rect.right = width;
        rect.bottom = height;
        box.SetBounds(rect);
        box.SetAlignment(halign);
        box.SetBlockAlignment(valign);
        box.SetWordWrap(wrap);
        box.SetText(text);
        return box;
    }

    // Builds the box into a throwaway movie; the registry knows its font.
    std::unique_ptr<DefineText2Tag> Build(StaticTextBox& box, const std::wstring& text)
    {
        // A test may call Build several times, so the registry is emptied first and holds just the
        // characters of the current text.
        registry_.Clear();
        TextStyle style;
        style.font = font_;
        style.colour = 0xFFFFFF;
        // The style's colour differs from the box's 0x0000FF, yet the box still finds its font:
        // the lookup does not hang on the colour.
        registry_.Register(style, text, FontRegistry::kSwfBuild);
        registry_.ResetEmitted();
        // Assigning the new writer destroys the one from an earlier Build before Begin opens the
        // same t.swf again.
        writer_ = std::make_unique<SwfFileWriter>();
        writer_->SetMovie(6400, 4800, 12, 5);
        EXPECT_TRUE(writer_->Begin(dir_.At("t.swf"), true));
        // Ids restart at zero. The fonts must be built before the box, since the text names a font
        // by the id it got here, and the text then takes the next id from the same counter.
        counter_ = 0;
        registry_.BuildSwfFonts(writer_.get(), &counter_);
        return box.Build(registry_, writer_.get(), &counter_);
    }

    // Both at() and the reference cast throw on a wrong index or record kind, so a changed record
    // order fails the test instead of reading something else.
    static const TextStyleRecord& StyleAt(const DefineText2Tag& tag, std::size_t i)
    {
        return dynamic_cast<const TextStyleRecord&>(*tag.records.at(i));
    }

    FixedWidthFonts fonts_;
    Font font_;
    FontRegistry registry_;
    std::unique_ptr<SwfFileWriter> writer_;
    std::uint16_t counter_ = 0;
    Scratch dir_;
};

} // namespace

// Three lines, but the empty one writes no records: two lines with a style record and a glyph
// record each make 4, which puts the second style at index 2.
TEST_F(StaticText, EmptyLineBetweenTwoLines)
{
    StaticTextBox box = Box(L"AB\n\nCD", StaticTextBox::kLeft, StaticTextBox::kTop, false);
    auto tag = Build(box, L"ABCD");
    ASSERT_NE(tag, nullptr);
    ASSERT_EQ(tag->records.size(), 4u);
    EXPECT_EQ(StyleAt(*tag, 0).yOffset, 320);
    // The empty line still takes its 16 pixels, so the third line stands at 3 × 16 × 20 = 960
    // twips.
    EXPECT_EQ(StyleAt(*tag, 2).yOffset, 960);
    EXPECT_EQ(StyleAt(*tag, 0).textHeight, 320);
    EXPECT_NE(StyleAt(*tag, 0).fontId, 0);
    // Only the first style record names the font.
    EXPECT_EQ(StyleAt(*tag, 2).fontId, 0);
    // The text takes its id after the fonts, so it holds the last number handed out.
    EXPECT_EQ(tag->GetId(), counter_);
    EXPECT_EQ(tag->bounds->xmax, 6400);
}

TEST_F(StaticText, CentreRightAndJustify)
{
    // Ten characters of 10 pixels: a line 100 pixels wide.
    StaticTextBox centre = Box(L"0123456789", StaticTextBox::kCenter, StaticTextBox::kTop, true);
    auto tag = Build(centre, L"0123456789");
    ASSERT_NE(tag, nullptr);
    // Half of the 320-pixel box less half of the 100-pixel line gives 110 pixels, or 2200 twips.
    EXPECT_EQ(StyleAt(*tag, 0).xOffset, 20 * (160 - 50));
    StaticTextBox right = Box(L"0123456789", StaticTextBox::kRight, StaticTextBox::kTop, true);
    tag = Build(right, L"0123456789");
    EXPECT_EQ(StyleAt(*tag, 0).xOffset, 20 * 220);
    // Justified: the 320 − 110 free pixels go to the one blank.
    StaticTextBox justify = Box(L"Hello World", StaticTextBox::kJustify, StaticTextBox::kTop, true);
    tag = Build(justify, L"Hello World");
    // Record 0 is the style and record 1 the glyphs. Justifying widens an advance inside that one
    // record and does not split the line.
    const auto& glyphs = dynamic_cast<const GlyphEntryRecord&>(*tag->records.at(1));
    ASSERT_EQ(glyphs.entries.size(), 11u);
    EXPECT_EQ(glyphs.entries[0].advance, 200);
    // Entry 5 is the blank. It keeps its own 200 twips and takes all 210 free pixels, 4400 in
    // total.
    EXPECT_EQ(glyphs.entries[5].advance, 200 + 20 * 210);
    // Without blanks nothing moves.
    StaticTextBox word = Box(L"Hello", StaticTextBox::kJustify, StaticTextBox::kTop, true);
    tag = Build(word, L"Hello");
    EXPECT_EQ(StyleAt(*tag, 0).xOffset, 0);
    EXPECT_EQ(dynamic_cast<const GlyphEntryRecord&>(*tag->records.at(1)).entries[4].advance, 200);
}

TEST_F(StaticText, WrappingAndBlockAlignment)
{
    // 12 characters of 10 pixels in a 100-pixel box: the long word stays on
    // its own line, the next word wraps.
    StaticTextBox box = Box(L"abcdefghijkl xy", StaticTextBox::kLeft, StaticTextBox::kTop, true, 100);
    // BreakLines is called directly because Lines() is what gets checked; no registry or writer is
    // needed for it.
    box.BreakLines();
    ASSERT_EQ(box.Lines().size(), 2u);
    // The width leaves out the blank at the break and may exceed the box, here 120 against 100,
    // since a word is not cut.
    EXPECT_EQ(box.Lines()[0]->width, 120);
    EXPECT_EQ(box.Lines()[0]->glyph_count, 13); // the blank stays counted
    // A blank at the break is no place for justification to put free space, so it is missing here
    // although glyph_count includes it.
    EXPECT_EQ(box.Lines()[0]->blank_count, 0);
    EXPECT_EQ(box.Lines()[1]->width, 20);

    StaticTextBox middle = Box(L"a\nb\nc", StaticTextBox::kLeft, StaticTextBox::kMiddle, false);
    auto tag = Build(middle, L"abc");
    // Three lines of 16 pixels leave 240 − 48 = 192 free. Half of that, 96, plus the first line's
    // 16 gives 112.
    EXPECT_EQ(StyleAt(*tag, 0).yOffset, 20 * 112);
    StaticTextBox ending = Box(L"ab\n", StaticTextBox::kLeft, StaticTextBox::kTop, false);
    ending.BreakLines();
    // A closing newline opens one more line. It has no glyphs, and so it adds no records to the
    // tag built below.
    EXPECT_EQ(ending.Lines().size(), 2u);
    EXPECT_EQ(ending.Lines()[1]->glyph_count, 0);
    tag = Build(ending, L"ab");
    EXPECT_EQ(tag->records.size(), 2u);
    StaticTextBox empty = Box(L"", StaticTextBox::kLeft, StaticTextBox::kTop, false);
    tag = Build(empty, L"");
    ASSERT_NE(tag, nullptr);
    // Empty text still gives a tag, unlike the missing font in the next test, which gives null.
    EXPECT_TRUE(tag->records.empty());
}

TEST_F(StaticText, UnregisteredFontGivesNoText)
{
    StaticTextBox box = Box(L"x", StaticTextBox::kLeft, StaticTextBox::kTop, false);
    FontRegistry empty;
    std::uint16_t counter = 0;
    // With the font unknown, Build has to give up before it uses the writer, which is null here,
    // and before it takes an id from the counter.
    EXPECT_EQ(box.Build(empty, nullptr, &counter), nullptr);
    EXPECT_EQ(counter, 0);
}
