// The scripted and random letter clips played in Ruffle. The Psychedelic
// effects and "Equalizer" never rest and choose at random, so each is held
// to what the captures must show: one copy in one of six colours, at most
// two copies, a letter riding at most 16 pixels above its place over bars of
// three colours. "Rainbow" shows its colours mid-way at named frames.
#include <set>
#include <string>
#include <vector>

#include "../../support/fx_player_support.h"

namespace {

using fxtest::Ink;
using fxtest::Show;
using playertest::Picture;

constexpr int kCell = 160, kCellHeight = 90;

// Which of red, green and blue a pixel is made of: each channel above half
// the brightest one; -1 for a pixel too dark, or mixed (a channel neither
// near 0 nor near the brightest), to tell.
int Hue(const Picture& pic, int x, int y)
{
    const auto c = pic.At(x, y);
    const int channels[] = {c.r, c.g, c.b};
    const int top = std::max({c.r, c.g, c.b});
    if (top < 96)
        return -1;
    int hue = 0;
    for (int i = 0; i < 3; ++i) {
        if (channels[i] * 4 > top * 3)
            hue |= 1 << i;
        else if (channels[i] * 4 > top)
            return -1;
    }
    return hue;
}

// The hues a cell shows, each with its count of clear pixels.
std::vector<int> Hues(const Picture& pic, const fxtest::CellGrid& grid, int cell)
{
    std::vector<int> counts(8, 0);
    for (int y = grid.Top(cell); y < grid.Top(cell) + grid.cell_height; ++y)
        for (int x = grid.Left(cell); x < grid.Left(cell) + grid.cell_width; ++x)
            if (const int hue = Hue(pic, x, y); hue >= 0)
                ++counts[hue];
    return counts;
}

// Hues as bits: 1 red, 2 green, 4 blue.
constexpr int kRed = 1, kGreen = 2, kBlue = 4, kYellow = kRed | kGreen, kCyan = kGreen | kBlue, kMagenta = kRed | kBlue;
constexpr int kWhite = 7;

class ScriptedLettersPlayer : public fxtest::EffectPlayerTest {
protected:
    // The items built into one movie and played, a capture at each frame.
    void Play(const std::string& name, const std::vector<fxtest::PlayedItem>& items, int cells,
        const std::vector<int>& frames, std::vector<Picture>& pics)
    {
        std::vector<int> times;
        for (int frame : frames)
            times.push_back(fxtest::MsOfFrame(frame));
        pics.assign(frames.size(), Picture{});
        std::vector<Picture*> shots;
        for (Picture& pic : pics)
            shots.push_back(&pic);
        text_data doc;
        ASSERT_NO_FATAL_FAILURE(ReadBack(name, fxtest::ProjectXml(cells * kCell, kCellHeight, 28, items), doc));
        SwfBuildResult result;
        ASSERT_TRUE(BuildSwfMovie(doc, At(name + ".swf"), -1, false, &result))
            << std::string(result.error.begin(), result.error.end());
        ASSERT_NO_FATAL_FAILURE(PlayAtMovieTimes(name + ".swf", times, cells * kCell, kCellHeight, shots));
    }
};

TEST_F(ScriptedLettersPlayer, PsychedelicShowsOneOrTwoTintedCopies)
{
    // One "H" each. Psychedelic 1 at 500 ms swaps its copy every 7 frames
    // (0, 7, 14, ...): each capture shows one copy, in one of the six
    // colours, never white. Psychedelic 2 at 1000 ms shows at most two
    // copies; the frames caught are those where no crossfade mixes their
    // colours: its first copy fading in (frame 10, 75 %), the labelled
    // frame 13 and the jumps back to it on frames 26 and 40.
    const fxtest::CellGrid grid{2, kCell, kCellHeight};
    const std::vector<fxtest::PlayedItem> items = {
        {.text = "H", .x = 60, .y = 20, .fx = "name=\"Psychedelic 1\""},
        {.text = "H", .x = kCell + 60, .y = 20, .fx = "name=\"Psychedelic 2\""},
    };
    const std::vector<int> frames = {10, 13, 26, 40};
    std::vector<Picture> pics;
    ASSERT_NO_FATAL_FAILURE(Play("psychedelic", items, 2, frames, pics));
    const std::set<int> six = {kRed, kGreen, kBlue, kYellow, kCyan, kMagenta};
    // Psychedelic 1 shows its copy at a random scale from a quarter up and
    // at 70 % to 99 % opacity: a small faint one gives few clear pixels, so
    // a hue counts from four of them, and the copy must show in most of the
    // frames, never two at once.
    int framesShowingOne = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(frames[i]));
        const std::vector<int> one = Hues(pics[i], grid, 0);
        int shown = 0, hue = -1;
        for (int h = 1; h < 8; ++h)
            if (one[h] > 3) {
                ++shown;
                hue = h;
            }
        EXPECT_LE(shown, 1) << "hues of Psychedelic 1 in this frame";
        if (shown == 1) {
            ++framesShowingOne;
            EXPECT_TRUE(six.count(hue)) << hue;
        }
        EXPECT_EQ(one[kWhite], 0);
        const std::vector<int> two = Hues(pics[i], grid, 1);
        int copies = 0;
        for (int h = 1; h < 8; ++h)
            copies += two[h] > 15 ? 1 : 0;
        EXPECT_GE(copies, 1) << "hues of Psychedelic 2 in this frame";
        EXPECT_LE(copies, 2) << "hues of Psychedelic 2 in this frame";
        EXPECT_LT(two[kWhite], 16);
    }
    EXPECT_GE(framesShowingOne, 3) << "frames in which Psychedelic 1 shows one copy, of " << frames.size();
}

TEST_F(ScriptedLettersPlayer, EqualizerRidesItsBars)
{
    // The letter at most 16 pixels (four bars of 4) above where "[None]"
    // shows it, never below; under it only green, yellow and red bars, the
    // green bottom bar always there.
    const fxtest::CellGrid grid{2, kCell, kCellHeight};
    const std::vector<fxtest::PlayedItem> items = {
        {.text = "H", .x = 60, .y = 30, .fx = "name=\"Equalizer\""},
        {.text = "H", .x = kCell + 60, .y = 30, .fx = fxtest::kNoneFx},
    };
    const std::vector<int> frames = {1, 4, 9, 16, 25, 36};
    std::vector<Picture> pics;
    ASSERT_NO_FATAL_FAILURE(Play("equalizer", items, 2, frames, pics));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(frames[i]));
        const Picture& pic = pics[i];
        Ink rest, letter;
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCell; ++x) {
                for (const auto& [ink, left] : {std::pair{&letter, 0}, std::pair{&rest, kCell}})
                    if (Hue(pic, left + x, y) == kWhite) {
                        ++ink->count;
                        ink->top = std::min(ink->top, y);
                        ink->bottom = std::max(ink->bottom, y);
                    }
            }
        ASSERT_GT(rest.count, 100) << Show(rest);
        EXPECT_NEAR(letter.count, rest.count, rest.count / 5) << Show(letter) << " vs " << Show(rest);
        EXPECT_LE(letter.top, rest.top + 1) << Show(letter) << " vs " << Show(rest);
        EXPECT_GE(letter.top, rest.top - 17) << Show(letter) << " vs " << Show(rest);
        const std::vector<int> hues = Hues(pic, grid, 0);
        EXPECT_GT(hues[kGreen], 5);
        for (int h : {kBlue, kCyan, kMagenta})
            EXPECT_EQ(hues[h], 0) << h;
    }
}

TEST_F(ScriptedLettersPlayer, RainbowIsRedAfterItsFirstSpeed)
{
    // 1000 ms at 12 fps: the letter is red on frame 12, yellow on 24, green
    // on 36, blue on 48, and white again from 60, where it stops.
    const fxtest::CellGrid grid{1, kCell, kCellHeight};
    const std::vector<fxtest::PlayedItem> items = {{.text = "H", .x = 60, .y = 20, .fx = "name=\"Rainbow\""}};
    const std::vector<int> frames = {12, 24, 36, 48, 62};
    const int wanted[] = {kRed, kYellow, kGreen, kBlue, kWhite};
    std::vector<Picture> pics;
    ASSERT_NO_FATAL_FAILURE(Play("rainbow", items, 1, frames, pics));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(frames[i]));
        const std::vector<int> hues = Hues(pics[i], grid, 0);
        EXPECT_GT(hues[wanted[i]], 100);
        for (int h = 1; h < 8; ++h) {
            if (h != wanted[i]) {
                EXPECT_LT(hues[h], hues[wanted[i]] / 20) << h;
            }
        }
    }
}

} // namespace
