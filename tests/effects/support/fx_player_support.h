#pragma once
// Effects played in Ruffle, for the player tests of every family: a project
// of text items written as the application saves it, read back, built by
// the movie builder and played on the movie's own clock, and the ink of the
// screenshot measured cell by cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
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

    // Writes the project, reads it back as the application would, checks
    // that every item got the effect it names, builds the movie and plays
    // it for ms milliseconds of movie time.
    void BuildAndPlay(const std::string& name, int width, int height, int size, const std::vector<PlayedItem>& items,
        int ms, Picture& pic)
    {
        std::ofstream(dir_ / (name + ".qlt")) << ProjectXml(width, height, size, items);
        text_data doc;
        ASSERT_TRUE(playertest::ReadProject(dir_ / (name + ".qlt"), doc));
        ASSERT_EQ(doc.ItemCount(), static_cast<int>(items.size()));
        for (int i = 0; i < doc.ItemCount(); ++i) {
            ASSERT_NE(doc.ItemAt(i)->Fx(), nullptr);
            const std::wstring fx = doc.ItemAt(i)->Fx()->name;
            EXPECT_NE(items[i].fx.find("name=\"" + std::string(fx.begin(), fx.end()) + "\""), std::string::npos)
                << items[i].fx;
        }
        SwfBuildResult result;
        ASSERT_TRUE(BuildSwfMovie(doc, At(name + ".swf"), -1, false, &result))
            << std::string(result.error.begin(), result.error.end());
        PlayAtMovieTime(name + ".swf", ms, width, height, pic);
    }
};

} // namespace fxtest
