/*
 * Checks Font in two ways. The FontArithmetic tests put a FakeBackend behind it through
 * SetFontBackend, so that rounding, scaling to 1024 and fallbacks can be compared with exact
 * numbers. The FontInstalled tests use no fake and measure the fonts installed on the machine, so
 * they depend on those being present. The fake has to be installed before a Font is used and taken
 * out again before it is destroyed, which the fixture's SetUp and TearDown see to.
 */
#include "core/font.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Metrics given by hand, so that the arithmetic on them can be checked with
// numbers worked out on paper.
class FakeBackend : public FontBackend {
public:
    // In 16.16 fixed point, where 65536 is 1.0. The zeros are what a test gets if it sets nothing,
    // and the zero line height case relies on them.
    int32_t ascent = 0, descent = 0, leading = 0;
    bool lineOk = true;
    // The advance and the left bearing are 16.16 values, while left and right, the outline's
    // edges, are whole numbers.
    struct Glyph {
        int32_t advance, lsb, left, right;
    };
    // A character missing here has no outline. Font then turns to the ideal advances below, and a
    // character missing from both has no measure at all.
    std::map<char32_t, Glyph> glyphs;
    std::map<char32_t, double> ideal;

    int16_t SystemFamily() override { return 3; }
    int16_t FindFamily(const std::wstring& name) override
    {
        // Matches exact spellings only; 0 stands for a family that was not found.
        if (name == L"System Sans")
            return 3;
        if (name == L"Arial")
            return 7;
        return 0;
    }
    std::wstring FamilyName(int16_t family) override
    {
        return family == 3 ? L"System Sans" : family == 7 ? L"Arial" : L"";
    }
    // Ignores family, style and size. In these tests the size therefore affects only the scaling
    // to 1024, not the metrics themselves.
    bool LineMetrics(int16_t, uint16_t, uint32_t, int32_t* a, int32_t* d, int32_t* l) override
    {
        *a = ascent;
        *d = descent;
        *l = leading;
        return lineOk;
    }
    bool OutlineMetrics(
        int16_t, uint16_t, uint32_t, char32_t c, int32_t* advance, int32_t* lsb, int32_t* left, int32_t* right) override
    {
        auto it = glyphs.find(c);
        if (it == glyphs.end())
            return false;
        *advance = it->second.advance;
        *lsb = it->second.lsb;
        *left = it->second.left;
        *right = it->second.right;
        return true;
    }
    bool IdealAdvance(int16_t, uint16_t, uint32_t, char32_t c, double* advance) override
    {
        auto it = ideal.find(c);
        if (it == ideal.end())
            return false;
        *advance = it->second;
        return true;
    }
};

// The conversion cuts off the fraction: 3.4 × 65536 = 222822.4 becomes 222822. Sums of such values
// can fall just short of a whole number.
constexpr int32_t Fixed(double v) { return int32_t(v * 65536.0); }

class FontArithmetic : public ::testing::Test {
protected:
    void SetUp() override { SetFontBackend(&fake); }
    // The fake is a member of the fixture, so the global pointer to it must be cleared before the
    // fixture goes away.
    void TearDown() override { SetFontBackend(nullptr); }
    FakeBackend fake;
};

} // namespace

TEST_F(FontArithmetic, ANewFontIsTheSystemFontAt12PointsRegular)
{
    Font font;
    EXPECT_EQ(font.GetSize(), 12u);
    EXPECT_EQ(font.GetStyle(), 0);
    EXPECT_EQ(font.GetName(), L"System Sans");
    EXPECT_EQ(font.GetStyleText(), L"Regular");
}

TEST_F(FontArithmetic, StyleTextNamesTheBitsInOrder)
{
    // Bit 0 is Bold, followed by Italic, Underline, Outline, Shadow, Condense and Extend at bit 6.
    // So 0x41 is bits 0 and 6, "Bold Extend", and no bit at all reads "Regular".
    const std::pair<uint16_t, const wchar_t*> cases[] = {{0x03, L"Bold Italic"}, {0x41, L"Bold Extend"},
        {0x7F, L"Bold Italic Underline Outline Shadow Condense Extend"}, {0x00, L"Regular"}, {0x10, L"Shadow"}};
    Font font;
    for (auto [style, text] : cases) {
        font.SetStyle(style);
        EXPECT_EQ(font.GetStyleText(), text);
    }
    font.SetStyle(0);
    font.SetBold(true);
    font.SetItalic(true);
    EXPECT_EQ(font.GetStyle(), 0x03);
    // Clearing bold takes 0x03 to 0x02; the setters touch only their own bit.
    font.SetBold(false);
    EXPECT_FALSE(font.IsBold());
    EXPECT_TRUE(font.IsItalic());
}

TEST_F(FontArithmetic, LineMetricsRoundHalfUpAndScaleTo1024)
{
    fake.ascent = Fixed(11.6);
    // Fixed cuts 11.6 to 760217 and 3.4 to 222822, together 983039, one short of 15 × 65536 =
    // 983040. The added 1 makes up for that.
    fake.descent = Fixed(3.4) + 1; // 11.6 + 3.4 is exactly 15 in 16.16
    fake.leading = Fixed(0.5);
    Font font;
    // The line height is ascent plus descent. With the leading of 0.5 it would be 15.5 and round
    // up to 16.
    EXPECT_EQ(font.GetLineHeight(), 15);
    EXPECT_EQ(font.GetAscent(), 12);
    EXPECT_EQ(font.GetDescent(), 3);
    EXPECT_EQ(font.GetLeading(), 1);
    EXPECT_EQ(font.GetAscent1024(), 819); // 12 × 1024 / 15
    // Scaling works on the rounded values and drops the fraction: 3072 / 15 = 204.8 gives 204, and
    // for the leading 1024 / 15 gives 68.
    EXPECT_EQ(font.GetDescent1024(), 204); // 3 × 1024 / 15
    EXPECT_EQ(font.GetLeading1024(), 68);
    EXPECT_EQ(font.GetHeight1024(), 1024);
}

TEST_F(FontArithmetic, AZeroLineHeightOrSizeGivesZeroInsteadOfDividing)
{
    Font font;
    EXPECT_EQ(font.GetLineHeight(), 0);
    EXPECT_EQ(font.GetAscent1024(), 0);
    EXPECT_EQ(font.GetHeight1024(), 0);
    fake.glyphs[U'a'] = {Fixed(11), 0, 0, 11};
    // Glyph widths are scaled by the font size, unlike line metrics, which are scaled by the line
    // height. So size 0 is the divisor to guard here, with a glyph that does have a width.
    font.SetSize(0);
    EXPECT_EQ(font.GetGlyphWidth1024(L'a'), 0);
    EXPECT_EQ(font.GetOutlineAdvance1024(L'a'), 0);
}

TEST_F(FontArithmetic, GlyphWidthsAddTheBearingsToTheOutline)
{
    // Advance 11.4, left bearing 0.6, outline from 1 to 10: the right bearing is
    // 11 − 1 − 9 = 1 and the width 9 + 1 + 1 = 11.
    fake.glyphs[U'a'] = {Fixed(11.4), Fixed(0.6), 1, 10};
    // A character above 255 is measured with its own glyph.
    fake.glyphs[U'\x263A'] = {Fixed(20), Fixed(2), 2, 18};
    Font font;
    // The fake's widths do not change with this; 20 serves as the divisor for the 1024 values.
    font.SetSize(20);
    EXPECT_EQ(font.GetLeftSideBearing(L'a'), 1);
    EXPECT_EQ(font.GetRightSideBearing(L'a'), 1);
    EXPECT_EQ(font.GetGlyphWidthOutline(L'a'), 9);
    EXPECT_EQ(font.GetOutlineAdvance(L'a'), 11);
    EXPECT_EQ(font.GetGlyphWidth(L'a'), 11);
    EXPECT_EQ(font.GetGlyphWidth1024(L'a'), 563); // 11 × 1024 / 20
    EXPECT_EQ(font.GetOutlineAdvance1024(L'a'), 563);
    // The advance is 20, the left bearing 2 and the outline 18 − 2 = 16, which leaves a right
    // bearing of 2 and a width of 2 + 16 + 2 = 20.
    EXPECT_EQ(font.GetGlyphWidth(L'\x263A'), 20);
    // Cutting 0x263A to its low byte gives 0x3A, for which the fake has no glyph. The -1 confirms
    // that the width above did not come from that character.
    EXPECT_EQ(font.GetGlyphWidthOutline(L'\x263A' & 0xFF), -1);
}

TEST_F(FontArithmetic, WithoutAnOutlineTheIdealAdvanceIsTruncated)
{
    fake.ideal[U'b'] = 7.9;
    Font font;
    // A missing outline is reported as -1 by the outline measures but as 0 by the bearings. The
    // width falls back to the ideal advance, 7.9 cut to 7 and not rounded to 8.
    EXPECT_EQ(font.GetGlyphWidthOutline(L'b'), -1);
    EXPECT_EQ(font.GetLeftSideBearing(L'b'), 0);
    EXPECT_EQ(font.GetRightSideBearing(L'b'), 0);
    EXPECT_EQ(font.GetOutlineAdvance(L'b'), -1);
    EXPECT_EQ(font.GetGlyphWidth(L'b'), 7);
    EXPECT_EQ(font.GetGlyphWidth(L'c'), 0); // no measure at all
}

TEST_F(FontArithmetic, FamiliesBySettingsNameAndCopy)
{
    Font font;
    EXPECT_FALSE(font.SetFamilyByName(L"No Such Family"));
    EXPECT_EQ(font.GetName(), L"System Sans");
    EXPECT_EQ(font.GetFamily(), 3);

    FontSettingsRecord record;
    // Word 0 of the record is the size and word 4 holds the style bits, here italic. GetSettings
    // fills the same places below and leaves the other words 0.
    record.words[0] = 36;
    record.words[4] = 0x02;
    EXPECT_TRUE(font.Set(L"Unknown", record)); // size and style still apply
    EXPECT_EQ(font.GetSize(), 36u);
    EXPECT_TRUE(font.IsItalic());
    EXPECT_EQ(font.GetName(), L"System Sans");

    ASSERT_TRUE(font.SetFamilyByName(L"Arial"));
    FontSettingsRecord back;
    font.GetSettings(&back);
    const uint32_t expected[7] = {36, 0, 0, 0, 2, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(back.words), std::end(back.words), expected));

    Font copy;
    // Assigns to a font that already exists, so family, name, size and style all have to be taken
    // over from the other one.
    copy = font;
    EXPECT_EQ(copy.GetName(), L"Arial");
    EXPECT_EQ(copy.GetFamily(), 7);
    copy.SetSize(10);
    // The face is family and style. Size 10 against 36 makes no difference, while adding bold
    // does.
    EXPECT_TRUE(copy.IsSameFace(font));
    copy.SetBold(true);
    EXPECT_FALSE(copy.IsSameFace(font));
    // Choosing a family by number must also refresh the name, which was still "Arial" from the
    // copy.
    copy.SetFamily(3);
    EXPECT_EQ(copy.GetName(), L"System Sans");

    EXPECT_TRUE(font.SetFamilyByName(L"Arial"));
}

TEST(FontInstalled, StandInsResolveAndUnknownNamesChangeNothing)
{
    Font font;
    EXPECT_EQ(font.GetName(), L"DejaVu Sans");
    EXPECT_NE(font.GetFamily(), 0);
    const int16_t system = font.GetFamily();

    EXPECT_FALSE(font.SetFamilyByName(L"Zzyzx Nonexistent Grotesque"));
    EXPECT_EQ(font.GetFamily(), system);
    EXPECT_EQ(font.GetName(), L"DejaVu Sans");

    for (const wchar_t* name : {L"Arial", L"Helvetica", L"Times New Roman", L"Liberation Sans", L"dejavu sans"}) {
        Font f;
        EXPECT_TRUE(f.SetFamilyByName(name)) << name;
        // The font keeps the name that was asked for, in the caller's spelling, even where another
        // installed family stands in for it.
        EXPECT_EQ(f.GetName(), name);
        EXPECT_GT(f.GetLineHeight(), 0) << name;
    }
    // The same name gives the same number, whatever its case.
    Font a, b;
    a.SetFamilyByName(L"Arial");
    b.SetFamilyByName(L"ARIAL");
    EXPECT_EQ(a.GetFamily(), b.GetFamily());
    b.SetSize(48);
    // The sizes are 12 and 48 and the names are spelt differently, yet both fonts resolve to the
    // same family and style.
    EXPECT_TRUE(a.IsSameFace(b));
}

TEST(FontInstalled, MetricsOfLiberationSansMatchItsDesign)
{
    // Liberation Sans has Arial's metrics: ascent 1854, descent 434 and line
    // gap 67 in 2048 units; at 2048 points one unit is one point.
    Font font;
    ASSERT_TRUE(font.SetFamilyByName(L"Arial"));
    font.SetSize(2048);
    EXPECT_EQ(font.GetAscent(), 1854);
    EXPECT_EQ(font.GetDescent(), 434);
    EXPECT_EQ(font.GetLeading(), 67);
    // 'H' advances 1479 units; the space has no outline and only its advance
    // (569 units).
    EXPECT_EQ(font.GetGlyphWidth(L'H'), 1479);
    // An empty outline gives 0, whereas a character the font does not have gives -1, as further
    // down.
    EXPECT_EQ(font.GetGlyphWidthOutline(L' '), 0);
    EXPECT_EQ(font.GetGlyphWidth(L' '), 569);
    font.SetSize(20);
    // The width is rounded to a whole number at size 20 before it is scaled, so the expected value
    // is worked out from that number and not from the 1479 design units.
    EXPECT_EQ(font.GetGlyphWidth1024(L'H'), font.GetGlyphWidth(L'H') * 1024 / 20);
    // A character Liberation Sans lacks is measured from another face.
    EXPECT_EQ(font.GetGlyphWidthOutline(L'\x4E00'), -1);
    EXPECT_GT(font.GetGlyphWidth(L'\x2603'), 0);
}
