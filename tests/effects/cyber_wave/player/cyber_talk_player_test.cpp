// "Cyber Talk" played in Ruffle: a glyph of a few dots first, then the
// letter as "[None]" shows it; at its shortest speeds it still comes to
// rest as with "[None]".
#include <string>
#include <vector>

#include "../../support/fx_family_player.h"

namespace {

using fxtest::Ink;
using fxtest::Show;
using playertest::Picture;

using CyberTalkPlayer = fxtest::EffectPlayerTest;

constexpr int kCell = 160, kCellHeight = 90;

TEST_F(CyberTalkPlayer, AGlyphOfDotsThenTheLetter)
{
    // 500 ms: F 6. Frame 1: the glyph, at least one dot and at most seven,
    // less than half the letter's ink; frame 13: the letter, as with
    // "[None]".
    const fxtest::CellGrid grid{2, kCell, kCellHeight};
    const std::vector<fxtest::PlayedItem> items = {
        {.text = "H", .x = 60, .y = 20, .fx = "name=\"Cyber Talk\""},
        {.text = "H", .x = kCell + 60, .y = 20, .fx = fxtest::kNoneFx},
    };
    const std::vector<int> times = {fxtest::MsOfFrame(1), fxtest::MsOfFrame(13)};
    std::vector<Picture> pics(times.size());
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadBack("talk", fxtest::ProjectXml(2 * kCell, kCellHeight, 28, items), doc));
    SwfBuildResult result;
    ASSERT_TRUE(BuildSwfMovie(doc, At("talk.swf"), -1, false, &result))
        << std::string(result.error.begin(), result.error.end());
    ASSERT_NO_FATAL_FAILURE(PlayAtMovieTimes("talk.swf", times, 2 * kCell, kCellHeight, {&pics[0], &pics[1]}));
    const Ink rest = grid.InkOf(pics[1], 1, 24);
    ASSERT_GT(rest.count, 150) << Show(rest);
    {
        SCOPED_TRACE("frame 1");
        const Ink glyph = grid.InkOf(pics[0], 0, 24);
        EXPECT_GT(glyph.count, 0) << Show(glyph);
        EXPECT_LT(glyph.count, rest.count / 2) << Show(glyph) << " vs " << Show(rest);
        // Within the 4 × 4 grid of 84 twips a step at 28 points.
        EXPECT_LE(glyph.Width(), 18) << Show(glyph);
        EXPECT_LE(glyph.Height(), 18) << Show(glyph);
    }
    {
        SCOPED_TRACE("frame 13");
        const Ink letter = grid.InkOf(pics[1], 0, 24);
        EXPECT_NEAR(letter.count, rest.count, rest.count / 10) << Show(letter) << " vs " << Show(rest);
        EXPECT_NEAR(letter.left + kCell, rest.left, 2) << Show(letter) << " vs " << Show(rest);
        EXPECT_NEAR(letter.top, rest.top, 2) << Show(letter) << " vs " << Show(rest);
    }
}

TEST_F(CyberTalkPlayer, ShortSpeedsComeToRestAsWithNone)
{
    // F 0 and F 1 at 12 fps.
    const char* const kShort[] = {"name=\"Cyber Talk\" fade_speed=\"0\"", "name=\"Cyber Talk\" fade_speed=\"83\""};
    const fxtest::CellGrid grid{2, kCell, kCellHeight};
    constexpr int kWait = 3000;
    Picture effects, none;
    BuildAndPlay(
        "short", 2 * kCell, kCellHeight, 28, fxtest::GridItems(grid, "Hip", 30, 20, kShort, false), kWait, effects);
    BuildAndPlay("none", 2 * kCell, kCellHeight, 28, fxtest::GridItems(grid, "Hip", 30, 20, kShort, true), kWait, none);
    fxtest::ExpectCellsAtRestAsWithNone(
        effects, none, grid, std::vector<std::string>(std::begin(kShort), std::end(kShort)));
}

} // namespace
