// The drawn pictures: the same pixels from the same description, the real
// art clear of the edges it must keep clear, and every malformed or
// ill-fitting description refused with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "art_test_support.h"
#include "picture_painter.h"

namespace {

std::string ArtSource(const char* name) { return arttest::Text(arttest::ArtSources() / name); }

// The checks are EXPECTs because an ASSERT cannot be used in a function that returns a value.
// After a failure the caller still gets a picture, perhaps an empty one, so tests that look at
// pixels first ASSERT its width and height.
ArtPicture Painted(const std::string& text)
{
    PictureSource source;
    ArtPicture picture;
    std::string error;
    EXPECT_TRUE(source.Parse(text, &error)) << error;
    EXPECT_TRUE(PicturePainter::Paint(source, &picture, &error)) << error;
    return picture;
}

// The top row and both side columns are always checked, the bottom row only when asked. The
// columns run the full height, so the two bottom corners must be clear even when bottom_too is
// false. The picture must be at least one pixel wide and high.
bool BorderIsClear(const ArtPicture& p, bool bottom_too)
{
    for (int x = 0; x < p.width; ++x)
        if (p.Alpha(x, 0) != 0 || (bottom_too && p.Alpha(x, p.height - 1) != 0))
            return false;
    for (int y = 0; y < p.height; ++y)
        if (p.Alpha(0, y) != 0 || p.Alpha(p.width - 1, y) != 0)
            return false;
    return true;
}

// A small valid burst. Its longest ray, 17, fits within the 20 pixels from the centre to the edge
// of a 40 x 40 picture; the table of refusals below has the same burst with 19, which does not
// fit.
const char kBurst[] = "kind burst\nsize 40 40\nseed 7\nrays 9\nray_length 12 17\nray_width 5 12\ncore 6\n"
                      "feather 1\ntip_alpha 30\ncentre_colour FFFFFF\nedge_colour C0C0C0\n";

} // namespace

TEST(PicturePainter, SameDescriptionSamePixelsOtherSeedOthers)
{
    const ArtPicture a = Painted(kBurst);
    // Another kind of picture with another seed is painted between the two bursts, so any state
    // kept from one painting to the next would show as a difference. The result itself is not
    // needed.
    Painted("kind puff\nsize 20 20\nseed 3\nblobs 4\nradius 2 4\nspread 3 3\ndensity 80\n"
            "light_colour FFFFFF\nshade_colour 808080\n");
    EXPECT_EQ(Painted(kBurst).rgba, a.rgba);
    std::string other = kBurst;
    // Only the seed changes, so a difference in the pixels can come from nothing else.
    other.replace(other.find("seed 7"), 6, "seed 8");
    EXPECT_NE(Painted(other).rgba, a.rgba);
}

TEST(PicturePainter, TheEffectArtKeepsItsShape)
{
    // The burst: opaque at the core, clear at every edge (no square
    // corners), and light wherever it is solid, so a tint shows.
    const ArtPicture burst = Painted(ArtSource("burst.picture"));
    ASSERT_EQ(burst.width, 150);
    ASSERT_EQ(burst.height, 150);
    EXPECT_EQ(burst.Alpha(75, 75), 255);
    EXPECT_TRUE(BorderIsClear(burst, true));
    for (std::size_t i = 0; i < burst.rgba.size(); i += 4) {
        if (burst.rgba[i + 3] == 255) {
            // The end pointer is the alpha byte and is not included, so this is the smallest of
            // red, green and blue. Each must be at least 208 of 255, and only in pixels that are
            // fully opaque; paler edge pixels are left out.
            ASSERT_GE(*std::min_element(&burst.rgba[i], &burst.rgba[i + 3]), 0xD0) << "pixel " << i / 4;
        }
    }

    // The flame stands on its bottom edge and touches no other.
    const ArtPicture flame = Painted(ArtSource("flame.picture"));
    ASSERT_EQ(flame.width, 43);
    ASSERT_EQ(flame.height, 50);
    // Column 21 is the middle of 43 and row 49 is the last, so the flame must be nearly solid
    // where it meets the bottom edge. The border check after it leaves out that row except for its
    // corners.
    EXPECT_GT(flame.Alpha(21, 49), 200);
    EXPECT_TRUE(BorderIsClear(flame, false));

    // The star: solid at its heart, clear at every edge.
    const ArtPicture star = Painted(ArtSource("star.picture"));
    ASSERT_EQ(star.width, 150);
    ASSERT_EQ(star.height, 162);
    EXPECT_EQ(star.Alpha(75, 81), 255);
    EXPECT_TRUE(BorderIsClear(star, true));

    const ArtPicture smoke = Painted(ArtSource("smoke.picture"));
    ASSERT_EQ(smoke.width, 48);
    ASSERT_EQ(smoke.height, 53);
    // Smoke need not be solid even in its middle, so the check asks for more than 100 where the
    // burst and the star must have 255.
    EXPECT_GT(smoke.Alpha(24, 26), 100);
    EXPECT_TRUE(BorderIsClear(smoke, true));
}

// One description to refuse and a piece of the error it must give. The message is searched for
// inside the error, so a case may leave out the line number or the end of the sentence.
struct BadPicture {
    const char* text;
    const char* message;
};

class PicturePainterRefuses : public ::testing::TestWithParam<BadPicture> { };

TEST_P(PicturePainterRefuses, WithItsReason)
{
    PictureSource source;
    ArtPicture picture;
    std::string error;
    // Painting is tried only when parsing succeeds, so the error comes from the step that refused.
    // A case does not say which step that is, and one table serves both.
    const bool ok = source.Parse(GetParam().text, &error) && PicturePainter::Paint(source, &picture, &error);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The longer cases are complete descriptions with one thing wrong, so no other rule hides the one
// tested. Many sit right at a limit: a height of 1025 where 1024 is allowed, or a flame 30 high
// where 29 fits. In the first star the tip, feather and halo reach 16 + 1 + 3, or 20 pixels, one
// more than the 19 allowed. The second reaches only 18, so it is refused for its notches: inner 12
// equals the shortest tip, and equal does not count as inside.
INSTANTIATE_TEST_SUITE_P(Cases, PicturePainterRefuses,
    ::testing::Values(BadPicture{"size 10 10\nseed 1\n", "a picture needs its kind, size and seed"},
        BadPicture{"kind burst\nsize 10 10\n", "a picture needs its kind, size and seed"},
        BadPicture{"kind burst\nkind flame\n", "line 2: \"kind\" is given twice"},
        BadPicture{"kind burst\nsize 0 10\n", "line 2: expected \"size WIDTH HEIGHT\", each 1 to 1024"},
        BadPicture{"kind burst\nsize 10 1025\n", "each 1 to 1024"},
        BadPicture{"kind burst\nseed -1\n", "expected \"seed N\""},
        BadPicture{"kind burst\nrays 3\nrays 4\n", "line 3: \"rays\" is given twice"},
        BadPicture{"kind burst\nrays\n", "line 2: expected \"rays\" and 1 to 4 numbers"},
        BadPicture{"kind burst\nrays 1 2 3 4 5\n", "1 to 4 numbers"},
        BadPicture{"kind burst\nrays x\n", "line 2: \"x\" is not a whole number"},
        BadPicture{"kind burst\nedge_colour 12\n", "line 2: expected \"edge_colour RRGGBB\""},
        BadPicture{"kind sparkle\nsize 10 10\nseed 1\n", "unknown kind \"sparkle\""},
        BadPicture{"kind puff\nsize 10 10\nseed 1\nrays 3\n", "line 4: a puff takes no \"rays\""},
        BadPicture{"kind burst\nsize 40 40\nseed 1\nrays 9\n", "a burst needs \"ray_length\""},
        BadPicture{"kind burst\nsize 40 40\nseed 7\nrays 9\nray_length 12\nray_width 5 12\ncore 6\n"
                   "feather 1\ntip_alpha 30\ncentre_colour FFFFFF\nedge_colour C0C0C0\n",
            "line 5: \"ray_length\" takes 2 numbers"},
        BadPicture{"kind burst\nsize 40 40\nseed 7\nrays 99\nray_length 12 17\nray_width 5 12\ncore 6\n"
                   "feather 1\ntip_alpha 30\ncentre_colour FFFFFF\nedge_colour C0C0C0\n",
            "line 4: \"rays\" must be 3 to 64"},
        BadPicture{"kind burst\nsize 40 40\nseed 7\nrays 9\nray_length 12 19\nray_width 5 12\ncore 6\n"
                   "feather 1\ntip_alpha 30\ncentre_colour FFFFFF\nedge_colour C0C0C0\n",
            "the rays reach the edge of the picture"},
        BadPicture{"kind burst\nsize 40 40\nseed 7\nrays 9\nray_length 17 12\nray_width 5 12\ncore 6\n"
                   "feather 1\ntip_alpha 30\ncentre_colour FFFFFF\nedge_colour C0C0C0\n",
            "smallest value first"},
        BadPicture{"kind flame\nsize 20 30\nseed 1\nheight 30\nwidth 10\ntongues 1\nsway 1\nfeather 1\n"
                   "core_colour FFFFFF\nmid_colour FFFF00\nedge_colour FF0000\n",
            "the flame's tip must stay below the top edge: height may be 29"},
        BadPicture{"kind flame\nsize 20 30\nseed 1\nheight 20\nwidth 14\ntongues 1\nsway 2\nfeather 1\n"
                   "core_colour FFFFFF\nmid_colour FFFF00\nedge_colour FF0000\n",
            "the flame reaches the side edges"},
        BadPicture{"kind puff\nsize 20 20\nseed 3\nblobs 4\nradius 2 5\nspread 5 3\ndensity 80\n"
                   "light_colour FFFFFF\nshade_colour 808080\n",
            "the puff reaches the edge of the picture"},
        BadPicture{"kind star\nsize 40 40\nseed 5\npoints 5\nouter 12 16\ninner 6\nfeather 1\nhalo 3\n"
                   "halo_alpha 30\ncentre_colour FFFFFF\nedge_colour FFFF00\n",
            "the star reaches the edge of the picture: the longest tip, the feather and the halo may reach 19 pixels"},
        BadPicture{"kind star\nsize 40 40\nseed 5\npoints 5\nouter 12 14\ninner 12\nfeather 1\nhalo 3\n"
                   "halo_alpha 30\ncentre_colour FFFFFF\nedge_colour FFFF00\n",
            "the notches (inner) must lie inside the shortest tip"}));
