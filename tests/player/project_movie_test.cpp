// A whole project built by the movie builder and played in Ruffle: every
// item's text shows in its own place and colour once it has started.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "animation/effect_registry.h"
#include "animation/movie_builder.h"
#include "animation/text_data.h"
#include "animation/text_item.h"
#include "player_support.h"

namespace fs = std::filesystem;

namespace {

using playertest::PlayMovie;
using playertest::PlayRequest;
using playertest::RunProgram;
using playertest::Slurp;

// Plays a finished project from end to end and judges the result by counting pixels. The fixture
// makes a temporary folder and fills the effect registry; the test then puts a project and its
// image in that folder, reads the project, chains the start times and builds the SWF. The SWF goes
// through a parser first and then through the player, which leaves one screenshot. The colours
// differ strongly, so each item can be found by its colour alone.
const fs::path kHarness = playertest::Harness();

struct Shot : playertest::Picture {
    // Pixels within the box whose colour is near (r, g, b).
    int Count(int x0, int y0, int x1, int y1, int r, int g, int b) const
    {
        // The box is half-open and clamped to the picture, so one reaching past an edge counts
        // only the pixels that exist.
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                if (playertest::Near(At(x, y), {r, g, b}, 40))
                    ++n;
        return n;
    }
};

// A one-colour 24-bit BMP.
void WriteBmp(const fs::path& path, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // BMP rows are padded to a multiple of four bytes: a width of 3 gives 9 bytes, rounded up to
    // 12, while a width of 80 gives 240 and needs no padding.
    const int stride = (w * 3 + 3) & ~3;
    // 54 bytes are the 14-byte file header and the 40-byte info header. Starting from zeros leaves
    // the row padding and the compression field (0, uncompressed) already right.
    std::vector<std::uint8_t> out(54 + stride * h, 0);
    auto put32 = [&out](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<std::uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    out[26] = 1;
    out[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // BMP stores a pixel as blue, green, red.
            out[54 + y * stride + x * 3] = b;
            out[54 + y * stride + x * 3 + 1] = g;
            out[54 + y * stride + x * 3 + 2] = r;
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), out.size());
}

class ProjectMovie : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(kHarness / "node_modules" / "swf-parser"))
            << "run scripts/install-deps to install the player modules";
        // mkdtemp replaces the X's in place, so it needs a writable string; the folder's name is
        // in templ afterwards.
        std::string templ = (fs::temp_directory_path() / "project-player-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        // The registry outlives the fixture, so it is emptied before filling and again in
        // TearDown.
        EffectRegistry::Get().Reset();
        EffectRegistry::Get().RegisterAll();
    }
    void TearDown() override
    {
        EffectRegistry::Get().Reset();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

} // namespace

TEST_F(ProjectMovie, ThreeItemsShowInTheirPlaces)
{
    fs::copy_file(kHarness / "data" / "three_items.qlt", dir_ / "three_items.qlt");
    WriteBmp(dir_ / "bg.bmp", 80, 55, 255, 255, 0); // drawn at 160 × 110
    text_data doc;
    ASSERT_TRUE(playertest::ReadProject(dir_ / "three_items.qlt", doc));
    ASSERT_EQ(doc.ItemCount(), 3);
    doc.ChainStartTimes();
    EXPECT_GT(doc.ItemAt(2)->start_time, 500u);

    SwfBuildResult result;
    ASSERT_TRUE(BuildSwfMovie(doc, Path((dir_ / "three.swf").wstring()), -1, false, &result))
        << std::string(result.error.begin(), result.error.end());
    EXPECT_EQ(RunProgram({"node", (kHarness / "parse.mjs").string(), (dir_ / "three.swf").string(), "--tags"},
                  dir_ / "tags.txt"),
        0)
        << Slurp(dir_ / "tags.txt");

    // The wait counts from the last item's chained start, so this must follow ChainStartTimes: a
    // start of 1000 gives a shot at 4500.
    const int waitMs = static_cast<int>(doc.ItemAt(2)->start_time) + 3500;
    const fs::path png = dir_ / "three.png";
    PlayRequest r;
    r.movie = dir_ / "three.swf";
    r.width = 320;
    r.height = 240;
    r.shots = {{waitMs, png}};
    int status = 0;
    const std::string log = PlayMovie(r, status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(log.find(" ERROR "), std::string::npos) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[pageerror]"), std::string::npos) << log;
    Shot shot;
    ASSERT_TRUE(shot.Load(png));
    ASSERT_EQ(shot.width, 320);

    // The stage colour where nothing is drawn, and the background image.
    EXPECT_GT(shot.Count(0, 100, 100, 240, 51, 51, 51), 9000);
    EXPECT_GT(shot.Count(150, 120, 310, 230, 255, 255, 0), 2000);
    // Red bold text at the top left, from (10, 10).
    EXPECT_GT(shot.Count(10, 10, 160, 70, 255, 0, 0), 300);
    // The zero counts show that no text strays out of its own part of the stage.
    EXPECT_EQ(shot.Count(170, 0, 320, 240, 255, 0, 0), 0);
    // Green serif text ending at x = 310, from y = 20.
    EXPECT_GT(shot.Count(190, 15, 315, 75, 0, 255, 0), 200);
    EXPECT_EQ(shot.Count(0, 0, 180, 240, 0, 255, 0), 0);
    // Blue rotated text centred on (230, 175), over the background image.
    EXPECT_GT(shot.Count(180, 140, 285, 215, 0, 0, 255), 200);
    EXPECT_EQ(shot.Count(0, 0, 150, 120, 0, 0, 255), 0);
}
