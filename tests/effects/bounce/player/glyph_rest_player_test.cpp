// The effects that draw their letters as glyph sprites (static text) rather
// than through the letter clip's text field, played in Ruffle to rest and
// set beside "[None]". Both carry the same letters at the unit's place, each
// on the baseline its own rules give it (Liberation Sans, bold, s points):
//   glyph sprite: the text is moved up by (20·s) >> 1 twips and its
//     baseline lies 20 × (the font's ascent in pixels at s) below that;
//   letter clip:  the field's top lies 20·s twips up; the player adds its
//     gutter of 2 px (40 twips) and the font's layout ascent, 1341 units of
//     1024 (ascent 927 of line height 1144 at the outline size 1024 gives
//     829, plus the 512 every font definition adds), scaled to 20·s.
// At 36 points: +(−360 + 20 × 33) = +300 against +(−720 + 40 + 942) = +262
// twips, so the glyph sprites rest 38 twips (1.9 px) lower, two rows of
// ink; at 28 points +(−280 + 20 × 25) = +220 against +(−560 + 40 + 733) =
// +213, 7 twips. Left to right the two match.
#include <string>
#include <vector>

#include "../../support/fx_player_support.h"

using fxtest::Ink;
using fxtest::Show;
using playertest::Picture;

namespace {

constexpr int kCellWidth = 550, kCellHeight = 80;
constexpr int kWidth = kCellWidth, kHeight = 5 * kCellHeight;
const fxtest::CellGrid kGrid{1, kCellWidth, kCellHeight};

// The shadow of "Drop Shadow" is painted black on the black stage, so only
// its letters show.
const char* const kGlyphEffects[] = {
    "name=\"Blow In Out\"",
    "name=\"Bounce Split\"",
    "name=\"Triple Mirror\"",
    "name=\"Drop Shadow\" shadow_color=\"0\"",
};
const char* const kNames[] = {"Blow In Out", "Bounce Split", "Triple Mirror", "Drop Shadow"};

// The ink's centre of brightness within a cell, in pixels.
struct Centre {
    double x = 0, y = 0;
};

Centre CentreOf(const Picture& pic, int cell)
{
    double x = 0, y = 0, weight = 0;
    for (int py = kGrid.Top(cell); py < kGrid.Top(cell) + kCellHeight; ++py)
        for (int px = kGrid.Left(cell); px < kGrid.Left(cell) + kCellWidth; ++px) {
            const int level = fxtest::Level(pic, px, py);
            x += double(level) * px;
            y += double(level) * py;
            weight += level;
        }
    return weight > 0 ? Centre{x / weight, y / weight} : Centre{};
}

using GlyphRestPlayer = fxtest::EffectPlayerTest;

TEST_F(GlyphRestPlayer, GlyphSpritesRestOnTheirOwnBaselineBesideNone)
{
    struct Case {
        int size;
        int drop_twips; // glyph sprite baseline below the field's
        int drop_rows; // the same, as the ink's rows show it
    } cases[] = {{36, 38, 2}, {28, 7, 0}};
    const std::string text = "Quillet 42";
    std::uint32_t longest = 0;
    ASSERT_NO_FATAL_FAILURE(fxtest::LongestTextMs(kNames, text, longest));
    const int rest = static_cast<int>(longest) + 1000;

    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " points");
        // Cell 0 holds "[None]", cells 1 to 4 the four effects.
        std::vector<fxtest::PlayedItem> items;
        items.push_back({text, 20, 10, 0, fxtest::kNoneFx});
        for (int i = 0; i < 4; ++i)
            items.push_back({text, 20, kCellHeight * (i + 1) + 10, 0, kGlyphEffects[i]});
        Picture pic;
        BuildAndPlay("glyphs" + std::to_string(c.size), kWidth, kHeight, c.size, items, rest, pic);

        const Ink none = kGrid.InkOf(pic, 0, 24);
        const Centre noneCentre = CentreOf(pic, 0);
        ASSERT_GT(none.count, 1000) << Show(none);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(kNames[i]);
            const int cell = i + 1, top = kGrid.Top(cell);
            const Ink got = kGrid.InkOf(pic, cell, 24);
            const Centre centre = CentreOf(pic, cell);
            EXPECT_EQ(got.left, none.left) << Show(got) << " vs " << Show(none);
            EXPECT_EQ(got.right, none.right) << Show(got) << " vs " << Show(none);
            EXPECT_NEAR(got.count, none.count, none.count / 50) << Show(got) << " vs " << Show(none);
            EXPECT_NEAR(centre.x, noneCentre.x, 0.15);
            EXPECT_NEAR(centre.y - top - noneCentre.y, c.drop_twips / 20.0, 0.15);
            EXPECT_EQ(got.top - top, none.top + c.drop_rows) << Show(got) << " vs " << Show(none);
            EXPECT_NEAR(got.bottom - top, none.bottom + c.drop_rows, 1) << Show(got) << " vs " << Show(none);
        }
    }
}

} // namespace
