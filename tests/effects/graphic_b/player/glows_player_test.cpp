// The letters under a glow of light, from both families, played in Ruffle:
// at their shortest speeds every item comes to rest as with "[None]", and
// while they run each shows its glow's ink well beyond the letter's box.
#include <string>
#include <vector>

#include "../../support/fx_family_player.h"

namespace {

using fxtest::Ink;
using fxtest::Show;
using playertest::Picture;

using GlowsPlayer = fxtest::EffectPlayerTest;

// Speeds at which steps, lines and glows have one frame or none.
const char* const kShort[] = {
    "name=\"Line Group\" speed=\"0\"",
    "name=\"Line Group\" speed=\"83\"",
    "name=\"Nova\" fade_speed=\"0\"",
    "name=\"Nova\" fade_speed=\"83\"",
    "name=\"White Streak\" fade_speed=\"0\"",
    "name=\"White Streak\" fade_speed=\"83\"",
    "name=\"Blaster\" speed=\"0\"",
    "name=\"Blaster\" speed=\"167\"",
    "name=\"Blaster 2\" speed=\"0\"",
    "name=\"Scan\" speed=\"0\"",
    "name=\"Scan\" speed=\"83\"",
    "name=\"Scan 2\" speed=\"0\"",
    "name=\"Scan 2\" speed=\"83\"",
    "name=\"Cyber Type\" fade_speed=\"0\"",
    "name=\"Cyber Type\" fade_speed=\"167\"",
};

TEST_F(GlowsPlayer, ShortSpeedsComeToRestAsWithNone)
{
    const fxtest::CellGrid grid{4, 160, 90};
    const int count = static_cast<int>(std::size(kShort));
    const int width = grid.columns * grid.cell_width;
    const int height = (count + grid.columns - 1) / grid.columns * grid.cell_height;
    // Blaster's letters start a second apart: all three have long stopped
    // after four seconds.
    Picture effects, none;
    BuildAndPlay("short", width, height, 28, fxtest::GridItems(grid, "Hip", 30, 20, kShort, false), 4000, effects);
    BuildAndPlay("none", width, height, 28, fxtest::GridItems(grid, "Hip", 30, 20, kShort, true), 4000, none);
    fxtest::ExpectCellsAtRestAsWithNone(
        effects, none, grid, std::vector<std::string>(std::begin(kShort), std::end(kShort)));
}

// One "H" in the middle of a stage of its own, caught in a frame where its
// glow stands out, the glow in 0xFF00FF00: green in the low three bytes
// under a full top byte. The white letter never draws green, so the green
// ink is the glow's, and the top byte changes nothing.
struct Running {
    const char* fx;
    int frame;
};

const Running kRunning[] = {
    {"name=\"Line Group\" line_color=\"4278255360\"", 4}, // the lines on their way across
    {"name=\"Nova\" nova_color=\"4278255360\"", 4}, // the burst opening
    {"name=\"White Streak\" glow_color=\"4278255360\"", 3}, // the glow at its brightest
    {"name=\"Blaster\" blast_color=\"4278255360\"", 5}, // the blast growing
    {"name=\"Blaster 2\" blast_color=\"4278255360\"", 3}, // the larger blast shrinking
    {"name=\"Scan\" scan_color=\"4278255360\"", 5}, // the beam near the letter's origin
    {"name=\"Scan 2\" scan_color=\"4278255360\"", 12}, // the beam at its lowest, opaque
    {"name=\"Cyber Type\" cyber_color=\"4278255360\"", 3}, // the flash collapsing
};

constexpr int kWidth = 400, kHeight = 300;

// Green pixels outside the box of `rest`, widened by `margin` pixels each way.
int GreenBeyond(const Picture& pic, const Ink& rest, int margin)
{
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= rest.left - margin && x <= rest.right + margin && y >= rest.top - margin
                && y <= rest.bottom + margin;
            const auto c = pic.At(x, y);
            if (!inside && c.g > 40 && c.g > c.r + 30 && c.g > c.b + 30)
                ++count;
        }
    return count;
}

TEST_F(GlowsPlayer, RunningGlowsReachBeyondTheLetter)
{
    const auto item = [](const std::string& fx) {
        return std::vector<fxtest::PlayedItem>{{.text = "H", .x = 180, .y = 120, .fx = fx}};
    };
    Picture none;
    BuildAndPlay("rest", kWidth, kHeight, 28, item(fxtest::kNoneFx), 500, none);
    const Ink rest = fxtest::InkIn(none, 0, 0, kWidth, kHeight, 24);
    ASSERT_GT(rest.count, 100) << Show(rest);
    EXPECT_EQ(GreenBeyond(none, rest, 0), 0);
    for (const Running& r : kRunning) {
        SCOPED_TRACE(std::string(r.fx) + " in frame " + std::to_string(r.frame));
        Picture pic;
        BuildAndPlay("running", kWidth, kHeight, 28, item(r.fx), fxtest::MsOfFrame(r.frame), pic);
        const int beyond = GreenBeyond(pic, rest, 6);
        EXPECT_GT(beyond, 40) << beyond << " green pixels beyond " << Show(rest);
    }
}

} // namespace
