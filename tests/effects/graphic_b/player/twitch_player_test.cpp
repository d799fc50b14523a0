// "Twitch" played in Ruffle. It never rests and each letter starts its cycle
// at a random frame of its own, so the test checks what holds in every frame
// of the cycle: off its two flash frames a letter is opaque and stands
// within a pixel of its place; in a flash the letter and its four copies
// (2 and 4 pixels either side) are faint, and every copy is the unit's own
// character, so a "." never shows the letter clip's "W".
#include <algorithm>
#include <string>
#include <vector>

#include "../../support/fx_player_support.h"

namespace {

using fxtest::Ink;
using fxtest::Show;
using playertest::Picture;

using TwitchPlayer = fxtest::EffectPlayerTest;

constexpr int kCell = 64;
// Six twitching "." and six twitching "W", then "." and "W" with "[None]".
constexpr int kTwitching = 6;
const fxtest::CellGrid kGrid{7, kCell, kCell};
constexpr int kRestDot = 2 * kTwitching, kRestW = kRestDot + 1;
// Every frame from 12 to 47: three dozen captures. A letter passes a flash
// in most runs of its cycle, so with six letters of each kind some flash of
// each kind is caught in all but a vanishing share of plays.
constexpr int kFirstFrame = 12, kLastFrame = 47;

std::vector<fxtest::PlayedItem> Items()
{
    std::vector<fxtest::PlayedItem> items;
    auto add = [&](const char* text, const std::string& fx) {
        const int cell = static_cast<int>(items.size());
        items.push_back({.text = text, .x = kGrid.Left(cell) + 18, .y = kGrid.Top(cell) + 14, .fx = fx});
    };
    for (int i = 0; i < kTwitching; ++i)
        add(".", fxtest::NamedFx("Twitch"));
    for (int i = 0; i < kTwitching; ++i)
        add("W", fxtest::NamedFx("Twitch"));
    add(".", fxtest::kNoneFx);
    add("W", fxtest::kNoneFx);
    return items;
}

int Brightest(const Picture& pic, int cell)
{
    int brightest = 0;
    for (int y = kGrid.Top(cell); y < kGrid.Top(cell) + kCell; ++y)
        for (int x = kGrid.Left(cell); x < kGrid.Left(cell) + kCell; ++x)
            brightest = std::max(brightest, fxtest::Level(pic, x, y));
    return brightest;
}

TEST_F(TwitchPlayer, LettersStayInPlaceAndFlashIntoCopiesOfThemselves)
{
    std::vector<int> times;
    for (int frame = kFirstFrame; frame <= kLastFrame; ++frame)
        times.push_back(fxtest::MsOfFrame(frame));
    std::vector<Picture> pics(times.size());
    std::vector<Picture*> shots;
    for (Picture& pic : pics)
        shots.push_back(&pic);
    const int width = kGrid.columns * kCell, height = 2 * kCell;
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadBack("twitch", fxtest::ProjectXml(width, height, 28, Items()), doc));
    SwfBuildResult result;
    ASSERT_TRUE(BuildSwfMovie(doc, At("twitch.swf"), -1, false, &result))
        << std::string(result.error.begin(), result.error.end());
    ASSERT_NO_FATAL_FAILURE(PlayAtMovieTimes("twitch.swf", times, width, height, shots));

    int dot_flashes = 0, w_flashes = 0;
    for (std::size_t i = 0; i < pics.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(kFirstFrame + static_cast<int>(i)));
        const Picture& pic = pics[i];
        const Ink rest_dot = kGrid.InkOf(pic, kRestDot, 24), rest_w = kGrid.InkOf(pic, kRestW, 24);
        ASSERT_GT(rest_dot.count, 10) << Show(rest_dot);
        ASSERT_GT(rest_w.count, rest_dot.count * 5) << Show(rest_w) << " vs " << Show(rest_dot);
        // The resting letters' ink above 120: where the same letter drawn
        // at a fifth of its brightness passes 24.
        const Ink faint_dot = kGrid.InkOf(pic, kRestDot, 120), faint_w = kGrid.InkOf(pic, kRestW, 120);
        for (int cell = 0; cell < 2 * kTwitching; ++cell) {
            const bool dot = cell < kTwitching;
            SCOPED_TRACE(std::string(dot ? "\".\"" : "\"W\"") + " in cell " + std::to_string(cell));
            const int rest_cell = dot ? kRestDot : kRestW;
            // Where the resting letter's ink stands in this cell.
            const int dx = kGrid.Left(cell) - kGrid.Left(rest_cell), dy = kGrid.Top(cell) - kGrid.Top(rest_cell);
            const Ink& rest = dot ? rest_dot : rest_w;
            const Ink& faint = dot ? faint_dot : faint_w;
            const Ink got = kGrid.InkOf(pic, cell, 24);
            // An opaque letter has white pixels; in a flash, five layers at
            // a fifth add up to two thirds of white at most.
            if (Brightest(pic, cell) >= 200) {
                // Opaque: the letter half a pixel at most from its place,
                // which may smooth a row and a column more of its edge.
                const int edge = std::max(rest.count / 10, rest.Width() + rest.Height());
                EXPECT_NEAR(got.count, rest.count, edge) << Show(got) << " vs " << Show(rest);
                EXPECT_NEAR(got.left, rest.left + dx, 1) << Show(got) << " vs " << Show(rest);
                EXPECT_NEAR(got.top, rest.top + dy, 1) << Show(got) << " vs " << Show(rest);
                EXPECT_NEAR(got.right, rest.right + dx, 1) << Show(got) << " vs " << Show(rest);
                EXPECT_NEAR(got.bottom, rest.bottom + dy, 1) << Show(got) << " vs " << Show(rest);
                continue;
            }
            // A flash: the letter in its place and the copies 4 pixels
            // either way at most, none taller than the letter, so none is a
            // "W" in a "." cell.
            ++(dot ? dot_flashes : w_flashes);
            EXPECT_NEAR(got.left, faint.left + dx - 4, 1) << Show(got) << " vs " << Show(faint);
            EXPECT_NEAR(got.right, faint.right + dx + 4, 1) << Show(got) << " vs " << Show(faint);
            EXPECT_GE(got.top, rest.top + dy - 1) << Show(got) << " vs " << Show(rest);
            EXPECT_LE(got.bottom, rest.bottom + dy + 1) << Show(got) << " vs " << Show(rest);
            if (dot)
                EXPECT_LT(got.count, rest_w.count / 2) << Show(got) << " vs " << Show(rest_w);
        }
    }
    // Flashes of both kinds were caught, so the copies were checked.
    EXPECT_GT(dot_flashes, 0);
    EXPECT_GT(w_flashes, 0);
}

} // namespace
