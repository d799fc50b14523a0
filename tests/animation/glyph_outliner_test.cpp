// Glyph outlines as shape records: the arithmetic on a hand-made outline,
// and the shapes of real letters of DejaVu Sans.
#include <gtest/gtest.h>

#include "animation/glyph_outliner.h"
#include "animation/text_style.h"
#include "swf/swf_shape.h"
#include "swf/swf_values.h"

namespace {

// One outline for every character, given as the engine would deliver it.
class FakePaths : public GlyphPathSource {
public:
    // Ignores the font apart from its size, so a test's numbers depend on no installed face. '?'
    // fails before anything is delivered, while '0' still delivers the whole contour and differs
    // only in its zero advance.
    bool Deliver(const Font& font, char32_t c, GlyphOutliner& o, double* advance) override
    {
        lastSize = font.GetSize();
        if (c == U'?')
            return false;
        *advance = c == U'0' ? 0.0 : 512.9;
        // Each segment repeats the end of the one before as its start, but the outliner stores a
        // shared point once: the start, one line end, control and curve end, and the closing line
        // end make five points.
        o.NewPath();
        o.Line(10.7, -20.2, 110.9, -20.2);
        o.Curve(110.9, -20.2, 110.0, 50.0, 10.7, 50.0);
        o.Line(10.7, 50.0, 10.7, -20.2);
        o.ClosePath();
        return true;
    }
    uint32_t lastSize = 0;
};

class FakeOutline : public ::testing::Test {
protected:
    void SetUp() override { SetGlyphPathSource(&paths); }
    // The source is global and points into this fixture, so it has to be cleared before the
    // fixture dies. The tests further down outline real fonts and must not reach the fake.
    void TearDown() override { SetGlyphPathSource(nullptr); }
    FakePaths paths;
};

TextStyle StyleOf(const wchar_t* family, uint16_t bits = 0)
{
    TextStyle style;
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
    // returning void. With the font missing, the test is marked failed but runs on with this
    // style.
    EXPECT_TRUE(style.font.SetFamilyByName(family)) << "font missing";
    style.font.SetStyle(bits);
    return style;
}

struct RecordCounts {
    int styleChanges = 0, straight = 0, curved = 0, end = 0;
};

RecordCounts Count(const ShapeRecordList& list)
{
    RecordCounts n;
    for (const auto& r : list) {
        switch (r->Kind()) {
        case kShapeRecordStyleChange: ++n.styleChanges; break;
        case kShapeRecordStraightEdge: ++n.straight; break;
        case kShapeRecordCurvedEdge: ++n.curved; break;
        case kShapeRecordEnd: ++n.end; break;
        }
    }
    return n;
}

} // namespace

TEST_F(FakeOutline, PointsAreTruncatedAndTurnedIntoRecords)
{
    GlyphOutliner outliner;
    ASSERT_TRUE(outliner.SetFont(Font()));
    ASSERT_TRUE(outliner.Outline(U'A'));
    // The advance loses its fraction as the points do: 512.9 gives 512, where rounding would give
    // 513.
    EXPECT_EQ(outliner.Advance(), 512);
    EXPECT_EQ(outliner.pointCount, 5);
    ASSERT_EQ(outliner.Contours().size(), 1u);
    const GlyphContour& k = outliner.Contours()[0];
    // Start, line end, control, curve end, line end; y flipped upward.
    const GlyphPoint expected[] = {{10, 20, true}, {110, 20, true}, {110, -50, false}, {10, -50, true}, {10, 20, true}};
    // Fatal on purpose: the loop below indexes five points.
    ASSERT_EQ(k.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(k[i].x, expected[i].x) << i;
        // Truncation goes toward zero before the flip: -20.2 becomes -20 and then 20, where
        // rounding down would have given 21.
        EXPECT_EQ(k[i].y, expected[i].y) << i;
        EXPECT_EQ(k[i].onCurve, expected[i].onCurve) << i;
    }
    EXPECT_EQ(outliner.minX, 10);
    EXPECT_EQ(outliner.maxX, 110);
    EXPECT_EQ(outliner.minY, -50);
    EXPECT_EQ(outliner.maxY, 20);

    ShapeRecordList list;
    // Starts with values that are neither zero nor the expected ones, so a call that leaves the
    // bounds untouched is noticed.
    SwfRect bounds(1, 2, 3, 4);
    ASSERT_TRUE(GlyphShapeRecords(list, TextStyle(), U'A', bounds));
    EXPECT_EQ(paths.lastSize, 1024u); // outlines are taken in 1/1024 em
    EXPECT_EQ(bounds.xmin, 10);
    // Records have y growing downward, so the two extremes swap as well as change sign: maxY 20
    // becomes ymin -20, and minY -50 becomes ymax 50.
    EXPECT_EQ(bounds.ymin, -20);
    EXPECT_EQ(bounds.xmax, 110);
    EXPECT_EQ(bounds.ymax, 50);
    ASSERT_EQ(list.size(), 5u);
    auto* move = static_cast<StyleChangeRecord*>(list[0].get());
    // The cast above is unchecked, so the kind must be confirmed, fatally, before any field of the
    // derived record is read.
    ASSERT_EQ(move->Kind(), kShapeRecordStyleChange);
    EXPECT_EQ(move->flags, kStyleMoveTo | kStyleFill1 | kStyleLine);
    EXPECT_EQ(move->moveX, 10);
    EXPECT_EQ(move->moveY, -20);
    EXPECT_EQ(move->fillStyle1, 1);
    auto* across = static_cast<StraightEdgeRecord*>(list[1].get());
    ASSERT_EQ(across->Kind(), kShapeRecordStraightEdge);
    EXPECT_EQ(across->lineKind, kLineHorizontal);
    EXPECT_EQ(across->dx, 100);
    auto* curve = static_cast<CurvedEdgeRecord*>(list[2].get());
    ASSERT_EQ(curve->Kind(), kShapeRecordCurvedEdge);
    EXPECT_EQ(curve->controlDx, 0);
    // The control point is relative to the pen and the anchor is relative to the control point.
    // From (110, -20) to (110, 50) is (0, 70), then on to (10, 50) is (-100, 0).
    EXPECT_EQ(curve->controlDy, 70);
    EXPECT_EQ(curve->anchorDx, -100);
    EXPECT_EQ(curve->anchorDy, 0);
    auto* up = static_cast<StraightEdgeRecord*>(list[3].get());
    ASSERT_EQ(up->Kind(), kShapeRecordStraightEdge);
    EXPECT_EQ(up->lineKind, kLineVertical);
    // The closing edge runs from y 50 back to y -20, and a negative delta is upward here.
    EXPECT_EQ(up->dy, -70);
    EXPECT_EQ(list[4]->Kind(), kShapeRecordEnd);
}

TEST_F(FakeOutline, GlyphsWithoutOutlineOrAdvanceAreEmpty)
{
    struct Case {
        char32_t c;
        bool result;
    };
    // '0' has no advance; '?' cannot be outlined.
    for (const Case& c : {Case{U'0', true}, Case{U'?', false}}) {
        ShapeRecordList list;
        SwfRect bounds(1, 2, 3, 4);
        EXPECT_EQ(GlyphShapeRecords(list, TextStyle(), c.c, bounds), c.result);
        // Even a failed call leaves a well-formed list holding just the End record.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->Kind(), kShapeRecordEnd);
        // The OR is zero only when all four sides are zero; a sum could hide sides that cancel
        // out.
        EXPECT_EQ(bounds.xmin | bounds.ymin | bounds.xmax | bounds.ymax, 0);
    }
    // The fake would deliver 'A', so the failure can only come from SetFont never having been
    // called.
    GlyphOutliner unset;
    EXPECT_FALSE(unset.Outline(U'A'));
}

TEST(GlyphOutlines, LettersOfDejaVuSans)
{
    const TextStyle style = StyleOf(L"DejaVu Sans");
    // 'l': one contour of straight edges, each of the kind its deltas ask.
    ShapeRecordList list;
    SwfRect bounds;
    ASSERT_TRUE(GlyphShapeRecords(list, style, U'l', bounds));
    RecordCounts n = Count(list);
    EXPECT_EQ(n.styleChanges, 1);
    EXPECT_EQ(n.curved, 0);
    EXPECT_GE(n.straight, 4);
    EXPECT_EQ(n.end, 1);
    EXPECT_EQ(list.back()->Kind(), kShapeRecordEnd);
    // The pen position, rebuilt by adding up the deltas. A single start is enough because 'l' has
    // one contour.
    int32_t x = 0, y = 0;
    for (const auto& r : list) {
        if (r->Kind() == kShapeRecordStyleChange) {
            x = static_cast<StyleChangeRecord*>(r.get())->moveX;
            y = static_cast<StyleChangeRecord*>(r.get())->moveY;
        } else if (r->Kind() == kShapeRecordStraightEdge) {
            const auto* e = static_cast<StraightEdgeRecord*>(r.get());
            if (e->lineKind == kLineVertical) {
                EXPECT_EQ(e->dx, 0);
            } else if (e->lineKind == kLineHorizontal) {
                EXPECT_EQ(e->dy, 0);
            } else {
                EXPECT_TRUE(e->dx != 0 && e->dy != 0);
            }
            // Both deltas can be added whatever the edge kind, since the checks above require the
            // unused one to be zero.
            x += e->dx;
            y += e->dy;
            // The letter stands on the baseline and inside its bounds (y down).
            EXPECT_GE(x, bounds.xmin);
            EXPECT_LE(x, bounds.xmax);
            EXPECT_GE(y, bounds.ymin);
            EXPECT_LE(y, bounds.ymax);
        }
    }
    // With y downward the baseline is 0, and 'l' has nothing below it.
    EXPECT_EQ(bounds.ymax, 0);
    EXPECT_LT(bounds.ymin, -700); // an ascender, in 1/1024 em
    // The contour comes back to where it began.
    const auto* first = static_cast<StyleChangeRecord*>(list[0].get());
    EXPECT_EQ(x, first->moveX);
    EXPECT_EQ(y, first->moveY);

    // 'o': two contours, each opened by its own style change.
    ASSERT_TRUE(GlyphShapeRecords(list, style, U'o', bounds));
    n = Count(list);
    // The list still held the records of 'l' before this call, so exactly two style changes also
    // shows that it is replaced, not appended to.
    EXPECT_EQ(n.styleChanges, 2);
    EXPECT_GT(n.curved, 4);
    for (const auto& r : list)
        if (r->Kind() == kShapeRecordStyleChange) {
            const auto* s = static_cast<StyleChangeRecord*>(r.get());
            EXPECT_EQ(s->flags, kStyleMoveTo | kStyleFill1 | kStyleLine);
            EXPECT_EQ(s->fillStyle1, 1);
        }

    // The space: an empty shape with empty bounds.
    ASSERT_TRUE(GlyphShapeRecords(list, style, U' ', bounds));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(bounds.xmin | bounds.ymin | bounds.xmax | bounds.ymax, 0);

    GlyphOutliner space;
    space.SetFont(style.font);
    ASSERT_TRUE(space.Outline(U' '));
    // Unlike the fake '0', a space has an advance but no contours, so an empty shape must not be
    // taken for a missing width.
    EXPECT_GT(space.Advance(), 0);
}

TEST(GlyphOutlines, MissingFacesAreEmboldenedAndSlanted)
{
    // This family has a regular face only.
    const wchar_t* family = L"DejaVu Math TeX Gyre";
    SwfRect plain, bold;
    ShapeRecordList list;
    ASSERT_TRUE(GlyphShapeRecords(list, StyleOf(family), U'l', plain));
    ASSERT_TRUE(GlyphShapeRecords(list, StyleOf(family, kFontBold), U'l', bold));
    // Bold: about 1/24 em wider, as tall.
    const int32_t widen = (bold.xmax - bold.xmin) - (plain.xmax - plain.xmin);
    // 1024 / 24 is about 42.7, and the range leaves a few units for rounding at both edges.
    EXPECT_GE(widen, 38);
    EXPECT_LE(widen, 46);
    EXPECT_NEAR(bold.ymin, plain.ymin, 2);

    // Italic: every point leans right by about a fifth of its height.
    Font upright = StyleOf(family).font;
    // Set by hand because the outliner is used directly here; GlyphShapeRecords asks for 1024 by
    // itself.
    upright.SetSize(1024);
    Font slanted = upright;
    slanted.SetStyle(kFontItalic);
    GlyphOutliner a, b;
    a.SetFont(upright);
    b.SetFont(slanted);
    ASSERT_TRUE(a.Outline(U'l'));
    ASSERT_TRUE(b.Outline(U'l'));
    // The points are compared pairwise by index below, which only makes sense if slanting keeps
    // their number and order.
    ASSERT_EQ(a.pointCount, b.pointCount);
    ASSERT_EQ(a.Contours().size(), b.Contours().size());
    int tall = 0;
    for (size_t k = 0; k < a.Contours().size(); ++k)
        for (size_t i = 0; i < a.Contours()[k].size(); ++i) {
            const GlyphPoint p = a.Contours()[k][i], q = b.Contours()[k][i];
            EXPECT_EQ(q.y, p.y);
            // Outliner points have y upward, so a point at height 700 should move right by about
            // 149, and one on the baseline should stay put.
            EXPECT_NEAR(q.x - p.x, p.y * 0.2126, 2.0);
            if (p.y > 500)
                ++tall;
        }
    // Near the baseline the lean is smaller than the tolerance, so without some high points the
    // loop could pass with no slant at all.
    EXPECT_GT(tall, 0);

    GlyphOutliner regular, emboldened;
    Font f = StyleOf(family).font;
    f.SetSize(1024);
    regular.SetFont(f);
    f.SetStyle(kFontBold);
    emboldened.SetFont(f);
    ASSERT_TRUE(regular.Outline(U'l'));
    ASSERT_TRUE(emboldened.Outline(U'l'));
    // Integer division makes this 42, so a gain of 41 to 43 passes: the advance has to grow with
    // the strokes.
    EXPECT_NEAR(emboldened.Advance() - regular.Advance(), 1024 / 24, 1);
}
