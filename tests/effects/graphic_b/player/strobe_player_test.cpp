// "Strobe 2" played in Ruffle: its letter blinks for as long as the item is
// shown, out at the middle of every blink and back in at its end.
#include <string>
#include <vector>

#include "../../support/fx_player_support.h"

namespace {

using fxtest::Ink;
using fxtest::Show;
using playertest::Picture;

using StrobePlayer = fxtest::EffectPlayerTest;

constexpr int kCell = 160, kCellHeight = 90;

TEST_F(StrobePlayer, TheLetterBlinksAgainAndAgain)
{
    // One "H" blinking in the left cell, at rest in the right one. At 500
    // ms a fade takes 7 frames, so the clip's 15 frames show the letter
    // fully in frame 0, out in frame 7 and back in frame 14, and play
    // again. The frames caught lie on those, with a frame to spare either
    // way (within a seventh of the letter's alpha).
    const fxtest::CellGrid grid{2, kCell, kCellHeight};
    const std::vector<fxtest::PlayedItem> items = {
        {.text = "H", .x = 60, .y = 20, .fx = "name=\"Strobe 2\" speed=\"500\""},
        {.text = "H", .x = kCell + 60, .y = 20, .fx = fxtest::kNoneFx},
    };
    struct Shot {
        int frame;
        bool out;
    } const shots_wanted[] = {{22, true}, {29, false}, {37, true}, {45, false}, {52, true}, {59, false}};
    std::vector<int> times;
    for (const Shot& s : shots_wanted)
        times.push_back(fxtest::MsOfFrame(s.frame));
    std::vector<Picture> pics(times.size());
    std::vector<Picture*> shots;
    for (Picture& pic : pics)
        shots.push_back(&pic);
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadBack("blink", fxtest::ProjectXml(2 * kCell, kCellHeight, 28, items), doc));
    SwfBuildResult result;
    ASSERT_TRUE(BuildSwfMovie(doc, At("blink.swf"), -1, false, &result))
        << std::string(result.error.begin(), result.error.end());
    ASSERT_NO_FATAL_FAILURE(PlayAtMovieTimes("blink.swf", times, 2 * kCell, kCellHeight, shots));
    for (std::size_t i = 0; i < times.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(shots_wanted[i].frame));
        const Picture& pic = pics[i];
        const Ink rest = grid.InkOf(pic, 1, 24);
        ASSERT_GT(rest.count, 100) << Show(rest);
        if (shots_wanted[i].out) {
            const Ink left = grid.InkOf(pic, 0, 64);
            EXPECT_LT(left.count, rest.count / 20) << Show(left) << " vs " << Show(rest);
        } else {
            const Ink shown = grid.InkOf(pic, 0, 24);
            EXPECT_NEAR(shown.count, rest.count, rest.count / 10) << Show(shown) << " vs " << Show(rest);
            EXPECT_NEAR(shown.left + kCell, rest.left, 2) << Show(shown) << " vs " << Show(rest);
            EXPECT_NEAR(shown.top, rest.top, 2) << Show(shown) << " vs " << Show(rest);
        }
    }
}

} // namespace
