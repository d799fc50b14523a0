// "Alpha Wave" played in Ruffle: its letters pulse for as long as the item
// is shown, so at every moment caught the cell holds ink, and never the
// ink of the same text at rest.
#include <string>
#include <vector>

#include "../../support/fx_player_support.h"

namespace {

using fxtest::Ink;
using fxtest::Show;
using playertest::Picture;

using AlphaWavePlayer = fxtest::EffectPlayerTest;

constexpr int kCell = 240, kCellHeight = 200;

TEST_F(AlphaWavePlayer, TheLettersPulseAndNeverRest)
{
    // "Hip" with the pulse in the left cell, at rest in the right one. Its
    // letters start 200 ms apart and pulse every 13 frames; the frames
    // caught lie in the first, second and third pulses, at different
    // points of each letter's pulse.
    const fxtest::CellGrid grid{2, kCell, kCellHeight};
    const std::vector<fxtest::PlayedItem> items = {
        {.text = "Hip", .x = 60, .y = 80, .fx = fxtest::NamedFx("Alpha Wave")},
        {.text = "Hip", .x = kCell + 60, .y = 80, .fx = fxtest::kNoneFx},
    };
    const std::vector<int> frames = {9, 15, 19, 24, 30, 37};
    std::vector<int> times;
    for (int frame : frames)
        times.push_back(fxtest::MsOfFrame(frame));
    std::vector<Picture> pics(frames.size());
    std::vector<Picture*> shots;
    for (Picture& pic : pics)
        shots.push_back(&pic);
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadBack("pulse", fxtest::ProjectXml(2 * kCell, kCellHeight, 28, items), doc));
    SwfBuildResult result;
    ASSERT_TRUE(BuildSwfMovie(doc, At("pulse.swf"), -1, false, &result))
        << std::string(result.error.begin(), result.error.end());
    ASSERT_NO_FATAL_FAILURE(PlayAtMovieTimes("pulse.swf", times, 2 * kCell, kCellHeight, shots));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(frames[i]));
        const Picture& pic = pics[i];
        const Ink rest = grid.InkOf(pic, 1, 24);
        ASSERT_GT(rest.count, 300) << Show(rest);
        // Never empty: even at 10 % a letter leaves faint ink.
        const Ink faint = grid.InkOf(pic, 0, 10);
        EXPECT_GT(faint.count, rest.count / 10) << Show(faint) << " vs " << Show(rest);
        // Never at rest: at least one and a half times as wide, the shape
        // of the letters is not the plain one.
        int differ = 0;
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCell; ++x)
                differ += std::abs(fxtest::Level(pic, x, y) - fxtest::Level(pic, x + kCell, y)) > 64 ? 1 : 0;
        EXPECT_GT(differ, rest.count / 5) << differ << " pixels differ";
        const Ink pulse = grid.InkOf(pic, 0, 24);
        EXPECT_TRUE(pulse.Width() >= rest.Width() + 4 || pulse.Height() >= rest.Height() + 4
            || pulse.Height() + 4 <= rest.Height())
            << Show(pulse) << " vs " << Show(rest);
    }
}

} // namespace
