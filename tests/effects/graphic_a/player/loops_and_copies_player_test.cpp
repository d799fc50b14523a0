// The scripted-loop and copy effects played in Ruffle, each in a project
// built by the movie builder. Once their clips have stopped, the effects
// that stop show each item as the same project built with "[None]" does;
// copies caught mid-way show the unit's own character; and the effects that
// never stop keep their ink where it belongs over several shots.
#include <algorithm>
#include <string>
#include <vector>

#include "../../support/fx_player_support.h"

using fxtest::Ink;
using fxtest::InkIn;
using fxtest::Level;
using fxtest::Show;
using playertest::Picture;

namespace {

using Item = fxtest::PlayedItem;
using LoopsAndCopiesPlayer = fxtest::EffectPlayerTest;

constexpr int kCell = 160, kCellHeight = 90;

// ---- at rest

// Short speeds, so every clip has stopped well within the play.
const char* const kResting[] = {
    "name=\"Airport\" flip=\"500\"",
    "name=\"Bitmap\" fade_speed=\"500\"",
    "name=\"Letter Field\" fade_speed=\"500\" max_field=\"1\"",
    "name=\"Bang\" speed=\"500\"",
    "name=\"Boggle\" shake=\"500\"",
    "name=\"Creatures\" speed=\"300\"",
    "name=\"Hickup\" speed=\"100\"",
    "name=\"Hickup Rotate\" speed=\"200\"",
    "name=\"Airport\" flip=\"0\"",
    "name=\"Bitmap\" fade_speed=\"0\"",
    "name=\"Bang\" speed=\"0\"",
    "name=\"Creatures\" speed=\"0\"",
};
constexpr int kRestCount = static_cast<int>(std::size(kResting));
constexpr int kRestColumns = 4;
const fxtest::CellGrid kRestGrid{kRestColumns, kCell, kCellHeight};

std::vector<Item> RestItems(bool none) { return fxtest::GridItems(kRestGrid, "Hip", 30, 20, kResting, none); }

TEST_F(LoopsAndCopiesPlayer, StoppedEffectsComeToRestAsWithNone)
{
    const int width = kRestColumns * kCell, height = 3 * kCellHeight;
    Picture effects, none;
    BuildAndPlay("effects", width, height, 28, RestItems(false), 6000, effects);
    BuildAndPlay("none", width, height, 28, RestItems(true), 6000, none);
    for (int i = 0; i < kRestCount; ++i) {
        SCOPED_TRACE(kResting[i]);
        const int left = kRestGrid.Left(i), top = kRestGrid.Top(i);
        const Ink want = kRestGrid.InkOf(none, i, 24);
        const Ink got = kRestGrid.InkOf(effects, i, 24);
        ASSERT_GT(want.count, 300) << Show(want);
        EXPECT_NEAR(got.count, want.count, want.count / 10) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.left, want.left, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.right, want.right, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.top, want.top, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.bottom, want.bottom, 2) << Show(got) << " vs " << Show(want);
        const int differ = fxtest::DifferingPixels(effects, none, left, top, kCell, kCellHeight, 128);
        EXPECT_LT(differ, want.count / 20) << differ << " pixels differ";
    }
}

// ---- copies caught mid-way

// Slowed down so the copies show for seconds; the moment lies well inside
// their time.
using fxtest::CopyCase;
const CopyCase kCopyCases[] = {
    {"name=\"Bang\" speed=\"6000\"", 2000}, // four copies flying out
    {"name=\"Creatures\" speed=\"3000\"", 1500}, // the first pair straightening
};
constexpr int kCopyCount = static_cast<int>(std::size(kCopyCases));
constexpr int kCopyColumns = 3, kCopyCell = 200;
const fxtest::CellGrid kCopyGrid{kCopyColumns, kCopyCell, kCopyCell};

TEST_F(LoopsAndCopiesPlayer, EveryCopyShowsItsUnitsCharacter)
{
    const int capture = fxtest::LatestMoment(kCopyCases);
    Picture pic;
    BuildAndPlay("copies", kCopyColumns * kCopyCell, 2 * kCopyCell, 24,
        fxtest::CopyItems(kCopyGrid, 90, 80, kCopyCases, capture), capture, pic);
    auto cellInk = [&](int cell) { return kCopyGrid.InkOf(pic, cell, 40); };
    const Ink restDot = cellInk(2 * kCopyCount), restW = cellInk(2 * kCopyCount + 1);
    ASSERT_GT(restDot.count, 10) << Show(restDot);
    ASSERT_GT(restW.count, restDot.count * 5) << Show(restW) << " vs " << Show(restDot);
    const double restShare = static_cast<double>(restDot.count) / restW.count;
    for (int k = 0; k < kCopyCount; ++k) {
        SCOPED_TRACE(kCopyCases[k].fx);
        const Ink dot = cellInk(2 * k), w = cellInk(2 * k + 1);
        // The copies show beside "W": more ink, or spread further.
        EXPECT_TRUE(
            w.Width() >= restW.Width() + 2 || w.Height() >= restW.Height() + 2 || w.count * 4 >= restW.count * 5)
            << Show(w) << " vs " << Show(restW);
        ASSERT_GT(w.count, 0);
        // "." keeps its small share of "W": no copy shows a "W" of its own.
        const double share = static_cast<double>(dot.count) / w.count;
        EXPECT_LT(share, restShare * 2) << Show(dot) << " vs " << Show(w) << "; at rest " << restShare;
    }
}

// ---- effects that never stop

// Green field pixels (the template's tint adds green only) and white letter
// pixels, told apart by their channels.
int Greens(const Picture& pic, int x0, int y0, int w, int h)
{
    int count = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const auto c = pic.At(x, y);
            count += c.g > 40 && c.g > c.r + 30 && c.g > c.b + 30 ? 1 : 0;
        }
    return count;
}

// How many white pixels of the "[None]" column's box stay bright one column
// over, in the effect's column. A random field copy may fall across the
// effect's letters, but it is bright green: a covered letter still counts.
int KeptBright(const Picture& pic, int x0, int y0, int w, int h)
{
    int kept = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const auto c = pic.At(x, y);
            if (std::min({c.r, c.g, c.b}) > 128 && Level(pic, x - kCell, y) > 128)
                ++kept;
        }
    return kept;
}

Ink WhiteIn(const Picture& pic, int x0, int y0, int w, int h, int threshold = 128)
{
    Ink ink;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const auto c = pic.At(x, y);
            if (std::min({c.r, c.g, c.b}) > threshold) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    return ink;
}

TEST_F(LoopsAndCopiesPlayer, LoopingEffectsKeepTheirInkInPlace)
{
    // Column 0: the effect; column 1: the same text with "[None]". Rows:
    // Letter Field, Dance Beat, Heart Beat. Letter Field's copies fall a
    // stage height, so its row is the whole stage tall.
    const int width = 2 * kCell, height = 360;
    const std::vector<std::pair<std::string, int>> rows = {
        {"name=\"Letter Field\" fade_speed=\"300\"", 150},
        {"name=\"Dance Beat\" speed=\"1000\" apply=\"letter\" apply_delay=\"0\"", 230},
        {"name=\"Heart Beat\" speed=\"1000\" apply_delay=\"0\"", 300},
    };
    std::vector<Item> items;
    for (const auto& [fx, y] : rows)
        for (int column = 0; column < 2; ++column) {
            Item item;
            item.text = "HI";
            item.x = column * kCell + 50;
            item.y = y;
            item.fx = column == 0 ? fx : "name=\"[None]\"";
            items.push_back(item);
        }
    // Shots a third of a beat apart, well after every letter came in.
    std::vector<Picture> shots(3);
    for (int k = 0; k < 3; ++k)
        BuildAndPlay("loops", width, height, 24, items, 3000 + 333 * k, shots[k]);

    const int band = 50;
    std::vector<int> greens;
    for (const Picture& pic : shots) {
        const Ink fieldNone = WhiteIn(pic, kCell, 150 - 10, kCell, band);
        // The letters themselves stand as with "[None]".
        ASSERT_GT(fieldNone.count, 100) << Show(fieldNone);
        const int fieldKept = KeptBright(pic, kCell, 150 - 10, kCell, band);
        EXPECT_GE(fieldKept * 100, fieldNone.count * 95) << fieldKept << " of " << Show(fieldNone);
        // Field copies fall somewhere in the effect's column, never in the other.
        greens.push_back(Greens(pic, 0, 0, kCell, height));
        EXPECT_EQ(Greens(pic, kCell, 0, kCell, height), 0);

        // Dance Beat: within the "[None]" box, shifted by a column. Only
        // white counts: field copies may fall past.
        const Ink danceNone = WhiteIn(pic, kCell, 230 - 10, kCell, band, 60);
        const Ink dance = WhiteIn(pic, 0, 230 - 10, kCell, band, 60);
        ASSERT_GT(danceNone.count, 100) << Show(danceNone);
        ASSERT_GT(dance.count, 0);
        EXPECT_GE(dance.left + kCell, danceNone.left - 1) << Show(dance) << " vs " << Show(danceNone);
        EXPECT_LE(dance.right + kCell, danceNone.right + 1) << Show(dance) << " vs " << Show(danceNone);
        EXPECT_GE(dance.top, danceNone.top - 1) << Show(dance) << " vs " << Show(danceNone);
        EXPECT_LE(dance.bottom, danceNone.bottom + 1) << Show(dance) << " vs " << Show(danceNone);

        // Heart Beat: the letters are there every time; the pulsing copies
        // stay within half a box more around them.
        const Ink heartNone = WhiteIn(pic, kCell, 300 - 10, kCell, band + 10);
        const Ink heart = WhiteIn(pic, 0, 300 - 20, kCell, band + 30, 24);
        const int heartKept = KeptBright(pic, kCell, 300 - 10, kCell, band + 10);
        ASSERT_GT(heartNone.count, 100) << Show(heartNone);
        EXPECT_GE(heartKept * 10, heartNone.count * 9) << heartKept << " of " << Show(heartNone);
        const int w = heartNone.Width(), h = heartNone.Height();
        EXPECT_GE(heart.left + kCell, heartNone.left - w / 4 - 2) << Show(heart) << " vs " << Show(heartNone);
        EXPECT_LE(heart.right + kCell, heartNone.right + w / 4 + 2) << Show(heart) << " vs " << Show(heartNone);
        EXPECT_GE(heart.top, heartNone.top - h / 4 - 2) << Show(heart) << " vs " << Show(heartNone);
        EXPECT_LE(heart.bottom, heartNone.bottom + h / 4 + 2) << Show(heart) << " vs " << Show(heartNone);
    }
    // The field shows and moves.
    for (int g : greens)
        EXPECT_GT(g, 0);
    bool moved = false;
    for (int k = 1; k < 3; ++k)
        for (int y = 0; y < height && !moved; ++y)
            for (int x = 0; x < kCell && !moved; ++x)
                moved = Greens(shots[k], x, y, 1, 1) != Greens(shots[0], x, y, 1, 1);
    EXPECT_TRUE(moved);
}

} // namespace
