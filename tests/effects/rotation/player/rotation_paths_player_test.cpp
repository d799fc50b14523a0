// "Whirlpool", "Whirlpool Alternate", "Wide Turn", "Wide Turn Big" and
// "Spinner" played in Ruffle at their default speed of 2000 ms (24 frames
// at 12 fps), each beside the same text with "[None]", and shot at the
// frames where their paths stand somewhere a viewer can tell: half way
// round the whirl, stretched wide, and half turned.
#include <algorithm>
#include <string>
#include <vector>

#include "../../support/fx_player_support.h"

using fxtest::Ink;
using fxtest::Show;
using playertest::Picture;

namespace {

constexpr int kColumns = 4, kRows = 3, kCell = 240;
const fxtest::CellGrid kGrid{kColumns, kCell, kCell};

// The cells: the effects and the texts at rest. "Wide Turn Big" grows to
// twelve times as wide and ten times as tall on its way, beyond its cell:
// it has the corner, beside empty cells, below a text measured only once
// it has come back to its place.
enum Cell {
    kWhirl,
    kWhirlBack,
    kAlternate,
    kWide,
    kSpinner,
    kRestI,
    kRestII,
    kRestHip,
    kWideBig = 11,
};

const struct {
    Cell cell;
    const char* text;
    const char* fx;
} kItems[] = {
    {kWhirl, "I", "name=\"Whirlpool\""},
    {kWhirlBack, "I", "name=\"Whirlpool\" clockwise=\"false\""},
    // Both letters start at once.
    {kAlternate, "II", "name=\"Whirlpool Alternate\" apply_delay=\"0\""},
    {kWide, "I", "name=\"Wide Turn\""},
    {kSpinner, "Hip", "name=\"Spinner\""},
    {kRestI, "I", "name=\"[None]\""},
    {kRestII, "II", "name=\"[None]\""},
    {kRestHip, "Hip", "name=\"[None]\""},
    {kWideBig, "I", "name=\"Wide Turn Big\""},
};

// The brightest level in a cell.
int Brightest(const Picture& pic, int cell)
{
    int level = 0;
    for (int y = kGrid.Top(cell); y < kGrid.Top(cell) + kCell; ++y)
        for (int x = kGrid.Left(cell); x < kGrid.Left(cell) + kCell; ++x)
            level = std::max(level, fxtest::Level(pic, x, y));
    return level;
}

// The ink's centre within its cell, in pixels.
double CentreX(const Ink& ink, int cell) { return (ink.left + ink.right) / 2.0 - kGrid.Left(cell); }
double CentreY(const Ink& ink, int cell) { return (ink.top + ink.bottom) / 2.0 - kGrid.Top(cell); }

// Where the lowest rows of the ink (the descender of "p") stand against
// the ink's centre: negative to its left.
double DescenderSide(const Picture& pic, const Ink& ink)
{
    const Ink low = fxtest::InkIn(pic, ink.left, ink.bottom - 3, ink.Width(), 4, 24);
    return (low.left + low.right) / 2.0 - (ink.left + ink.right) / 2.0;
}

using RotationPathsPlayer = fxtest::EffectPlayerTest;

TEST_F(RotationPathsPlayer, PathsStandWhereTheirFramesSay)
{
    std::vector<fxtest::PlayedItem> items;
    for (const auto& item : kItems)
        items.push_back(
            {.text = item.text, .x = kGrid.Left(item.cell) + 100, .y = kGrid.Top(item.cell) + 100, .fx = item.fx});
    const int width = kColumns * kCell, height = kRows * kCell;
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadBack("paths", fxtest::ProjectXml(width, height, 28, items), doc));
    ASSERT_EQ(doc.ItemCount(), static_cast<int>(items.size()));
    SwfBuildResult result;
    ASSERT_TRUE(BuildSwfMovie(doc, At("paths.swf"), -1, false, &result))
        << std::string(result.error.begin(), result.error.end());
    const std::vector<int> frames = {6, 12, 13, 17, 19, 25};
    std::vector<Picture> pics(frames.size());
    std::vector<Picture*> shots;
    std::vector<int> times;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        shots.push_back(&pics[k]);
        times.push_back(fxtest::MsOfFrame(frames[k]));
    }
    ASSERT_NO_FATAL_FAILURE(PlayAtMovieTimes("paths.swf", times, width, height, shots));
    auto at = [&](int frame) -> const Picture& {
        return pics[std::find(frames.begin(), frames.end(), frame) - frames.begin()];
    };
    auto ink = [](const Picture& pic, int cell) { return kGrid.InkOf(pic, cell, 24); };

    // The texts at rest, measured once "Wide Turn Big" is back on its place.
    const Picture& rest = at(25);
    const Ink i_rest = ink(rest, kRestI), ii_rest = ink(rest, kRestII), hip_rest = ink(rest, kRestHip);
    ASSERT_GT(i_rest.count, 50) << Show(i_rest);
    ASSERT_GT(i_rest.Height(), 2 * i_rest.Width()) << Show(i_rest);
    ASSERT_GT(hip_rest.count, 300) << Show(hip_rest);
    const double ix = CentreX(i_rest, kRestI), iy = CentreY(i_rest, kRestI);

    {
        // Frame 12, half way: 50 pixels right of its place and 50 above
        // (clockwise; left without), spun a quarter turn, so the "I" lies
        // flat, and a quarter opaque (alpha 64 of 256).
        SCOPED_TRACE("whirls at frame 12");
        const Picture& pic = at(12);
        for (const auto& [cell, dx] : {std::pair{kWhirl, 50}, std::pair{kWhirlBack, -50}}) {
            SCOPED_TRACE(cell);
            const Ink got = ink(pic, cell);
            ASSERT_GT(got.count, 20) << Show(got);
            EXPECT_NEAR(CentreX(got, cell) - ix, dx, 6) << Show(got) << " vs " << Show(i_rest);
            EXPECT_NEAR(CentreY(got, cell) - iy, -50, 6) << Show(got) << " vs " << Show(i_rest);
            EXPECT_GT(got.Width(), 2 * got.Height()) << Show(got);
            EXPECT_NEAR(Brightest(pic, cell), 64, 12);
        }
        // The alternate's first letter goes right, its second left, both
        // 50 pixels up: none of the pair is near its place.
        const Ink pair = ink(pic, kAlternate);
        const double px = CentreX(ii_rest, kRestII), py = CentreY(ii_rest, kRestII);
        const int left = kGrid.Left(kAlternate), top = kGrid.Top(kAlternate);
        const Ink right_half = fxtest::InkIn(pic, left + static_cast<int>(px) + 25, top, kCell, kCell, 24);
        const Ink left_half = fxtest::InkIn(pic, left, top, static_cast<int>(px) - 25, kCell, 24);
        EXPECT_GT(right_half.count, 20) << Show(right_half);
        EXPECT_GT(left_half.count, 20) << Show(left_half);
        EXPECT_EQ(right_half.count + left_half.count, pair.count) << Show(pair);
        EXPECT_NEAR(CentreY(pair, kAlternate) - py, -50, 6) << Show(pair);
    }
    {
        // "Wide Turn" sweeps 16 frames, then in frame 17 stands on its place
        // ten times as wide, 0.8 as tall, alpha 0.7 (179 of 256).
        SCOPED_TRACE("Wide Turn at frame 17");
        const Ink got = ink(at(17), kWide);
        EXPECT_NEAR(got.Width(), 10 * i_rest.Width(), i_rest.Width() * 3 / 2) << Show(got) << " vs " << Show(i_rest);
        EXPECT_NEAR(got.Height(), 0.8 * i_rest.Height(), 2) << Show(got) << " vs " << Show(i_rest);
        EXPECT_NEAR(CentreX(got, kWide), ix, 12) << Show(got);
        EXPECT_NEAR(Brightest(at(17), kWide), 179, 12);
    }
    {
        // "Wide Turn Big": part 1 in 8 frames, part 2 in 16, then in frame
        // 25 ten times as wide and 1.5 as tall, alpha 0.3 (77 of 256).
        SCOPED_TRACE("Wide Turn Big at frame 25");
        const Ink got = ink(at(25), kWideBig);
        EXPECT_NEAR(got.Width(), 10 * i_rest.Width(), i_rest.Width() * 3 / 2) << Show(got) << " vs " << Show(i_rest);
        EXPECT_NEAR(got.Height(), 1.5 * i_rest.Height(), 3) << Show(got) << " vs " << Show(i_rest);
        EXPECT_NEAR(CentreX(got, kWideBig), ix, 12) << Show(got);
        EXPECT_NEAR(Brightest(at(25), kWideBig), 77, 12);
    }
    {
        // "Spinner": 12 frames to the sliver, the flip in frame 13, 12 back
        // to full width. In frame 6 the line is mirrored (the descender of
        // "p" on the left) at about half its width and alpha 0.55; in 13 it
        // is a sliver; in 19 it faces the viewer at half its width,
        // opaque. It turns about its own centre.
        SCOPED_TRACE("Spinner");
        const double hx = CentreX(hip_rest, kRestHip);
        EXPECT_GT(DescenderSide(rest, hip_rest), 5);
        const Ink mirrored = ink(at(6), kSpinner), facing = ink(at(19), kSpinner);
        for (const Ink& half : {mirrored, facing}) {
            EXPECT_NEAR(half.Width(), hip_rest.Width() / 2.0, 3) << Show(half) << " vs " << Show(hip_rest);
            EXPECT_NEAR(half.Height(), hip_rest.Height(), 2) << Show(half) << " vs " << Show(hip_rest);
            EXPECT_NEAR(CentreX(half, kSpinner), hx, 2) << Show(half) << " vs " << Show(hip_rest);
        }
        EXPECT_LT(DescenderSide(at(6), mirrored), -2) << Show(mirrored);
        EXPECT_GT(DescenderSide(at(19), facing), 2) << Show(facing);
        EXPECT_NEAR(Brightest(at(6), kSpinner), 140, 15);
        EXPECT_GT(Brightest(at(19), kSpinner), 240);
        EXPECT_LT(ink(at(13), kSpinner).count, hip_rest.count / 10) << Show(ink(at(13), kSpinner));
    }
}

} // namespace
