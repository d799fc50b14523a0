// The records the effect art becomes: the SWF shape and the document's shape
// record of a vector source, and the bitmap tags and document bitmap data of
// a drawn picture. Expected values are written by hand from the sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art_bitmap_builder.h"
#include "art_shape_builder.h"
#include "art_test_support.h"
#include "core/jpeg_bitmap.h"
#include "fla/fla_shape.h"
#include "swf/bitmap_tags.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

namespace {

using arttest::Bytes;
using arttest::Inflate;

// A square with one curved side, clockwise, and a triangular hole drawn the
// other way round: the fill is on the right of the square's edges and on
// the left of the hole's.
const char kSquareWithHole[] = "fill solid 102030\n"
                               "outline 1\n"
                               "move 0 0\n"
                               "line 100 0\n"
                               "curve 100 100 0 100\n"
                               "line 0 0\n"
                               "outline 0 1\n"
                               "move 20 20\n"
                               "line 20 60\n"
                               "line 40 40\n"
                               "line 20 20\n";

ShapeSource Parsed(const char* text)
{
    ShapeSource s;
    std::string error;
    EXPECT_TRUE(s.Parse(text, &error)) << error;
    return s;
}

// The tag our reader makes of the written tag.
std::unique_ptr<SwfTag> RoundTrip(const SwfTag& tag)
{
    SwfOutStream s(6);
    tag.Write(s);
    EndTag end;
    end.Write(s);
    SwfReader r;
    r.LoadStream(s);
    r.ParseTags(nullptr, 0);
    auto tags = r.TakeTags();
    return tags.empty() ? nullptr : std::move(tags.front());
}

} // namespace

TEST(ArtRecords, SwfShapeHasOneStyleChangePerOutlineAndRelativeEdges)
{
    const auto tag = MakeSwfShape(Parsed(kSquareWithHole), 7);
    EXPECT_EQ(tag->TagCode(), 32);
    EXPECT_EQ(tag->GetId(), 7);
    EXPECT_EQ(tag->bounds->xmin, 0);
    EXPECT_EQ(tag->bounds->ymin, 0);
    EXPECT_EQ(tag->bounds->xmax, 100);
    EXPECT_EQ(tag->bounds->ymax, 100);

    // Read back what was written, so the check covers the bytes too.
    const auto read = RoundTrip(*tag);
    const auto* shape = dynamic_cast<const DefineShapeTag*>(read.get());
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->shape->fillStyles->count, 1);
    const SwfFillStyle& fill = *shape->shape->fillStyles->styles[0];
    EXPECT_EQ(fill.type, 0x00);
    const auto* colour = dynamic_cast<const SwfRgba*>(fill.colour.get());
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->r, 0x10);
    EXPECT_EQ(colour->g, 0x20);
    EXPECT_EQ(colour->b, 0x30);
    EXPECT_EQ(colour->a, 0xFF);
    EXPECT_TRUE(!shape->shape->lineStyles || shape->shape->lineStyles->count == 0);

    struct Expected {
        std::uint8_t kind;
        std::int32_t a, b, c, d; // move x, y, fill0, fill1 | deltas
    };
    const Expected expected[] = {
        {kShapeRecordStyleChange, 0, 0, 0, 1},
        {kShapeRecordStraightEdge, 100, 0, 0, 0},
        {kShapeRecordCurvedEdge, 0, 100, -100, 0},
        {kShapeRecordStraightEdge, 0, -100, 0, 0},
        {kShapeRecordStyleChange, 20, 20, 0, 1},
        {kShapeRecordStraightEdge, 0, 40, 0, 0},
        {kShapeRecordStraightEdge, 20, -20, 0, 0},
        {kShapeRecordStraightEdge, -20, -20, 0, 0},
        {kShapeRecordEnd, 0, 0, 0, 0},
    };
    const auto& records = shape->shape->records;
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const Expected& e = expected[i];
        ASSERT_EQ(records[i]->Kind(), e.kind);
        if (const auto* s = dynamic_cast<const StyleChangeRecord*>(records[i].get())) {
            EXPECT_EQ(s->moveX, e.a);
            EXPECT_EQ(s->moveY, e.b);
            EXPECT_EQ(s->fillStyle0, e.c);
            EXPECT_EQ(s->fillStyle1, e.d);
        } else if (const auto* l = dynamic_cast<const StraightEdgeRecord*>(records[i].get())) {
            const std::int32_t dx = l->lineKind == kLineVertical ? 0 : l->dx;
            const std::int32_t dy = l->lineKind == kLineHorizontal ? 0 : l->dy;
            EXPECT_EQ(dx, e.a);
            EXPECT_EQ(dy, e.b);
        } else if (const auto* c = dynamic_cast<const CurvedEdgeRecord*>(records[i].get())) {
            EXPECT_EQ(c->controlDx, e.a);
            EXPECT_EQ(c->controlDy, e.b);
            EXPECT_EQ(c->anchorDx, e.c);
            EXPECT_EQ(c->anchorDy, e.d);
        }
    }
}

TEST(ArtRecords, FlaShapeRecordInHalfTwips)
{
    const Bytes expected = {
        0x06, 0x00, 0x00, 0x00, // six edges
        0x01, 0x00, 0x10, 0x20, 0x30, 0xFF, 0x00, 0x00, // one solid fill
        0x00, 0x00, // no line styles
        // The square: move and styles (line 0, fill0 0, fill1 1) with its
        // first edge, then a curve and a line, control and anchor counted
        // from the pen.
        0xF3, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x00, 0x00, //
        0x3C, 0x00, 0x00, 0xC8, 0x00, 0x38, 0xFF, 0xC8, 0x00, //
        0x30, 0x00, 0x00, 0x38, 0xFF, //
        // The hole: the fill on its left.
        0xF3, 0x00, 0x00, 0x01, 0x28, 0x00, 0x28, 0x00, 0x00, 0x00, 0x50, 0x00, //
        0x30, 0x28, 0x00, 0xD8, 0xFF, //
        0x30, 0xD8, 0xFF, 0xD8, 0xFF, //
    };
    EXPECT_EQ(SerialiseFlaShape(*MakeFlaShape(Parsed(kSquareWithHole))), expected);
}

TEST(ArtRecords, RadialFillSpansItsRadiusInBothRecords)
{
    const ShapeSource s = Parsed("fill radial -70 80 300\n"
                                 "stop 0 FFFFFF\n"
                                 "stop 255 C0C0C0\n"
                                 "outline 1\nmove 0 0\nline 10 0\nline 10 10\nline 0 0\n");
    // 2 x 300 / 32768 in 16.16 is 1200.
    const auto swf = MakeSwfShape(s, 1);
    const SwfFillStyle& fill = *swf->shape->fillStyles->styles[0];
    EXPECT_EQ(fill.type, 0x12);
    ASSERT_TRUE(fill.matrix && fill.matrix->hasScale);
    EXPECT_EQ(fill.matrix->scaleX, 1200);
    EXPECT_EQ(fill.matrix->scaleY, 1200);
    EXPECT_FALSE(fill.matrix->hasRotate);
    EXPECT_EQ(fill.matrix->translateX, -70);
    EXPECT_EQ(fill.matrix->translateY, 80);
    ASSERT_EQ(fill.gradient->records.size(), 2u);
    EXPECT_EQ(fill.gradient->records[1]->ratio, 255);
    const auto* end = dynamic_cast<const SwfRgba*>(fill.gradient->records[1]->colour.get());
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->r, 0xC0);

    // The document keeps fill matrices in twips, as the movie does.
    const auto fla = MakeFlaShape(s);
    const FlaFillStyle& ff = *fla->fill_styles[0];
    EXPECT_EQ(ff.fill_type, FlaFillStyle::kRadialGradient);
    EXPECT_EQ(ff.matrix->scale_x, 1200);
    EXPECT_EQ(ff.matrix->scale_y, 1200);
    EXPECT_EQ(ff.matrix->rotate_skew0, 0);
    EXPECT_EQ(ff.matrix->translate_x, -70);
    EXPECT_EQ(ff.matrix->translate_y, 80);
    ASSERT_EQ(ff.gradient->Entries().size(), 2u);
    EXPECT_EQ(ff.gradient->Entries()[0]->ratio, 0);
    EXPECT_EQ(ff.gradient->Entries()[1]->colour, PackRgba(0xC0, 0xC0, 0xC0, 0xFF));
}

TEST(ArtRecords, LosslessTagHoldsPremultipliedArgb)
{
    ArtPicture p;
    p.width = 2;
    p.height = 1;
    p.rgba = {10, 20, 30, 40, 0, 0, 0, 0};
    std::string error;
    const auto tag = MakeLosslessTag(p, 3, &error);
    ASSERT_TRUE(tag) << error;
    EXPECT_EQ(tag->TagCode(), 36);
    EXPECT_EQ(tag->GetId(), 3);
    EXPECT_EQ(tag->GetFormat(), 5);
    EXPECT_EQ(tag->GetWidth(), 2);
    EXPECT_EQ(tag->GetHeight(), 1);
    EXPECT_EQ(Inflate(tag->data, 8), (Bytes{40, 10, 20, 30, 0, 0, 0, 0}));
}

TEST(ArtRecords, JpegTagAndDocumentDataCarryTheSameJpeg)
{
    // 43 x 50, the flame's size: an opaque left half and a clear right half.
    ArtPicture p;
    p.width = 43;
    p.height = 50;
    p.rgba.assign(43 * 50 * 4, 0);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 20; ++x) {
            std::uint8_t* px = &p.rgba[(y * 43 + x) * 4];
            px[0] = 250, px[1] = 200, px[2] = 60, px[3] = 255;
        }
    Bytes jpeg, data;
    std::string error;
    ASSERT_TRUE(EncodeFlattenedJpeg(p, &jpeg, &error)) << error;
    JpegBitmap decoded;
    ASSERT_TRUE(decoded.Decode(jpeg.data(), jpeg.size()));
    EXPECT_EQ(decoded.GetWidth(), 43u);
    EXPECT_EQ(decoded.GetHeight(), 50u);

    const auto tag = MakeJpeg3Tag(jpeg, p, 5, &error);
    ASSERT_TRUE(tag) << error;
    EXPECT_EQ(tag->TagCode(), 35);
    EXPECT_EQ(tag->data, jpeg);
    EXPECT_EQ(tag->alphaDataOffset, jpeg.size());
    const Bytes alpha = Inflate(tag->alphaData, 43 * 50);
    ASSERT_EQ(alpha.size(), 43u * 50u);
    EXPECT_EQ(alpha[0], 255);
    EXPECT_EQ(alpha[19], 255);
    EXPECT_EQ(alpha[20], 0);
    EXPECT_EQ(alpha[43 * 50 - 1], 0);

    // The JPEG, then 0, 43 x 20, 0, 50 x 20 as 32-bit little-endian words.
    ASSERT_TRUE(MakeFlaBitmapData(jpeg, &data, &error)) << error;
    ASSERT_EQ(data.size(), jpeg.size() + 16);
    EXPECT_TRUE(std::equal(jpeg.begin(), jpeg.end(), data.begin()));
    EXPECT_EQ(Bytes(data.end() - 16, data.end()), (Bytes{0, 0, 0, 0, 0x5C, 0x03, 0, 0, 0, 0, 0, 0, 0xE8, 0x03, 0, 0}));
}
