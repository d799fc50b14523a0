// The text form of the effect art's shapes: what it reads, the geometry it
// derives, and every malformed source it refuses with the line at fault.
#include <gtest/gtest.h>

#include <string>

#include "shape_source.h"

namespace {

// Because it returns the shape by value, this helper cannot use ASSERT_TRUE, which needs a void
// function. A refused text is recorded as a failure with the parser's message, and the test then
// carries on with whatever s holds.
ShapeSource Parsed(const std::string& text)
{
    ShapeSource s;
    std::string error;
    EXPECT_TRUE(s.Parse(text, &error)) << error;
    return s;
}

// A square 100 twips across, clockwise on the screen.
const char kSquare[] = "fill solid 102030\n"
                       "outline 1\n"
                       "move 0 0\n"
                       "line 100 0\n"
                       "line 100 100\n"
                       "line 0 100\n"
                       "line 0 0\n";

} // namespace

TEST(ShapeSource, ReadsFillsOutlinesAndComments)
{
    // Comments, the blank line and the leading spaces and tab must not disturb the statements
    // around them. The last line returns to (-5, -5) because an outline that does not close is
    // refused.
    const ShapeSource s = Parsed("# a comment line\n"
                                 "fill solid FFFFFF80   # half-transparent white\n"
                                 "\n"
                                 "fill radial -10 20 300\n"
                                 "stop 0 FFFFFF\n"
                                 "stop 255 C0C0C0\n"
                                 "outline 2 1\n"
                                 "  move -5 -5\n"
                                 "\tcurve 5 -5 5 5\n"
                                 "line -5 -5\n");
    // Fatal, since the lines below index into the list and would read past its end if a fill were
    // lost.
    ASSERT_EQ(s.Fills().size(), 2u);
    EXPECT_EQ(s.Fills()[0].kind, ArtFill::Kind::kSolid);
    // Eight digits give the alpha last, here 0x80, or 128 of 255; the six-digit stops below come
    // out with alpha 255.
    EXPECT_EQ(s.Fills()[0].colour, (ArtColour{255, 255, 255, 0x80}));
    const ArtFill& radial = s.Fills()[1];
    EXPECT_EQ(radial.kind, ArtFill::Kind::kRadial);
    EXPECT_EQ(radial.centre_x, -10);
    EXPECT_EQ(radial.centre_y, 20);
    EXPECT_EQ(radial.radius, 300);
    ASSERT_EQ(radial.stops.size(), 2u);
    EXPECT_EQ(radial.stops[1].ratio, 255);
    EXPECT_EQ(radial.stops[1].colour, (ArtColour{0xC0, 0xC0, 0xC0, 255}));
    ASSERT_EQ(s.Outlines().size(), 1u);
    const ArtOutline& o = s.Outlines()[0];
    // Outline statements count fills from 1, so 2 means Fills()[1], the radial one, while 0 stands
    // for no fill.
    EXPECT_EQ(o.inside, 2);
    EXPECT_EQ(o.outside, 1);
    EXPECT_EQ(o.start_x, -5);
    EXPECT_EQ(o.start_y, -5);
    ASSERT_EQ(o.edges.size(), 2u);
    EXPECT_TRUE(o.edges[0].curved);
    EXPECT_EQ(o.edges[0].control_x, 5);
    EXPECT_EQ(o.edges[0].control_y, -5);
    EXPECT_EQ(o.edges[0].x, 5);
    EXPECT_EQ(o.edges[0].y, 5);
    EXPECT_FALSE(o.edges[1].curved);
}

TEST(ShapeSource, AreaSignFollowsTheDirectionOnScreen)
{
    // The square runs right, down, left, up: clockwise with y downward.
    const ShapeSource square = Parsed(kSquare);
    // The result is six times the area, which keeps it whole: a triangle with whole corners has an
    // area in halves, and a curve adds two thirds of such a triangle, so thirds. The square's
    // 10000 becomes 60000.
    EXPECT_EQ(ShapeSource::SignedArea6(square.Outlines()[0]), 6 * 100 * 100);
    const ShapeSource reversed
        = Parsed("fill solid 000000\noutline 1\nmove 0 0\nline 0 100\nline 100 100\nline 100 0\nline 0 0\n");
    // The same four corners visited the other way round give the same size with the sign turned.
    EXPECT_EQ(ShapeSource::SignedArea6(reversed.Outlines()[0]), -6 * 100 * 100);

    // A lens of two curves whose controls are 60 either side of the chord
    // from (0, 0) to (120, 0): each parabolic part is 2/3 of a 120 x 60
    // triangle, 2400, so the lens encloses 4800.
    const ShapeSource lens = Parsed("fill solid 000000\noutline 1\nmove 0 0\n"
                                    "curve 60 -60 120 0\ncurve 60 60 0 0\n");
    // The outline goes right along the upper curve and back along the lower one, so it is
    // clockwise and both parts add up with a positive sign.
    EXPECT_EQ(ShapeSource::SignedArea6(lens.Outlines()[0]), 6 * 4800);
}

TEST(ShapeSource, BoundsFollowCurvesToTheirTrueExtent)
{
    // The control point sits at y = -60 but the curve only reaches half way.
    const ShapeSource lens = Parsed("fill solid 000000\noutline 1\nmove 0 0\n"
                                    "curve 60 -60 120 0\ncurve 60 61 0 0\n");
    // With both ends at y = 0, each curve is furthest out at its middle, at half its control's
    // distance: -60 gives -30 and 61 gives 30.5. A box around the control points would be twice as
    // high.
    const ArtBounds b = lens.Bounds();
    EXPECT_EQ(b.xmin, 0);
    EXPECT_EQ(b.xmax, 120);
    EXPECT_EQ(b.ymin, -30);
    EXPECT_EQ(b.ymax, 31); // 30.5 rounded outward
    // Straight edges reach exactly to their corners, so the box must not grow by rounding here.
    const ArtBounds sq = Parsed(kSquare).Bounds();
    EXPECT_EQ(sq.xmin, 0);
    EXPECT_EQ(sq.ymin, 0);
    EXPECT_EQ(sq.xmax, 100);
    EXPECT_EQ(sq.ymax, 100);
}

// The message is searched for inside the error, so a case may pin the line number, the wording or
// both.
struct BadShape {
    const char* text;
    const char* message; // a part of the error
};

class ShapeSourceRefuses : public ::testing::TestWithParam<BadShape> { };

TEST_P(ShapeSourceRefuses, WithTheLineAndReason)
{
    ShapeSource s;
    std::string error;
    EXPECT_FALSE(s.Parse(GetParam().text, &error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, ShapeSourceRefuses,
    ::testing::Values(BadShape{"fill solid 000000\nwiggle 1 2\n", "line 2: unknown statement \"wiggle\""},
        BadShape{"fill solid 12345\n", "line 1: \"12345\" is not a colour"},
        BadShape{"fill solid GG0000\n", "is not a colour"},
        BadShape{"fill radial 0 0 0\nstop 0 000000\nstop 1 000000\n", "line 1: the radius must be 1 to 8191"},
        BadShape{"fill solid 000000\noutline 1\nmove 8192 0\n", "line 3: \"8192\" is not a whole number of twips"},
        BadShape{"fill solid 000000\noutline 1\nmove -8192 0\n", "within +/-8191"},
        BadShape{"fill solid 000000\noutline 1\nmove 1.5 0\n", "\"1.5\" is not a whole number"},
        BadShape{"fill solid 000000\noutline 1\nmove +1 0\n", "\"+1\" is not a whole number"},
        BadShape{"fill solid 000000\nstop 0 000000\n", "line 2: a stop must follow a radial fill"},
        BadShape{"fill radial 0 0 10\nstop 0 000000\noutline 1\n", "line 1: a radial fill needs at least two stops"},
        BadShape{
            "fill radial 0 0 10\nstop 9 000000\nstop 8 000000\n", "line 3: the ratios of a gradient must not go down"},
        BadShape{"fill radial 0 0 10\nstop 0 000000\nstop 1 000000\nstop 2 000000\nstop 3 000000\nstop 4 000000\n"
                 "stop 5 000000\nstop 6 000000\nstop 7 000000\nstop 8 000000\n",
            "line 10: a gradient holds at most 8 stops"},
        BadShape{"fill radial 0 0 10\nstop 256 000000\n", "ratio of 0 to 255"},
        BadShape{"outline 1\n", "line 1: expected \"outline INSIDE [OUTSIDE]\" naming fills 0 to 0"},
        BadShape{"fill solid 000000\noutline 1 1\n", "must differ"},
        BadShape{"fill solid 000000\noutline 0\n", "must differ"},
        BadShape{"move 0 0\n", "line 1: \"move\" outside an outline"},
        BadShape{"fill solid 000000\noutline 1\nline 5 5\n", "line 3: an outline starts with a move"},
        BadShape{"fill solid 000000\noutline 1\nmove 0 0\nmove 1 1\n", "line 4: an outline has one move"},
        BadShape{"fill solid 000000\noutline 1\nmove 0 0\nline 0 0\n", "line 4: the edge ends where it starts"},
        BadShape{"fill solid 000000\noutline 1\nmove 0 0\nline 9 0\nline 9 9\n",
            "line 5: the outline does not end where it started"},
        BadShape{"fill solid 000000\noutline 1\nmove 0 0\nline 9 0\nline 0 0\n", "the outline encloses no area"},
        BadShape{"fill solid 000000\noutline 1\nmove 0 0\nline 9 0\n", "at least two edges"},
        BadShape{"fill solid 000000\noutline 1\nmove 0 0\nline 9 0 3\n", "line 4: expected \"line X Y\""},
        BadShape{"fill solid 000000\noutline 1\nmove 0 0\ncurve 1 2 3\n", "expected \"curve CONTROL_X"},
        BadShape{"fill solid 000000\n", "the shape has no outline"}));

TEST(ShapeSource, RefusesOverlongInput)
{
    // One object serves all the calls below, so Parse has to start afresh each time, also after a
    // refusal.
    ShapeSource s;
    std::string error;
    EXPECT_FALSE(s.Parse(std::string(kMaxArtLineLength + 1, ' ') + "\n", &error));
    EXPECT_NE(error.find("line 1: the line is longer"), std::string::npos) << error;
    // Nothing but line ends, so no line is too long and only the total size can be at fault.
    EXPECT_FALSE(s.Parse(std::string(kMaxArtSourceBytes + 1, '\n'), &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    // The explicit length of 28 carries the NUL and the final line end into the string; without it
    // the text would stop after 26 characters. The move is also misplaced, so the NUL has to be
    // noticed before the statement is judged.
    EXPECT_FALSE(s.Parse(std::string("fill solid 000000\nmove 0 0\0\n", 28), &error));
    EXPECT_NE(error.find("line 2: the line holds a NUL"), std::string::npos) << error;

    std::string fills;
    for (std::size_t i = 0; i <= ShapeSource::kMaxFills; ++i)
        fills += "fill solid 000000\n";
    EXPECT_FALSE(s.Parse(fills, &error));
    EXPECT_NE(error.find("line 17: more than 16 fills"), std::string::npos) << error;

    // A zigzag of 4097 edges, one past the limit.
    std::string zigzag = "fill solid 000000\noutline 1\nmove 0 0\n";
    for (int i = 1; i <= 4097; ++i)
        zigzag += "line " + std::to_string(i) + " " + std::to_string(i % 2) + "\n";
    // The zigzag never returns to its start, so the edge limit must be reported ahead of the
    // missing close.
    EXPECT_FALSE(s.Parse(zigzag, &error));
    EXPECT_NE(error.find("more than 4096 edges"), std::string::npos) << error;
}
