// The font registry: which characters it writes, with which ids and in which
// order, and the FLA symbols it makes. Arithmetic cases run on hand-made
// metrics and outlines; the rest on DejaVu Sans and its stand-ins.
#include <gtest/gtest.h>

#include <map>

#include "animation/font_registry.h"
#include "animation/glyph_outliner.h"
#include "fla/fla_class_tags.h"
#include "fla_writers/fla_document5.h"
#include "project_test_support.h"
#include "swf/control_tags.h"
#include "swf/define_edit_text_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/font_tags.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"
#include "swf/text_tags.h"

namespace {

using qltest::Scratch;

// Metrics given by hand: every size measures the same, so widths per 1024
// follow from the numbers below on paper.
class FakeMetrics : public FontBackend {
public:
    // Family 3 is the one family this backend knows; FindFamily answers 0 for another name. A
    // default TextStyle ends up on the system family, which is why a style with no name set still
    // yields "Fake Sans" in the layout test.
    int16_t SystemFamily() override { return 3; }
    int16_t FindFamily(const std::wstring& name) override { return name == L"Fake Sans" ? 3 : 0; }
    std::wstring FamilyName(int16_t family) override { return family == 3 ? L"Fake Sans" : L""; }
    // The results are 16.16 fixed point, hence the shifts by 16. Family, size and style are
    // ignored, so 800 points of ascent come back for a 20 point font as well as for a 1024 point
    // one; expected values such as a yOffset of 16000 rest on that.
    bool LineMetrics(int16_t, uint16_t, uint32_t, int32_t* a, int32_t* d, int32_t* l) override
    {
        *a = 800 << 16; // rounds to 800; line height 800 + 224 = 1024
        *d = 224 << 16;
        *l = 30 << 16;
        return true;
    }
    // Advance in whole points; left side bearing 1, bounds 1..advance-1.
    bool OutlineMetrics(
        int16_t, uint16_t, uint32_t, char32_t c, int32_t* advance, int32_t* lsb, int32_t* left, int32_t* right) override
    {
        // A character outside the map fails and leaves the output arguments unwritten. The space
        // in "anm " goes this way, and its expected advance shows how the caller copes.
        auto it = advances.find(c);
        if (it == advances.end())
            return false;
        *advance = it->second << 16;
        *lsb = 1 << 16;
        *left = 1;
        *right = it->second - 1;
        return true;
    }
    // With no ideal advance from here, the ones averaged in the layout test are those FakePaths
    // delivers, for example 512.9 for 'a'.
    bool IdealAdvance(int16_t, uint16_t, uint32_t, char32_t, double*) override { return false; }

    // 20000 for 'm' still fits 16.16 in an int32_t, whose whole part ends at 32767, but adding the
    // ideal 20000 gives 40000, which does not fit 16 signed bits. The 3 for 'n' is small enough
    // for its ideal -10 to pull the mean below zero.
    std::map<char32_t, int32_t> advances{{U'W', 18}, {U'A', 13}, {U'n', 3}, {U'm', 20000}, {U'a', 601}};
};

// A square for every character, with ideal advances by character.
class FakePaths : public GlyphPathSource {
public:
    bool Deliver(const Font&, char32_t c, GlyphOutliner& o, double* advance) override
    {
        // Characters without an entry get 500, so the space, which has no outline metrics, still
        // has an ideal advance.
        auto it = ideal.find(c);
        *advance = it == ideal.end() ? 500.0 : it->second;
        // One closed contour of four edges, drawn towards negative y, so the bounds come out as
        // xmax 100 and ymin -100. Its shape has six records: a style change, the four edges and
        // the end record.
        o.NewPath();
        o.Line(0, 0, 100, 0);
        o.Line(100, 0, 100, -100);
        o.Line(100, -100, 0, -100);
        o.Line(0, -100, 0, 0);
        o.ClosePath();
        return true;
    }
    // The fraction in 512.9 shows that the ideal advance is cut to 512 before the mean is taken:
    // (601 + 512) / 2 gives 556, while rounding to 513 would give 557.
    std::map<char32_t, double> ideal{{U'a', 512.9}, {U'n', -10.0}, {U'm', 20000.0}};
};

// A movie the registry writes into; its tags are read back after End.
class Movie {
public:
    // EXPECT is used because the fatal ASSERT macros of GoogleTest return from the function and so
    // cannot be used in a constructor.
    explicit Movie(const Scratch& dir, const std::string& name = "fonts.swf")
        : path_(dir / name)
    {
        writer.SetMovie(4000, 4000, 12.0f, 5);
        EXPECT_TRUE(writer.Begin(Path(path_.wstring()), true));
    }
    // Adds the frame and the end tag itself, so the code lists the tests expect finish with 1, 0.
    // The writer must be ended before the file is read back, so call this once, after the registry
    // has written what the test wants to see.
    std::vector<std::unique_ptr<SwfTag>> Finish()
    {
        writer.AddTag(std::make_unique<ShowFrameTag>());
        writer.AddTag(std::make_unique<EndTag>());
        EXPECT_GT(writer.End(), 0u);
        const qltest::Bytes bytes = qltest::ReadAll(path_);
        SwfOutStream s;
        // The parser is given a bare tag stream, so the file header is cut off first; headerLength
        // comes from the writer.
        s.WriteBytes(qltest::Bytes(bytes.begin() + writer.headerLength, bytes.end()));
        SwfReader r;
        r.LoadStream(s);
        r.ParseTags(nullptr, 0);
        return r.TakeTags();
    }
    const qltest::fs::path& path() const { return path_; }

    SwfFileWriter writer;

private:
    qltest::fs::path path_;
};

// A template because it takes both the owned tags from Finish and the child list of a sprite. The
// codes met here are 48 for a font, 37 for an edit text, 33 for a static text, 39 for a sprite, 26
// for a placement, 1 for a frame and 0 for the end.
template <typename List> std::vector<uint16_t> Codes(const List& tags)
{
    std::vector<uint16_t> codes;
    for (const auto& t : tags)
        codes.push_back(t->TagCode());
    return codes;
}

// The cast is unchecked. Compare the tag codes with ASSERT_EQ before calling this, as the tests
// do, so that a tag of another class is not read as a character.
uint16_t IdOf(const SwfTag& tag) { return static_cast<const SwfCharacterTag&>(tag).GetId(); }

// The colour has red in its low byte: 0x3366CC is read back as red 0xCC, green 0x66 and blue 0x33,
// and 0x0000FF is pure red. The size is in points, which the tags hold as twips, 20 to the point.
TextStyle Style(const wchar_t* family, uint32_t size, uint32_t colour = 0xFFFFFF, uint16_t bits = 0)
{
    TextStyle style;
    EXPECT_TRUE(style.font.SetFamilyByName(family)) << "font missing";
    style.font.SetSize(size);
    style.font.SetStyle(bits);
    style.colour = colour;
    return style;
}

// Letter clips and glyph sprites share this form: one frame with a single placed character.
// Callers keep the tag list from Finish alive while they use the returned reference.
const PlaceObject2Tag& OnlyPlacement(const SwfTag& tag)
{
    const auto& sprite = static_cast<const DefineSpriteTag&>(tag);
    const auto children = sprite.Tags();
    EXPECT_EQ(sprite.frame_count(), 1);
    // Read back: the placement, the frame and the sprite's end.
    EXPECT_EQ(Codes(children), (std::vector<uint16_t>{26, 1, 0}));
    return static_cast<const PlaceObject2Tag&>(*children.front());
}

class FakeFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both setters take a pointer to a member of the fixture and replace a process-wide
        // source, so they must run before a test makes its first style.
        SetFontBackend(&metrics);
        SetGlyphPathSource(&paths);
    }
    void TearDown() override
    {
        // The fakes die with the fixture, so the global pointers have to be cleared here;
        // otherwise the DejaVu Sans tests that run later would reach destroyed objects.
        SetGlyphPathSource(nullptr);
        SetFontBackend(nullptr);
    }
    FakeMetrics metrics;
    FakePaths paths;
    Scratch dir;
};

} // namespace

TEST_F(FakeFonts, FontGlyphAdvancesAndLayout)
{
    TextStyle style;
    style.font.SetStyle(kFontBold | kFontItalic);
    ShapeRecordList list;
    auto font = OutlineToShape(list, style, L"anm ", 9);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetId(), 9);
    EXPECT_EQ(font->name, L"Fake Sans");
    EXPECT_EQ(font->flags, 0xC7);
    // The order is that of the string passed in, with 'm' after 'n'. OutlineToShape does not sort;
    // the code order seen in movie fonts comes from the registry's character lists.
    EXPECT_EQ(font->codes, (std::vector<uint16_t>{'a', 'n', 'm', ' '}));
    // Mean of the outline advance and the ideal advance, truncated toward
    // zero: (601 + 512) / 2; (3 - 10) / 2; (20000 + 20000) taken as 16 bits
    // (-25536) / 2; the space has no outline metrics, which measure it -1:
    // (-1 + 500) / 2.
    EXPECT_EQ(font->advances, (std::vector<int16_t>{556, -3, -12768, 249}));
    // Only the ascent gets the extra 512; descent and leading are the rounded metrics unchanged.
    EXPECT_EQ(font->ascent, 800 + 512);
    EXPECT_EQ(font->descent, 224);
    EXPECT_EQ(font->leading, 30);
    ASSERT_EQ(font->bounds.size(), 4u);
    EXPECT_EQ(font->bounds[0]->xmax, 100);
    EXPECT_EQ(font->bounds[0]->ymin, -100);
    // 'n' has a negative advance but not a zero one: it keeps its shape.
    EXPECT_EQ(font->glyphShapes[1]->records.size(), 6u);
    // The last argument appends the id to the name, so id 4 gives "Fake Sans4". An empty character
    // list still makes a font. Its flags are 0xC4 against 0xC7 above: bold and italic account for
    // the two low bits.
    EXPECT_TRUE(OutlineToShape(list, TextStyle(), L"", 4, true)->name == L"Fake Sans4");
    EXPECT_EQ(OutlineToShape(list, TextStyle(), L"", 4)->flags, 0xC4);
}

TEST_F(FakeFonts, LetterClipAndGlyphSpriteMeasures)
{
    FontRegistry registry;
    const TextStyle style = Style(L"Fake Sans", 20, 0x3366CC);
    registry.Register(style, L"AW", FontRegistry::kSwfBuild);
    // Tests that write a movie keep this order: register the characters, reset the emitted state,
    // build the fonts, then ask for clips.
    registry.ResetEmitted();
    Movie movie(dir);
    uint16_t counter = 10;
    ASSERT_TRUE(registry.BuildSwfFonts(&movie.writer, &counter));
    // The counter holds the last id given out, so each new id is one above it. The font takes 11,
    // the 'W' clip takes 12 for its field and 13 for its sprite, and the 'A' shape takes 14 and
    // 15. The id returned is the sprite's.
    EXPECT_EQ(counter, 11);
    EXPECT_EQ(registry.LetterClipId(L'W', style, &movie.writer, &counter), 13);
    EXPECT_EQ(registry.CharShapeId(L'A', style, &movie.writer, &counter), 15);
    EXPECT_EQ(counter, 15);
    const auto tags = movie.Finish();
    ASSERT_EQ(Codes(tags), (std::vector<uint16_t>{48, 37, 39, 33, 39, 1, 0}));

    // 'W': 18 points wide at every size, 921 per 1024 of 20 points, 359 twips.
    const auto& field = static_cast<const DefineEditTextTag&>(*tags[1]);
    EXPECT_EQ(field.GetId(), 12);
    ASSERT_NE(field.bounds, nullptr);
    // The box reaches twice the letter width to either side of the origin, 2 * 359 = 718. Being
    // symmetric, with centred text, it needs no offset when placed, so the placement's translateX
    // is 0.
    EXPECT_EQ(field.bounds->xmin, -718);
    EXPECT_EQ(field.bounds->xmax, 718);
    EXPECT_EQ(field.bounds->ymin, -400);
    EXPECT_EQ(field.bounds->ymax, 400);
    EXPECT_EQ(field.flags, 0x8D31);
    EXPECT_EQ(field.fontId, 11);
    EXPECT_EQ(field.fontHeight, 400);
    ASSERT_NE(field.color, nullptr);
    EXPECT_EQ(field.color->r, 0xCC);
    EXPECT_EQ(field.color->g, 0x66);
    EXPECT_EQ(field.color->b, 0x33);
    EXPECT_EQ(field.color->a, 255);
    EXPECT_EQ(field.align, 2);
    EXPECT_EQ(field.variableName, L"dummyletter");
    EXPECT_EQ(field.initialText, L"W");
    const PlaceObject2Tag& inClip = OnlyPlacement(*tags[2]);
    EXPECT_EQ(IdOf(*tags[2]), 13);
    EXPECT_EQ(inClip.characterId, 12);
    EXPECT_EQ(inClip.depth, 1);
    ASSERT_NE(inClip.matrix, nullptr);
    EXPECT_FALSE(inClip.matrix->hasScale);
    EXPECT_FALSE(inClip.matrix->hasRotate);
    EXPECT_EQ(inClip.matrix->translateX, 0);

    // 'A': 13 points, 665 per 1024, 259 twips; ascent 800 points.
    const auto& text = static_cast<const DefineText2Tag&>(*tags[3]);
    EXPECT_EQ(text.GetId(), 14);
    // Here both directions are doubled: 2 * 259 = 518 across and 2 * 400 = 800 up and down.
    EXPECT_EQ(text.bounds->xmin, -518);
    EXPECT_EQ(text.bounds->xmax, 518);
    EXPECT_EQ(text.bounds->ymin, -800);
    EXPECT_EQ(text.bounds->ymax, 800);
    ASSERT_EQ(text.records.size(), 2u);
    const auto& run = static_cast<const TextStyleRecord&>(*text.records[0]);
    EXPECT_EQ(run.fontId, 11);
    EXPECT_EQ(run.xOffset, 0);
    // The baseline offset is the ascent in twips, 800 * 20 = 16000, because the fake ascent does
    // not shrink with the size.
    EXPECT_EQ(run.yOffset, 16000);
    EXPECT_EQ(run.textHeight, 400);
    const auto& glyphs = static_cast<const GlyphEntryRecord&>(*text.records[1]);
    ASSERT_EQ(glyphs.entries.size(), 1u);
    EXPECT_EQ(glyphs.entries[0].glyphIndex, 0u); // "AW": 'A' is the first glyph
    EXPECT_EQ(glyphs.entries[0].advance, 259);
    const PlaceObject2Tag& inSprite = OnlyPlacement(*tags[4]);
    EXPECT_EQ(inSprite.characterId, 14);
    // A static text starts at its left edge, so the sprite centres it by moving back half its
    // size: 259 / 2 truncates to 129, and 400 / 2 is 200.
    EXPECT_EQ(inSprite.matrix->translateX, -129);
    EXPECT_EQ(inSprite.matrix->translateY, -200);
}

TEST_F(FakeFonts, FlaSymbolsAndGlyphIndexOrder)
{
    // Symbol ids come from a global counter, which is reset so that earlier tests cannot influence
    // the ids here.
    ResetFlaCounters();
    FlaDocument5 document;
    FontRegistry registry;
    const TextStyle style = Style(L"Fake Sans", 32, 0x0000FF, kFontBold);
    registry.Register(style, L"WAAW", FontRegistry::kFlaExport);
    registry.Register(Style(L"Fake Sans", 20, 0x0000FF, kFontBold), L"n", FontRegistry::kFlaExport);
    registry.ResetEmitted();
    EXPECT_EQ(registry.GlyphIndex(L'A', style), 0); // before the symbols exist
    ASSERT_TRUE(registry.BuildFlaSymbols(&document));
    // Each size has its own letter symbol, followed by its glyph symbols.
    ASSERT_EQ(document.symbols.size(), 5u);
    // The name joins size, family, a B for bold and the colour in decimal, 0x0000FF being 255.
    // Styles that differ in one of these get symbols of their own.
    EXPECT_EQ(document.symbols[0]->name, L"DmLtr_32Fake SansB_255");
    EXPECT_EQ(document.symbols[3]->name, L"DmLtr_20Fake SansB_255");
    EXPECT_EQ(registry.FontId(L'W', style), document.symbols[0]->Id());
    EXPECT_EQ(registry.GlyphIndex(L'A', style), document.symbols[1]->Id());
    EXPECT_EQ(registry.GlyphIndex(L'W', style), registry.GlyphIndex(L'A', style) + 1);
    EXPECT_EQ(registry.GlyphIndex(L'n', Style(L"Fake Sans", 20, 0x0000FF, kFontBold)), document.symbols[4]->Id());
    // Once symbols exist, an unregistered character is told apart from a registered one; the 0
    // returned before the build carries no such meaning.
    EXPECT_EQ(registry.GlyphIndex(L'x', style), FontRegistry::kNoSymbol);

    // Line height 1024 points, 'W' 18 points wide.
    const FlaText& field = *document.symbols[0]->timeline->layers[0]->keyframes[0]->texts[0];
    EXPECT_EQ(field.font_name, L"Fake Sans");
    EXPECT_EQ(field.bold, 1);
    EXPECT_EQ(field.italic, 0);
    EXPECT_EQ(field.alignment, 2);
    EXPECT_EQ(field.size, 640);
    EXPECT_EQ(field.text, L"W");
    EXPECT_EQ(field.text_kind, 3);
    EXPECT_EQ(field.text_options, 128);
    EXPECT_EQ(field.variable_name, L"dummyletter");
    EXPECT_EQ(field.colour, PackRgba(255, 0, 0, 255));
    EXPECT_EQ(field.box_height, 640);
    // 18 points are 360 twips, and the field is moved left by half of that, 180.
    EXPECT_EQ(field.box_width, 360);
    EXPECT_EQ(field.matrix->translate_x, -180);
    // The line height counts in twips, 1024 * 20 = 20480; with the size of 640 that makes 21120,
    // and a quarter of it is 5280. The glyph symbol below is simply moved up by half its size,
    // 320.
    EXPECT_EQ(field.matrix->translate_y, -(20 * 1024 + 640) / 4);
    EXPECT_EQ(field.character_set, L"AW");
    const FlaText& glyph = *document.symbols[2]->timeline->layers[0]->keyframes[0]->texts[0];
    EXPECT_EQ(glyph.text, L"W");
    EXPECT_EQ(glyph.size, 640);
    EXPECT_EQ(glyph.matrix->translate_x, -180);
    EXPECT_EQ(glyph.matrix->translate_y, -320);
}

TEST_F(FakeFonts, SymbolIdsPastSixteenBitsFailTheExport)
{
    ResetFlaCounters();
    FlaDocument5 document;
    // "abc" needs four symbols, the letter symbol and three glyphs, which cannot all be numbered
    // from 65534 within 16 bits.
    nextSymbolId = 65534;
    FontRegistry registry;
    registry.Register(Style(L"Fake Sans", 20), L"abc", FontRegistry::kFlaExport);
    EXPECT_FALSE(registry.BuildFlaSymbols(&document));
    EXPECT_TRUE(registry.IdsExhausted());
    // The counter is global, so the high value must not be left behind for the next FLA test.
    ResetFlaCounters();
}

TEST(FontRegistry, TagsAndIdsOfTheFirstLetterClip)
{
    Scratch dir;
    FontRegistry registry;
    const TextStyle style = Style(L"DejaVu Sans", 24);
    registry.Clear();
    registry.Register(style, L"Hello", FontRegistry::kSwfBuild);
    registry.ResetEmitted();
    Movie movie(dir);
    uint16_t counter = 0;
    ASSERT_TRUE(registry.BuildSwfFonts(&movie.writer, &counter));
    EXPECT_EQ(counter, 1);
    // 'W' is not among the characters of "Hello", yet the clip is made: a letter clip needs a
    // registered style, not a registered letter.
    EXPECT_EQ(registry.LetterClipId(L'W', style, &movie.writer, &counter), 3);
    EXPECT_EQ(counter, 3);
    // Asked again: the same clip, nothing written.
    EXPECT_EQ(registry.LetterClipId(L'W', style, &movie.writer, &counter), 3);
    EXPECT_EQ(registry.SwfFontId(style, &movie.writer), 1);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(registry.GlyphIndex(L'H', style), 0); // no FLA symbols in a movie build
    const auto tags = movie.Finish();
    ASSERT_EQ(Codes(tags), (std::vector<uint16_t>{48, 37, 39, 1, 0}));
    EXPECT_EQ(IdOf(*tags[0]), 1);
    EXPECT_EQ(IdOf(*tags[1]), 2);
    EXPECT_EQ(IdOf(*tags[2]), 3);
    // Repeats appear once, in code order.
    const auto& font = static_cast<const DefineFont2Tag&>(*tags[0]);
    EXPECT_EQ(font.codes, (std::vector<uint16_t>{'H', 'e', 'l', 'o'}));
    EXPECT_EQ(font.name, L"DejaVu Sans");
    EXPECT_EQ(font.flags, 0xC4); // a version 5 movie keeps the flags as built

    // This check comes last so that a machine without the parser still runs everything above it.
    // The parser lists the sprite's own placement and frame after the sprite, which is why
    // ShowFrame appears twice.
    if (!qltest::HaveSwfParser())
        GTEST_SKIP() << "run scripts/install-deps for swf-parser";
    EXPECT_EQ(qltest::ParserTagNames(dir, movie.path()),
        (std::vector<std::string>{
            "DefineFont", "DefineDynamicText", "DefineSprite", "PlaceObject", "ShowFrame", "ShowFrame"}));
}

TEST(FontRegistry, OneFontForSizesAndColours)
{
    Scratch dir;
    FontRegistry registry;
    const TextStyle small = Style(L"DejaVu Sans", 20), big = Style(L"DejaVu Sans", 40);
    const TextStyle red = Style(L"DejaVu Sans", 20, 0x0000FF);
    registry.Register(small, L"cab", FontRegistry::kSwfBuild);
    registry.Register(big, L"d", FontRegistry::kSwfBuild);
    registry.Register(red, L"ae", FontRegistry::kSwfBuild);
    // A null character list is accepted and adds nothing; the red entry keeps "ae".
    registry.Register(red, nullptr, FontRegistry::kSwfBuild);
    registry.Register(Style(L"DejaVu Sans", 20, 0xFFFFFF, kFontBold | kFontItalic), L"l", FontRegistry::kSwfBuild);
    registry.ResetEmitted();
    // Sizes merge; colours and style bits do not.
    ASSERT_EQ(registry.Entries().size(), 3u);

    Movie movie(dir);
    uint16_t counter = 0;
    ASSERT_TRUE(registry.BuildSwfFonts(&movie.writer, &counter));
    EXPECT_EQ(counter, 2); // one font per face, whatever the colour
    // White brought "abcd" and red "ae". Both entries end up with the union, since they share one
    // font and a glyph index must mean the same glyph for either colour.
    EXPECT_EQ(registry.Entries()[0]->characters, L"abcde");
    EXPECT_EQ(registry.Entries()[1]->characters, L"abcde");
    // Clips are kept per letter, size and colour, so red, small and big each take two new ids,
    // while the repeated request for small returns 6 again. The character shapes below follow the
    // same rule.
    EXPECT_EQ(registry.LetterClipId(L'W', red, &movie.writer, &counter), 4);
    EXPECT_EQ(registry.LetterClipId(L'W', small, &movie.writer, &counter), 6);
    EXPECT_EQ(registry.LetterClipId(L'W', big, &movie.writer, &counter), 8);
    EXPECT_EQ(registry.LetterClipId(L'W', small, &movie.writer, &counter), 6);
    EXPECT_EQ(registry.CharShapeId(L'c', big, &movie.writer, &counter), 10);
    EXPECT_EQ(registry.CharShapeId(L'c', small, &movie.writer, &counter), 12);
    EXPECT_EQ(registry.CharShapeId(L'c', big, &movie.writer, &counter), 10);
    EXPECT_EQ(counter, 12);
    // Positions depend on the font alone, not on colour: 'c' is third in "abcde", hence 2, the
    // same index the text record holds at the end of this test.
    EXPECT_EQ(registry.GlyphPosition(L'c', big.font), 2);
    EXPECT_EQ(registry.GlyphPosition(L'z', big.font), -1);
    const auto tags = movie.Finish();
    // The shared font once, before the first clip of either colour; the bold
    // italic font is never used and never written.
    ASSERT_EQ(Codes(tags), (std::vector<uint16_t>{48, 37, 39, 37, 39, 37, 39, 33, 39, 33, 39, 1, 0}));
    EXPECT_EQ(IdOf(*tags[0]), 1);
    const auto& font = static_cast<const DefineFont2Tag&>(*tags[0]);
    EXPECT_EQ(font.codes, (std::vector<uint16_t>{'a', 'b', 'c', 'd', 'e'}));
    EXPECT_EQ(static_cast<const DefineEditTextTag&>(*tags[1]).fontHeight, 400);
    EXPECT_EQ(static_cast<const DefineEditTextTag&>(*tags[1]).color->r, 255);
    EXPECT_EQ(static_cast<const DefineEditTextTag&>(*tags[5]).fontHeight, 800);
    const auto& glyph = static_cast<const DefineText2Tag&>(*tags[7]);
    EXPECT_EQ(static_cast<const GlyphEntryRecord&>(*glyph.records[1]).entries[0].glyphIndex, 2u);
}

TEST(FontRegistry, BoldItalicGlyphsOfDejaVuSans)
{
    FontRegistry registry;
    const TextStyle style = Style(L"DejaVu Sans", 30, 0xFFFFFF, kFontBold | kFontItalic);
    registry.Register(style, L"o l", FontRegistry::kSwfBuild);
    uint16_t counter = 0;
    // Fonts can be built and numbered without a writer; it is needed only once something is to be
    // written.
    ASSERT_TRUE(registry.BuildSwfFonts(nullptr, &counter));
    // A font never written is still the registry's; take it through the
    // embedded-font builder directly.
    ShapeRecordList list;
    auto font = OutlineToShape(list, style, registry.Entries()[0]->characters, 1);
    EXPECT_EQ(font->flags, 0xC7);
    ASSERT_EQ(font->codes, (std::vector<uint16_t>{' ', 'l', 'o'}));
    // Each contour starts with a style change, so the count is the number of contours: one for
    // 'l', two for 'o' with its inner edge.
    auto styleChanges = [&](size_t i) {
        int n = 0;
        for (const auto& r : font->glyphShapes[i]->records)
            n += r->Kind() == kShapeRecordStyleChange;
        return n;
    };
    EXPECT_EQ(font->glyphShapes[0]->records.size(), 1u); // the space: end record only
    EXPECT_EQ(font->bounds[0]->xmax, 0);
    // The space has no outline but must keep its width, or words would run together.
    EXPECT_GT(font->advances[0], 200);
    EXPECT_EQ(styleChanges(1), 1);
    EXPECT_EQ(styleChanges(2), 2);
    // The true ascent of the face is 512 units below the one written.
    Font f = style.font;
    f.SetSize(1024);
    EXPECT_EQ(font->ascent, f.GetAscent1024() + 512);
    EXPECT_GT(font->ascent, 512);
}

TEST(FontRegistry, UnregisteredStylesAndExhaustedIds)
{
    Scratch dir;
    FontRegistry registry;
    const TextStyle style = Style(L"DejaVu Sans", 24), other = Style(L"DejaVu Sans", 24, 0x00FF00);
    registry.Register(style, L"ab", FontRegistry::kSwfBuild);
    registry.ResetEmitted();
    Movie movie(dir);
    // Chosen so that the font takes 65532 and one clip takes 65533 and 65534, leaving a single id
    // where the next clip needs two.
    uint16_t counter = 65531;
    ASSERT_TRUE(registry.BuildSwfFonts(&movie.writer, &counter));
    EXPECT_EQ(counter, 65532);
    // Nothing is written for a style the registry does not know.
    EXPECT_EQ(registry.LetterClipId(L'W', other, &movie.writer, &counter), FontRegistry::kNoClip);
    EXPECT_EQ(registry.CharShapeId(L'a', other, &movie.writer, &counter), FontRegistry::kNoSymbol);
    EXPECT_EQ(registry.SwfFontId(other, &movie.writer), 0);
    EXPECT_EQ(registry.FontId(L'W', other), FontRegistry::kNoSymbol);
    EXPECT_EQ(registry.GlyphIndex(L'a', other), FontRegistry::kNoSymbol);
    EXPECT_EQ(counter, 65532);
    // An unknown style is refused without using an id and does not count as running out of them.
    EXPECT_FALSE(registry.IdsExhausted());
    // The last two ids still make a clip; the next clip has no ids left.
    EXPECT_EQ(registry.LetterClipId(L'W', style, &movie.writer, &counter), 65534);
    EXPECT_EQ(registry.CharShapeId(L'b', style, &movie.writer, &counter), FontRegistry::kNoSymbol);
    EXPECT_TRUE(registry.IdsExhausted());
    // The failed request took nothing: the counter stays at 65534, and the tag list below has no
    // trace of the 'b' text.
    EXPECT_EQ(counter, 65534);
    // A character the font lacks gets a sprite that shows nothing.
    counter = 10;
    const uint16_t blank = registry.CharShapeId(L'z', style, &movie.writer, &counter);
    EXPECT_EQ(blank, 12);
    const auto tags = movie.Finish();
    ASSERT_EQ(Codes(tags), (std::vector<uint16_t>{48, 37, 39, 33, 39, 1, 0}));
    // Only the style record is there. A character the font holds adds a second record with its
    // glyph, as 'A' does in the measures test.
    EXPECT_EQ(static_cast<const DefineText2Tag&>(*tags[3]).records.size(), 1u);

    // No 16-bit id lies above 65535, so the build has to fail instead of wrapping round to 0, the
    // value SwfFontId returns for an unknown style.
    counter = 65535;
    EXPECT_FALSE(registry.BuildSwfFonts(&movie.writer, &counter));
    EXPECT_TRUE(registry.IdsExhausted());
    registry.Clear();
    EXPECT_FALSE(registry.IdsExhausted());
    EXPECT_TRUE(registry.Entries().empty());
}
