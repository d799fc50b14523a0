#pragma once
// Fixtures of the effect tests of every family: a font backend whose
// advances are chosen by the test, a build target with a given frame rate,
// the facts of an item, and one item built into a real movie file.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "animation/text_fx.h"
#include "core/font.h"
#include "fx_movie_replay.h"
#include "swf/control_tags.h"
#include "swf/swf_file_writer.h"

// Every character is `advance` points wide unless the table says otherwise;
// outlines can be measured only for the characters given outline widths.
class FixedAdvanceFonts : public FontBackend {
public:
    double advance = 10;
    std::map<char32_t, double> widths;
    std::map<char32_t, std::int32_t> outline_widths;

    int16_t SystemFamily() override { return 3; }
    int16_t FindFamily(const std::wstring&) override { return 3; }
    std::wstring FamilyName(int16_t) override { return L"Test Sans"; }
    bool LineMetrics(int16_t, uint16_t, uint32_t size, int32_t* a, int32_t* d, int32_t* l) override
    {
        *a = static_cast<int32_t>(size) * 65536 * 3 / 4;
        *d = static_cast<int32_t>(size) * 65536 / 4;
        *l = 0;
        return true;
    }
    bool OutlineMetrics(
        int16_t, uint16_t, uint32_t, char32_t c, int32_t* adv, int32_t* lsb, int32_t* left, int32_t* right) override
    {
        const auto it = outline_widths.find(c);
        if (it == outline_widths.end())
            return false;
        // The outline fills its advance: no bearings.
        *adv = it->second;
        *lsb = 0;
        *left = 0;
        *right = it->second;
        return true;
    }
    bool IdealAdvance(int16_t, uint16_t, uint32_t, char32_t c, double* out) override
    {
        const auto it = widths.find(c);
        *out = it == widths.end() ? advance : it->second;
        return true;
    }
};

// Installs the fake fonts for the lifetime of the fixture.
class FontFixture {
public:
    FontFixture() { SetFontBackend(&fonts); }
    ~FontFixture() { SetFontBackend(nullptr); }
    FixedAdvanceFonts fonts;
};

// A movie writer that is never opened: it only lends its frame rate.
inline std::unique_ptr<SwfFileWriter> RateOnlyWriter(float rate)
{
    auto writer = std::make_unique<SwfFileWriter>();
    writer->SetMovie(11000, 8000, rate, 6);
    return writer;
}

namespace fxtest {

// The facts of an item with letters `advance` points wide: glyph shapes
// 50, 51, ... by letter and the letter clip `letter_clip` in both builds,
// none of them defined (the item only refers to them). With letter_clip 0
// the SWF build takes the letter clip's id from the movie's counter.
inline FxItemFacts ItemFacts(
    const Font& font, const wchar_t* text, std::uint32_t duration = 1000, std::uint16_t letter_clip = 40)
{
    FxItemFacts facts;
    facts.text = text;
    facts.font = &font;
    facts.duration = duration;
    facts.char_shape_id
        = [](std::uint32_t c, SwfFileWriter*, std::uint16_t*) { return static_cast<std::uint16_t>(50 + (c - 'a')); };
    facts.glyph_index = [](std::uint32_t c) { return static_cast<std::uint16_t>(50 + (c - 'a')); };
    if (letter_clip)
        facts.letter_clip_id = [letter_clip](SwfFileWriter*, std::uint16_t*) { return letter_clip; };
    else
        facts.letter_clip_id = [](SwfFileWriter*, std::uint16_t* ids) { return ++*ids; };
    facts.letter_symbol_id = [] { return static_cast<std::uint16_t>(40); };
    return facts;
}

// A movie (550 x 400 pixels unless told) around one item build, read back
// after End.
class ItemMovie {
public:
    explicit ItemMovie(float rate = 12.0f, std::int32_t width = 11000, std::int32_t height = 8000)
    {
        writer.SetMovie(width, height, rate, 6);
        EXPECT_TRUE(writer.Begin(dir.At("item.swf"), false));
    }
    std::uint16_t Build(text_fx& entry, const FxItemFacts& facts)
    {
        return entry.BuildItemSwf(facts, nullptr, &writer, &ids, &depths);
    }
    // Finishes the movie; the tags of the sprite with that id as lines.
    std::vector<std::string> Finish(std::uint16_t sprite_id)
    {
        writer.AddTag(std::make_unique<ShowFrameTag>());
        writer.AddTag(std::make_unique<EndTag>());
        EXPECT_GT(writer.End(), 0u);
        tags = ReadMovieTags(dir.path / "item.swf");
        return Sprite(sprite_id);
    }
    std::vector<std::string> Sprite(std::uint16_t id) const
    {
        const DefineSpriteTag* sprite = FindSprite(tags, id);
        EXPECT_NE(sprite, nullptr) << "sprite " << id;
        return sprite ? DumpSprite(*sprite) : std::vector<std::string>{};
    }
    TempDir dir;
    SwfFileWriter writer;
    std::uint16_t ids = 0;
    std::uint16_t depths = 0;
    std::vector<std::unique_ptr<SwfTag>> tags;
};

} // namespace fxtest
