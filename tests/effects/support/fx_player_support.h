#pragma once
// Effects played in Ruffle, for the player tests of every family: a project
// of text items written as the application saves it, read back, built by
// the movie builder and played on the movie's own clock, and the ink of the
// screenshot measured cell by cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "../../player/player_support.h"
#include "animation/effect_registry.h"
#include "animation/movie_builder.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "effects/catalogue/effect_families.h"

namespace fxtest {

using playertest::Picture;
using playertest::Rgb;

// One text item of a generated project: its text, its place (pixels, top
// left), its start and its entry effect's XML attributes.
struct PlayedItem {
    std::string text;
    int x = 0, y = 0;
    int start_ms = 0;
    std::string fx; // e.g. name="Split" speed="6000"
};

// White bold text on a black stage at 12 frames a second, every item
// placed by its top left.
inline std::string ProjectXml(int width, int height, int size, const std::vector<PlayedItem>& items)
{
    std::string xml = "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                      "<quillet version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n";
    xml += "<text_data width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height)
        + "\" fps=\"12\" compress=\"false\" protect=\"false\" pad_main_timeline=\"false\" bgcolor=\"0\" "
          "bgtype=\"none\" bgimage_use=\"false\" >\n<text_items>\n";
    for (const PlayedItem& item : items) {
        xml += "<text_item txt=\"" + item.text + "\" fnt_name=\"Liberation Sans\" font_size=\"" + std::to_string(size)
            + "\" font_italic=\"false\" font_bold=\"true\" color=\"16777215\" alpha=\"255\" x=\""
            + std::to_string(item.x) + "\" y=\"" + std::to_string(item.y)
            + "\" halign=\"left\" valign=\"top\" align_to_doc=\"false\" leading=\"0\" tracking=\"0\" "
              "rotate_type=\"normal\" skew0=\"0\" skew1=\"0\" scale_x=\"100\" scale_y=\"100\" "
              "start_after_previous=\"false\" start_time=\""
            + std::to_string(item.start_ms) + "\" duration=\"0\" loop=\"none\" loop_count=\"1\" >\n";
        xml += "<text_fx " + item.fx + " />\n</text_item>\n";
    }
    xml += "</text_items>\n<swf_data movie_start_action=\"play_automatically\" pause_time=\"0\" preload=\"false\" "
           "preload_amount=\"100\" preload_type=\"simple\" loop=\"none\" loop_count=\"1\">\n</swf_data>\n"
           "</text_data>\n</quillet>\n</xml>\n";
    return xml;
}

// Pixels brighter than a threshold within a box, and their bounding box.
struct Ink {
    int count = 0;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int Width() const { return count ? right - left + 1 : 0; }
    int Height() const { return count ? bottom - top + 1 : 0; }
};

inline int Level(const Picture& pic, int x, int y)
{
    const Rgb c = pic.At(x, y);
    return std::max({c.r, c.g, c.b});
}

inline Ink InkIn(const Picture& pic, int x0, int y0, int w, int h, int threshold)
{
    Ink ink;
    for (int y = std::max(0, y0); y < std::min(pic.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(pic.width, x0 + w); ++x)
            if (Level(pic, x, y) > threshold) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

inline std::string Show(const Ink& ink)
{
    return std::to_string(ink.count) + " px in (" + std::to_string(ink.left) + "," + std::to_string(ink.top) + ")-("
        + std::to_string(ink.right) + "," + std::to_string(ink.bottom) + ")";
}

// How many pixels of a box differ in level by more than `threshold`
// between two pictures.
inline int DifferingPixels(const Picture& a, const Picture& b, int x0, int y0, int w, int h, int threshold)
{
    int differ = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            differ += std::abs(Level(a, x, y) - Level(b, x, y)) > threshold ? 1 : 0;
    return differ;
}

// A stage cut into cells of one size, numbered left to right, then top to
// bottom.
struct CellGrid {
    int columns;
    int cell_width, cell_height;

    int Left(int cell) const { return cell % columns * cell_width; }
    int Top(int cell) const { return cell / columns * cell_height; }
    Ink InkOf(const Picture& pic, int cell, int threshold) const
    {
        return InkIn(pic, Left(cell), Top(cell), cell_width, cell_height, threshold);
    }
};

inline const std::string kNoneFx = "name=\"[None]\"";

// An effect's element attributes that give its name alone.
inline std::string NamedFx(const std::string& name) { return "name=\"" + name + "\""; }

inline std::vector<std::string> NamedFxs(std::span<const char* const> names)
{
    std::vector<std::string> fxs;
    for (const char* name : names)
        fxs.push_back(NamedFx(name));
    return fxs;
}

// One item a cell: `text` at (dx, dy) within its cell, with each of `fxs`
// in turn, or with "[None]" throughout for the reference.
inline std::vector<PlayedItem> GridItems(
    const CellGrid& grid, const std::string& text, int dx, int dy, std::span<const std::string> fxs, bool none)
{
    std::vector<PlayedItem> items;
    for (std::size_t i = 0; i < fxs.size(); ++i) {
        const int cell = static_cast<int>(i);
        PlayedItem item;
        item.text = text;
        item.x = grid.Left(cell) + dx;
        item.y = grid.Top(cell) + dy;
        item.fx = none ? kNoneFx : fxs[i];
        items.push_back(item);
    }
    return items;
}

inline std::vector<PlayedItem> GridItems(
    const CellGrid& grid, const std::string& text, int dx, int dy, std::span<const char* const> fxs, bool none)
{
    const std::vector<std::string> elements(fxs.begin(), fxs.end());
    return GridItems(grid, text, dx, dy, elements, none);
}

// The entry effect of that name in the catalogue, or null.
inline const text_fx* FindEntry(const std::string& name)
{
    for (const text_fx* entry : EffectRegistry::Get().Entries())
        if (entry->name == std::wstring(name.begin(), name.end()))
            return entry;
    return nullptr;
}

// The time the longest of the named effects takes to play `text`; a fatal
// failure where the catalogue lacks one of them.
inline void LongestTextMs(std::span<const char* const> names, const std::string& text, std::uint32_t& longest)
{
    longest = 0;
    for (const char* name : names) {
        const text_fx* fx = FindEntry(name);
        ASSERT_NE(fx, nullptr) << name;
        longest = std::max(longest, fx->TextMs(std::wstring(text.begin(), text.end()), false));
    }
}

// An effect slowed down so its copies show for seconds, and a moment (ms
// after the item's start) at which they stand apart from the letter.
// The movie time at which a played movie shows frame k (the player harness
// shows frame floor(ms * fps / 1000) at movie time ms).
constexpr int MsOfFrame(int frame, int fps = 12) { return (frame * 1000 + fps - 1) / fps; }

struct CopyCase {
    const char* fx;
    int at_ms;
};

inline int LatestMoment(std::span<const CopyCase> cases)
{
    int latest = 0;
    for (const CopyCase& c : cases)
        latest = std::max(latest, c.at_ms);
    return latest;
}

// Cell 2k holds case k with ".", cell 2k + 1 with "W", each at (dx, dy)
// within its cell and started so that its moment falls at `capture`; the
// last two cells hold "." and "W" with "[None]" from the start.
inline std::vector<PlayedItem> CopyItems(
    const CellGrid& grid, int dx, int dy, std::span<const CopyCase> cases, int capture)
{
    std::vector<PlayedItem> items;
    auto add = [&](const std::string& text, const std::string& fx, int start) {
        const int cell = static_cast<int>(items.size());
        PlayedItem item;
        item.text = text;
        item.x = grid.Left(cell) + dx;
        item.y = grid.Top(cell) + dy;
        item.start_ms = start;
        item.fx = fx;
        items.push_back(item);
    };
    for (const CopyCase& c : cases)
        for (const char* text : {".", "W"})
            add(text, c.fx, capture - c.at_ms);
    for (const char* text : {".", "W"})
        add(text, kNoneFx, 0);
    return items;
}

// A scratch folder and the catalogue of every family, as the application
// fills it.
class EffectPlayerTest : public playertest::PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        EffectRegistry::Get().Reset();
        UseEffectFamilies();
        EffectRegistry::Get().RegisterAll();
    }
    void TearDown() override
    {
        EffectRegistry::Get().Reset();
        PlayerFixture::TearDown();
    }

    // Plays a movie of the scratch folder for ms milliseconds of its own
    // clock, however slow the machine, and checks that it played cleanly.
    void PlayAtMovieTime(const std::string& name, int ms, int width, int height, Picture& pic)
    {
        int status = 0;
        const std::string log = Play(name, ms, width, height, pic, status, {"--movie-time"});
        ASSERT_EQ(status, 0) << log;
        EXPECT_FALSE(playertest::HasErrors(log)) << log;
        ASSERT_EQ(pic.width, width);
        ASSERT_EQ(pic.height, height);
    }

    // Plays a movie of the scratch folder once and takes a screenshot at each
    // movie time given, into pics (one each).
    void PlayAtMovieTimes(const std::string& name, const std::vector<int>& times, int width, int height,
        const std::vector<Picture*>& pics)
    {
        int status = 0;
        const std::string log = PlayAt(name, times, width, height, pics, status);
        ASSERT_EQ(status, 0) << log;
        EXPECT_FALSE(playertest::HasErrors(log)) << log;
        for (const Picture* pic : pics) {
            ASSERT_EQ(pic->width, width);
            ASSERT_EQ(pic->height, height);
        }
    }

    // Writes the project, reads it back as the application would, checks
    // that every item got the effect it names, builds the movie and plays
    // it for ms milliseconds of movie time.
    void BuildAndPlay(const std::string& name, int width, int height, int size, const std::vector<PlayedItem>& items,
        int ms, Picture& pic)
    {
        text_data doc;
        ASSERT_NO_FATAL_FAILURE(ReadBack(name, ProjectXml(width, height, size, items), doc));
        ASSERT_EQ(doc.ItemCount(), static_cast<int>(items.size()));
        for (int i = 0; i < doc.ItemCount(); ++i) {
            ASSERT_NE(doc.ItemAt(i)->Fx(), nullptr);
            const std::wstring fx = doc.ItemAt(i)->Fx()->name;
            EXPECT_NE(items[i].fx.find("name=\"" + std::string(fx.begin(), fx.end()) + "\""), std::string::npos)
                << items[i].fx;
        }
        BuildAndPlayDocument(doc, name, width, height, ms, pic);
    }

    // Writes a project file of the scratch folder and reads it back as the
    // application would.
    void ReadBack(const std::string& name, const std::string& xml, text_data& doc)
    {
        std::ofstream(dir_ / (name + ".qlt")) << xml;
        ASSERT_TRUE(playertest::ReadProject(dir_ / (name + ".qlt"), doc));
    }

    // Builds the project's movie and plays it for ms milliseconds of movie
    // time.
    void BuildAndPlayDocument(text_data& doc, const std::string& name, int width, int height, int ms, Picture& pic)
    {
        SwfBuildResult result;
        ASSERT_TRUE(BuildSwfMovie(doc, At(name + ".swf"), -1, false, &result))
            << std::string(result.error.begin(), result.error.end());
        PlayAtMovieTime(name + ".swf", ms, width, height, pic);
    }
};

} // namespace fxtest
