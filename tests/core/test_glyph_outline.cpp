// Glyph outlines from the installed fonts, as the embedded-font builder will
// take them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/fonts/font_system.h"

using platform_fonts::OutlineContour;
using platform_fonts::OutlinePoint;
using platform_fonts::OutlineSegment;

namespace {

// Compares coordinates exactly, so each segment must hand its end point on unchanged to the next.
// The contour must not be empty because front and back are used; the test asserts that first. For
// a single segment only its own start and end are compared.
bool Closed(const OutlineContour& contour)
{
    for (size_t i = 1; i < contour.size(); ++i)
        if (contour[i].start.x != contour[i - 1].end.x || contour[i].start.y != contour[i - 1].end.y)
            return false;
    return contour.front().start.x == contour.back().end.x && contour.front().start.y == contour.back().end.y;
}

} // namespace

TEST(GlyphOutline, LettersComeAsClosedContoursInEmUnits)
{
    const int16_t family = platform_fonts::FindFamily("Liberation Sans");
    ASSERT_NE(family, 0);
    struct Case {
        char32_t c;
        // 'o' has an outer and an inner contour, while 'l' and 'H' are one contour each, made of
        // straight lines only.
        size_t contours;
        bool anyCurve;
    };
    const Case cases[] = {{U'l', 1, false}, {U'o', 2, true}, {U'H', 1, false}};
    for (const auto& c : cases) {
        std::vector<OutlineContour> contours;
        double advance = 0;
        ASSERT_TRUE(platform_fonts::GetGlyphOutline(family, 0, 1024, c.c, &contours, &advance));
        ASSERT_EQ(contours.size(), c.contours) << char(c.c);
        // Collected over all contours of the letter, so one curved segment in 'l' or 'H' is enough
        // to fail the comparison below.
        bool curve = false;
        for (const auto& k : contours) {
            ASSERT_FALSE(k.empty());
            EXPECT_TRUE(Closed(k));
            for (const auto& s : k) {
                curve = curve || s.curve;
                // y grows downward: the letters stand above the baseline.
                EXPECT_LE(s.end.y, 30.0); // round letters overshoot the baseline a little
                // One em above the baseline at size 1024. Checking end points covers the start
                // points too, since the contours are closed.
                EXPECT_GE(s.end.y, -1024.0);
            }
        }
        EXPECT_EQ(curve, c.anyCurve) << char(c.c);
        EXPECT_GT(advance, 0);
    }
    // 'H' of Liberation Sans advances 1479 of 2048 units: 739.5 at 1024.
    std::vector<OutlineContour> contours;
    double advance = 0;
    ASSERT_TRUE(platform_fonts::GetGlyphOutline(family, 0, 1024, U'H', &contours, &advance));
    EXPECT_DOUBLE_EQ(advance, 739.5);
    // The space has no contour but an advance.
    ASSERT_TRUE(platform_fonts::GetGlyphOutline(family, 0, 1024, U' ', &contours, &advance));
    EXPECT_TRUE(contours.empty());
    EXPECT_GT(advance, 0);
    // Family 0 is what FindFamily gives for an unknown name, and no outline can come from it.
    EXPECT_FALSE(platform_fonts::GetGlyphOutline(0, 0, 1024, U'a', &contours, nullptr));
}

TEST(GlyphOutline, CubicsBecomeCloseQuadratics)
{
    // An arch that leaves and arrives vertically. A single quadratic has one control point, which
    // cannot lie above both ends at once, so the curve has to be split.
    const OutlinePoint p0{0, 0}, c1{0, -600}, c2{1000, -600}, p3{1000, 0};
    std::vector<OutlineSegment> out;
    platform_fonts::CubicToQuadratics(p0, c1, c2, p3, &out);
    ASSERT_GT(out.size(), 1u);
    EXPECT_EQ(out.front().start.x, 0);
    EXPECT_EQ(out.back().end.x, 1000);
    // Each quadratic's midpoint lies on the cubic within a fraction of a unit.
    auto cubicAt = [&](double t) {
        // The cubic in Bernstein form, used as the reference for the distances below.
        const double u = 1 - t;
        return OutlinePoint{u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
            u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y};
    };
    for (const auto& s : out) {
        ASSERT_TRUE(s.curve);
        // A quadratic at t = 0.5 is (start + 2 × control + end) / 4.
        const OutlinePoint m{(s.start.x + 2 * s.control.x + s.end.x) / 4, (s.start.y + 2 * s.control.y + s.end.y) / 4};
        double best = 1e9;
        // Searches 4001 points for the nearest one. The cubic moves at most 1800 units per unit of
        // t, so neighbouring samples are no more than 0.45 apart and the sampling alone cannot use
        // up the limit of 0.5.
        for (int i = 0; i <= 4000; ++i) {
            const OutlinePoint q = cubicAt(i / 4000.0);
            best = std::min(best, std::hypot(q.x - m.x, q.y - m.y));
        }
        EXPECT_LT(best, 0.5);
    }
}
