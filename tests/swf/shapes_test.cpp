/*
 * Checks the shape records, style arrays and shape tags byte by byte, then reads them back through
 * the reader. The helpers turn hand-written bit strings and byte lists into expected output, and
 * each test builds its objects in memory, writes them and compares the result. Style widths are
 * state that a shape carries from one record to the next, so records are added in the order they
 * are to be written. The later tests feed written bytes to a fresh reader and compare what comes
 * back, including long edges that writing cuts into several records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "swf/define_shape_tag.h"
#include "swf/swf_reader.h"
#include "swf/swf_shape.h"
#include "swf/swf_styles.h"
#include "test_util.h"

namespace {

// Bytes from a bit string written by hand ('0', '1'; anything else is
// spacing), the last byte padded with zeros as a tag pads its body.
Bytes Bits(const std::string& text)
{
    // The first bit of the text becomes the top bit of the first byte. "11 0001 0 0 011" gives
    // 11000100 and 01100000, that is C4 60.
    Bytes out;
    int n = 0;
    std::uint8_t cur = 0;
    for (char c : text) {
        if (c != '0' && c != '1')
            continue;
        cur = static_cast<std::uint8_t>(cur | ((c == '1') << (7 - n)));
        if (++n == 8) {
            out.push_back(cur);
            cur = 0;
            n = 0;
        }
    }
    // A text with a whole number of bytes gets no extra zero byte. Cat relies on this when it puts
    // the next piece straight after.
    if (n)
        out.push_back(cur);
    return out;
}

// Pieces made by Bits are already padded to a byte, so split an expected value only where the
// format itself moves to a byte boundary. A split in the middle of a run of records would put
// padding where none is written.
Bytes Cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Bytes a record writes, its partial last byte flushed.
Bytes Flushed(const SwfRecord& r)
{
    // Records end wherever their bits end, so the flush is what brings the last few bits into the
    // compared bytes.
    SwfOutStream s;
    r.Write(s);
    s.FlushBits();
    return s.Bytes();
}

std::vector<std::unique_ptr<SwfTag>> ParseBack(SwfOutStream& s)
{
    // The reader is local. The tags are moved out of it, so the caller owns them after the reader
    // is gone.
    SwfReader r;
    r.LoadStream(s);
    r.ParseTags(nullptr, 0);
    return r.TakeTags();
}

std::unique_ptr<SwfFillStyle> Solid(bool alpha, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // The fill type is left at its default, which the tests below see written as 0x00. The colour
    // object decides how many bytes follow, so it has to match the alpha flag: three for RGB, four
    // for RGBA.
    auto f = std::make_unique<SwfFillStyle>(alpha);
    if (alpha)
        f->colour = std::make_unique<SwfRgba>(r, g, b, 255);
    else
        f->colour = std::make_unique<SwfRgb>(r, g, b);
    return f;
}

} // namespace

TEST(SwfStyles, GradientRecordSuppliesItsColour)
{
    // No colour is set on either record. Writing makes a black one of the kind the flag asks for:
    // three bytes without alpha, four with it, the alpha byte being 0xFF.
    SwfGradRecord plain;
    plain.ratio = 0x80;
    EXPECT_EQ(WriteOf(plain), B({0x80, 0, 0, 0}));
    ASSERT_NE(plain.colour, nullptr); // kept for later writes

    SwfGradRecord withAlpha(true);
    withAlpha.ratio = 0xFF;
    EXPECT_EQ(WriteOf(withAlpha), B({0xFF, 0, 0, 0, 0xFF}));
}

TEST(SwfStyles, StyleArrayCounts)
{
    // The head is the count as written in front of the styles. Up to 254 it is one byte; from 255
    // on it is 0xFF and then 16 bits, low byte first, so 300 = 0x012C gives FF 2C 01.
    struct Case {
        int count;
        Bytes head;
    };
    for (const Case& k : {Case{254, B({0xFE})}, Case{255, B({0xFF, 0xFF, 0x00})}, Case{300, B({0xFF, 0x2C, 0x01})}}) {
        SwfFillStyleArray fills;
        SwfLineStyleArray lines;
        for (int i = 0; i < k.count; ++i) {
            fills.Add(Solid(false, 1, 2, 3));
            lines.Add(std::make_unique<SwfLineStyle>(20, std::make_unique<SwfRgb>(4, 5, 6)));
        }
        const Bytes f = WriteOf(fills), l = WriteOf(lines);
        ASSERT_EQ(f.size(), k.head.size() + 4u * k.count) << k.count;
        ASSERT_EQ(l.size(), k.head.size() + 5u * k.count) << k.count;
        EXPECT_EQ(Bytes(f.begin(), f.begin() + k.head.size()), k.head) << k.count;
        EXPECT_EQ(Bytes(l.begin(), l.begin() + k.head.size()), k.head) << k.count;
        EXPECT_EQ(Bytes(f.begin() + k.head.size(), f.begin() + k.head.size() + 4), B({0, 1, 2, 3}));
    }

    // FF 03 00 and three styles read back as an array of three.
    SwfOutStream s;
    s.WriteBytes(B({0xFF, 0x03, 0x00, 0x00, 1, 1, 1, 0x00, 2, 2, 2, 0x00, 3, 3, 3}));
    SwfReader r;
    r.LoadStream(s);
    SwfFillStyleArray back;
    // Read returns the bytes it used: 3 for the long count and 3 x 4 for the fills. The long form
    // is accepted even for a count that one byte could hold.
    EXPECT_EQ(back.Read(r), 15u);
    EXPECT_EQ(back.count, 3);
    ASSERT_EQ(back.styles.size(), 3u);
    EXPECT_EQ(back.styles[2]->colour->r, 3);

    // A count the data cannot hold is cut to what is there.
    SwfOutStream lie;
    // The count claims 65535 lines, but only four bytes follow and one RGB line needs five. The
    // count must shrink together with the vector, or a loop that trusts it would run past the end.
    lie.WriteBytes(B({0xFF, 0xFF, 0xFF, 0x00, 9, 9, 9}));
    SwfReader lr;
    lr.LoadStream(lie);
    SwfLineStyleArray lying;
    lying.Read(lr);
    EXPECT_LE(lying.styles.size(), 1u);
    EXPECT_EQ(lying.count, lying.styles.size());
}

TEST(SwfStyles, FillStyleLayouts)
{
    // Identity matrix with no terms: seven 0 bits, padded to one byte.
    SwfFillStyle radial(true);
    // Layout of the expected bytes: type, matrix, number of records, then five bytes for each
    // record (ratio and RGBA). The matrix bits are padded before the record count.
    radial.type = 0x12;
    radial.matrix = std::make_unique<SwfMatrix>();
    radial.gradient = std::make_unique<SwfGradient>();
    auto a = std::make_unique<SwfGradRecord>();
    a->Set(0, std::make_unique<SwfRgba>(255, 0, 0, 255), true);
    auto b = std::make_unique<SwfGradRecord>();
    b->Set(255, std::make_unique<SwfRgba>(0, 0, 255, 0), true);
    radial.gradient->records.push_back(std::move(a));
    radial.gradient->records.push_back(std::move(b));
    EXPECT_EQ(WriteOf(radial), B({0x12, 0x00, 0x02, 0x00, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0x00}));

    // A bitmap fill writes its type, the id with the low byte first, and the matrix. Nothing
    // follows the matrix, so its seven bits stay in a partial byte until they are flushed.
    SwfFillStyle clipped;
    clipped.type = 0x41;
    clipped.bitmapId = 7;
    clipped.matrix = std::make_unique<SwfMatrix>();
    EXPECT_EQ(Flushed(clipped), B({0x41, 0x07, 0x00, 0x00}));

    // A type with no known layout writes its type byte alone. The colour it holds is left out.
    SwfFillStyle odd;
    odd.type = 0x20;
    odd.colour = std::make_unique<SwfRgb>(1, 2, 3);
    EXPECT_EQ(WriteOf(odd), B({0x20}));

    // Nothing converts an RGB colour in an alpha style.
    EXPECT_EQ(WriteOf(*Solid(false, 7, 8, 9)), B({0x00, 7, 8, 9}));
    SwfFillStyle mixed(true);
    mixed.colour = std::make_unique<SwfRgb>(7, 8, 9);
    EXPECT_EQ(WriteOf(mixed), B({0x00, 7, 8, 9}));

    // Both gradient and bitmap fills read back as written.
    SwfOutStream s;
    radial.Write(s);
    clipped.Write(s);
    s.FlushBits();
    SwfReader r;
    r.LoadStream(s);
    SwfFillStyleArray back(true);
    SwfFillStyle g(true), bm(true);
    // Read in the order written, and with the alpha flag set, because the gradient records hold
    // RGBA. Read as RGB they would leave the reader out of step for the bitmap fill behind them.
    g.Read(r);
    bm.Read(r);
    ASSERT_NE(g.gradient, nullptr);
    ASSERT_EQ(g.gradient->records.size(), 2u);
    EXPECT_EQ(g.gradient->records[1]->ratio, 255);
    EXPECT_EQ(bm.bitmapId, 7);
}

TEST(SwfStyles, ShiftBitmapIds)
{
    // Only the four bitmap types, 0x40 to 0x43, move from 7 to 17. The solid and gradient fills
    // keep the number they hold.
    SwfFillStyleArray a;
    for (std::uint8_t type : {0x40, 0x41, 0x42, 0x43, 0x00, 0x10}) {
        auto f = std::make_unique<SwfFillStyle>();
        f->type = type;
        f->bitmapId = 7;
        a.Add(std::move(f));
    }
    // An id of 65535 stands for no bitmap. It is left alone, and it does not make the shift fail
    // although 65535 + 10 would not fit in 16 bits.
    auto none = std::make_unique<SwfFillStyle>();
    none->type = 0x41;
    none->bitmapId = 65535;
    a.Add(std::move(none));
    EXPECT_TRUE(a.ShiftBitmapIds(10));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.styles[i]->bitmapId, 17) << i;
    EXPECT_EQ(a.styles[4]->bitmapId, 7);
    EXPECT_EQ(a.styles[5]->bitmapId, 7);
    EXPECT_EQ(a.styles[6]->bitmapId, 65535);
}

TEST(SwfShapeRecords, BitLayouts)
{
    struct Case {
        const char* what;
        std::unique_ptr<SwfShapeRecord> rec;
        const char* bits;
    };
    // An edge starts with 1, then 1 for straight or 0 for curved, then four bits holding the field
    // width less 2. For -5 the width is 4 bits, so the size is 0010 and the value 1011. For 40 it
    // is 7 bits, so the size is 0101. The width is never below 2, which is why a 0,0 edge still
    // writes 00 00.
    Case cases[] = {
        {"horizontal 3", std::make_unique<StraightEdgeRecord>(3, 0, kLineHorizontal), "11 0001 0 0 011"},
        {"general 0,0", std::make_unique<StraightEdgeRecord>(0, 0, kLineGeneral), "11 0000 1 00 00"},
        {"vertical -5", std::make_unique<StraightEdgeRecord>(0, -5, kLineVertical), "11 0010 0 1 1011"},
        // Sized by both fields although it writes one.
        {"horizontal sized by dy", std::make_unique<StraightEdgeRecord>(1, 40, kLineHorizontal), "11 0101 0 0 0000001"},
        {"curve largest 40", std::make_unique<CurvedEdgeRecord>(40, -1, 0, 3),
            "10 0101 0101000 1111111 0000000 0000011"},
        {"end", std::make_unique<EndShapeRecord>(), "000000"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Flushed(*k.rec), Bits(k.bits)) << k.what;

    // The record belongs to no shape, so the width of its fill index is set by hand. After the
    // type bit come the flags 00101 (fill 1 and move), then 01000 for 8-bit coordinates, 0 and
    // 100, and the index in one bit.
    StyleChangeRecord move(kStyleMoveTo | kStyleFill1, nullptr);
    move.moveY = 100;
    move.fillStyle1 = 1;
    move.fillBits = 1;
    EXPECT_EQ(Flushed(move), Bits("000101 01000 00000000 01100100 1"));

    // Flags follow from the fields that are set: 4 for fill 1 and 1 for the move. A move along y
    // alone is enough, with moveX still 0.
    StyleChangeRecord computed;
    computed.fillStyle1 = 1;
    computed.moveY = 200;
    computed.ComputeFlags();
    EXPECT_EQ(computed.flags, 5);
}

TEST(SwfShapeRecords, EmptyAndStyledShapes)
{
    // Style arrays that are null are written as zero counts. The four bytes are two counts, one
    // byte for the two index widths, and the end record padded out.
    SwfShapeWithStyle empty;
    empty.Add(std::make_unique<EndShapeRecord>());
    EXPECT_EQ(Flushed(empty), B({0x00, 0x00, 0x00, 0x00}));

    // One fill and one line need one bit each for an index, hence 0x11 after the arrays. The line
    // width 20 is the 0x14 0x00 before its colour.
    SwfShapeWithStyle styled;
    styled.fillStyles = std::make_unique<SwfFillStyleArray>();
    styled.fillStyles->Add(Solid(false, 1, 2, 3));
    styled.lineStyles = std::make_unique<SwfLineStyleArray>();
    styled.lineStyles->Add(std::make_unique<SwfLineStyle>(20, std::make_unique<SwfRgb>(0, 0, 0)));
    styled.Add(std::make_unique<EndShapeRecord>());
    EXPECT_EQ(Flushed(styled), B({0x01, 0x00, 1, 2, 3, 0x01, 0x14, 0x00, 0, 0, 0, 0x11, 0x00}));
}

TEST(SwfShapeRecords, NewStylesChangeTheIndexWidths)
{
    SwfShapeWithStyle shape;
    shape.fillStyles = std::make_unique<SwfFillStyleArray>();
    shape.fillStyles->Add(Solid(false, 9, 9, 9));
    // The records point to the shape because the current index widths are kept there. Writing this
    // one moves the fill width from 1 bit to the 2 bits that three fills need.
    auto change = std::make_unique<StyleChangeRecord>(kStyleNewStyles, &shape);
    change->newFillStyles = std::make_unique<SwfFillStyleArray>();
    for (std::uint8_t i = 1; i <= 3; ++i)
        change->newFillStyles->Add(Solid(false, i, i, i));
    shape.Add(std::move(change));
    auto pick = std::make_unique<StyleChangeRecord>(kStyleFill0, &shape);
    // Index 3 does not fit the declared single bit, so it comes out right only if the widths of
    // the new arrays are in force by now.
    pick->fillStyle0 = 3;
    shape.Add(std::move(pick));
    shape.Add(std::make_unique<EndShapeRecord>());

    // The first bits are the widths 1 and 0 and the record that announces new styles, padded
    // because the arrays start on a byte. After the arrays come the widths 2 and 0, then the pick
    // with index 3 as 11, then the end record.
    const Bytes expected = Cat(Cat(B({0x01, 0x00, 9, 9, 9, 0x00}), Bits("0001 0000 010000")),
        Cat(B({0x03, 0x00, 1, 1, 1, 0x00, 2, 2, 2, 0x00, 3, 3, 3, 0x00}), Bits("0010 0000 000010 11 000000")));
    const Bytes written = Flushed(shape);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(Flushed(shape), written); // a second write starts from the declared widths

    // Read back: the later index is read with the widths of the new arrays.
    SwfOutStream s;
    s.WriteBytes(written);
    SwfReader r;
    r.LoadStream(s);
    SwfShapeWithStyle back;
    // The result counts the padded last byte too, so it equals the full length written.
    EXPECT_EQ(back.Read(r), written.size());
    ASSERT_EQ(back.records.size(), 3u);
    auto* second = static_cast<StyleChangeRecord*>(back.records[1].get());
    EXPECT_EQ(second->fillStyle0, 3);
    EXPECT_EQ(back.records[2]->Kind(), kShapeRecordEnd);
    EXPECT_EQ(back.workingFillBits, 1); // reset to the declared width
    EXPECT_EQ(Flushed(back), written);
}

TEST(DefineShape, CircleGoldenBytes)
{
    // The path starts at (0, 100) and takes four curves through (-100, 0), (0, -100) and (100, 0)
    // back to the start. Each control point is a corner of the bounding square. The values fit 8
    // bits, so each curve has size 0110. With no line style, the line count and the line width are
    // both 0.
    DefineShape3Tag circle;
    circle.SetId(1);
    circle.MakeCircle(0, 0, 100, Solid(true, 255, 0, 0), nullptr);
    ASSERT_NE(circle.bounds, nullptr);
    EXPECT_EQ(circle.bounds->xmin, -100);
    EXPECT_EQ(circle.bounds->ymax, 100);
    // Header 0x0827: code 32, 39 body bytes.
    const Bytes expected = Cat(B({0x27, 0x08, 0x01, 0x00}),
        Cat(Bits("01000 10011100 01100100 10011100 01100100"),
            Cat(B({0x01, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x10}),
                Bits("000101 01000 00000000 01100100 1"
                     " 10 0110 10011100 00000000 00000000 10011100"
                     " 10 0110 00000000 10011100 01100100 00000000"
                     " 10 0110 01100100 00000000 00000000 01100100"
                     " 10 0110 00000000 01100100 10011100 00000000"
                     " 000000"))));
    EXPECT_EQ(WriteOf(circle), expected);
}

TEST(DefineShape, LineAndRectangle)
{
    // A line of no length still gets an edge record, a vertical one with dy 0, and bounds that are
    // not empty.
    DefineShape3Tag dot;
    dot.MakeLine(0, 0, 0, 0, nullptr, std::make_unique<SwfLineStyle>(20, std::make_unique<SwfRgba>()));
    EXPECT_EQ(dot.bounds->xmin, -40);
    EXPECT_EQ(dot.bounds->ymax, 40);
    auto* edge = static_cast<StraightEdgeRecord*>(dot.shape->records[1].get());
    EXPECT_EQ(edge->lineKind, kLineVertical);
    EXPECT_EQ(edge->dy, 0);

    DefineShape3Tag line;
    line.MakeLine(0, 0, 301, 0, Solid(true, 0, 0, 0), nullptr);
    auto* start = static_cast<StyleChangeRecord*>(line.shape->records[0].get());
    // The line is centred on the given point: 301 / 2 is cut to 150, so it runs from -150 to 151.
    // Its fill is set on both sides of the edge.
    EXPECT_EQ(start->moveX, -150);
    EXPECT_EQ(start->flags, kStyleMoveTo | kStyleFill0 | kStyleFill1);
    edge = static_cast<StraightEdgeRecord*>(line.shape->records[1].get());
    EXPECT_EQ(edge->lineKind, kLineHorizontal);
    EXPECT_EQ(edge->dx, 301);
    // The flat direction gets 40 here too, although this line has no line style, so that margin
    // does not come from the line width.
    EXPECT_EQ(line.bounds->ymin, -40);
    EXPECT_EQ(line.bounds->xmax, 301);

    // Unlike a line, a rectangle is given by its corner and size. The edges go +40 in x, +40 in y,
    // then back by -40 in each (1011000), so the path closes where it began.
    DefineShapeTag rect;
    rect.SetId(3);
    rect.MakeRectangle(-20, -20, 40, 40, Solid(false, 0, 255, 0), nullptr);
    // Bounds -20..20 in 6 bits; move to (-20, -20) in 6 bits; edges of 7 bits.
    // Header 0x0099: code 2, 25 body bytes.
    const Bytes expected = Cat(B({0x99, 0x00, 0x03, 0x00}),
        Cat(Bits("00110 101100 010100 101100 010100"),
            Cat(B({0x01, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x10}),
                Bits("000101 00110 101100 101100 1"
                     " 11 0101 0 0 0101000"
                     " 11 0101 0 1 0101000"
                     " 11 0101 0 0 1011000"
                     " 11 0101 0 1 1011000"
                     " 000000"))));
    EXPECT_EQ(WriteOf(rect), expected);
}

TEST(DefineShape, HeaderFormAtTheLimit)
{
    // Grow a shape's fill array one style (4 bytes) at a time until its body
    // passes 62 bytes; the header switches to the long form exactly there.
    for (int styles = 1; styles < 20; ++styles) {
        DefineShapeTag t;
        t.bounds = std::make_unique<SwfRect>();
        t.shape = std::make_unique<SwfShapeWithStyle>();
        t.shape->fillStyles = std::make_unique<SwfFillStyleArray>();
        for (int i = 0; i < styles; ++i)
            t.shape->fillStyles->Add(Solid(false, 1, 1, 1));
        t.shape->Add(std::make_unique<EndShapeRecord>());
        const Bytes b = WriteOf(t);
        // The low six bits of the first byte hold the body length. 0x3F there means that a 32-bit
        // length follows, which makes the header 6 bytes instead of 2 and leaves 62 as the longest
        // body for the short form.
        const bool longForm = (b[0] & 0x3F) == 0x3F;
        const std::size_t body = b.size() - (longForm ? 6 : 2);
        EXPECT_EQ(longForm, body > 62) << body;
    }
}

TEST(DefineShape, RoundTripCopyAndShift)
{
    SwfOutStream s;
    DefineShape3Tag circle;
    circle.SetId(10);
    auto fill = std::make_unique<SwfFillStyle>(true);
    fill->type = 0x41;
    fill->bitmapId = 3;
    fill->matrix = std::make_unique<SwfMatrix>();
    fill->matrix->SetIdentity();
    circle.MakeCircle(
        0, 0, 500, std::move(fill), std::make_unique<SwfLineStyle>(40, std::make_unique<SwfRgba>(1, 2, 3, 128), true));
    circle.Write(s);
    DefineShapeTag rect;
    rect.SetId(11);
    auto grad = std::make_unique<SwfFillStyle>();
    grad->type = 0x10;
    grad->matrix = std::make_unique<SwfMatrix>();
    grad->gradient = std::make_unique<SwfGradient>();
    // The gradient record has no colour, so writing supplies one. Reading back then finds a real
    // colour and must still give the same bytes.
    grad->gradient->records.push_back(std::make_unique<SwfGradRecord>());
    rect.MakeRectangle(0, 0, 1000, 70000, std::move(grad), nullptr);
    rect.Write(s);
    DefineShape2Tag line;
    line.MakeLine(0, 0, 301, 0, nullptr, std::make_unique<SwfLineStyle>(20, std::make_unique<SwfRgb>()));
    line.Write(s);
    // A copy, taken before the stream is handed to the reader, to compare the second write
    // against.
    const Bytes written = s.Bytes();

    auto tags = ParseBack(s);
    // The parsed list may hold more than the three tags written, so only the first three are
    // written again and compared.
    ASSERT_GE(tags.size(), 3u);
    EXPECT_EQ(tags[0]->TagCode(), 32);
    EXPECT_EQ(tags[1]->TagCode(), 2);
    EXPECT_EQ(tags[2]->TagCode(), 22);
    SwfOutStream again;
    for (int i = 0; i < 3; ++i)
        tags[i]->Write(again);
    EXPECT_EQ(again.Bytes(), written);

    // The 70000-twip sides do not fit one edge record: each is drawn as two
    // sub-edges, and the outline still closes on a 1000 x 70000 rectangle.
    {
        auto* r = static_cast<DefineShapeTag*>(tags[1].get());
        ASSERT_NE(r->shape, nullptr);
        std::vector<std::pair<std::int32_t, std::int32_t>> edges;
        for (const auto& rec : r->shape->records)
            if (rec->Kind() == kShapeRecordStraightEdge) {
                const auto* e = static_cast<const StraightEdgeRecord*>(rec.get());
                edges.emplace_back(e->dx, e->dy);
            }
        EXPECT_EQ(edges,
            (std::vector<std::pair<std::int32_t, std::int32_t>>{
                {1000, 0}, {0, 35000}, {0, 35000}, {-1000, 0}, {0, -35000}, {0, -35000}}));
    }

    auto* back = static_cast<DefineShapeTag*>(tags[0].get());
    ASSERT_NE(back->shape, nullptr);
    // The colour bytes do not say whether alpha is among them. The reader has to take that from
    // the tag code, 32 here, and pass it down to the styles.
    EXPECT_TRUE(back->shape->alphaFlag);
    EXPECT_NE(dynamic_cast<SwfRgba*>(back->shape->lineStyles->styles[0]->colour.get()), nullptr);

    DefineShape3Tag copy;
    copy.CopyFrom(*back);
    // The first amount moves both the shape's own id, 10 to 15, and the bitmap id its fill refers
    // to, 3 to 8.
    EXPECT_TRUE(copy.ShiftIds(5, 0, 0));
    EXPECT_EQ(copy.GetId(), 15);
    EXPECT_EQ(copy.shape->fillStyles->styles[0]->bitmapId, 8);
    EXPECT_EQ(back->shape->fillStyles->styles[0]->bitmapId, 3); // the copy is deep
    EXPECT_FALSE(copy.ShiftIds(65535, 0, 0)); // never written wrapped
}

// Edges longer than one record can hold are cut into sub-edges that fit, end
// where the whole edge ends and keep the curve's path.
TEST(ShapeRecords, OversizedEdgesAreSplit)
{
    // For a straight edge cx and cy are the whole delta. For a curve they lead to the control
    // point, and ax and ay lead from there to the end point. The last field is the number of edges
    // expected back.
    struct Case {
        std::int32_t cx, cy, ax, ay;
        bool curved;
        std::size_t edges;
    };
    // The size field goes up to 15, so a delta has at most 17 signed bits, or 65535 either way.
    // 200000 is a little over three times that and takes 4 edges. The extreme case takes 32770,
    // one more than plain division by 65535 would need. Its dy is spelled as a subtraction because
    // 2147483648 does not fit an int.
    const Case cases[] = {
        {65535, -65535, 0, 0, false, 1}, // the largest delta that fits
        {65536, 3, 0, 0, false, 2},
        {-200000, 7, 0, 0, false, 4},
        {2147483647, -2147483647 - 1, 0, 0, false, 32770},
        {65535, 0, 0, -65535, true, 1},
        {100000, 0, 0, 100000, true, 2},
        {-300001, 5, 17, 299999, true, 5},
    };
    for (const Case& c : cases) {
        SwfShape shape;
        if (c.curved)
            shape.Add(std::make_unique<CurvedEdgeRecord>(c.cx, c.cy, c.ax, c.ay));
        else
            shape.Add(std::make_unique<StraightEdgeRecord>(c.cx, c.cy, kLineGeneral));
        shape.Add(std::make_unique<EndShapeRecord>());
        SwfOutStream s;
        shape.Write(s);
        SwfReader r;
        r.LoadStream(s);
        SwfShape back;
        back.Read(r);
        // One more than the edges, for the end record. A wrong count must stop the test here
        // because the loop below indexes by the expected number.
        ASSERT_EQ(back.records.size(), c.edges + 1) << c.cx;
        // Kept in 64 bits so that neither the sums nor the absolute values can overflow, even if
        // an extreme edge came back whole.
        std::int64_t x = 0, y = 0;
        std::int64_t worst = 0;
        for (std::size_t i = 0; i < c.edges; ++i) {
            const auto* rec = back.records[i].get();
            ASSERT_EQ(rec->Kind(), c.curved ? kShapeRecordCurvedEdge : kShapeRecordStraightEdge);
            if (c.curved) {
                const auto* e = static_cast<const CurvedEdgeRecord*>(rec);
                for (std::int64_t v : {e->controlDx, e->controlDy, e->anchorDx, e->anchorDy})
                    worst = std::max(worst, std::abs(v));
                // Every joint lies on the whole curve, within rounding.
                x += e->controlDx + e->anchorDx;
                y += e->controlDy + e->anchorDy;
                // The cuts are equal steps of the curve's parameter. The start is (0, 0), so its
                // term drops out of the formula. For 100000, 0, 0, 100000 in two parts, the joint
                // at t = 0.5 is x = 50000 + 25000 = 75000 and y = 25000.
                const double t = static_cast<double>(i + 1) / static_cast<double>(c.edges);
                const double ex = 2 * t * (1 - t) * c.cx + t * t * (c.cx + c.ax);
                const double ey = 2 * t * (1 - t) * c.cy + t * t * (c.cy + c.ay);
                EXPECT_NEAR(static_cast<double>(x), ex, 1.0);
                EXPECT_NEAR(static_cast<double>(y), ey, 1.0);
            } else {
                const auto* e = static_cast<const StraightEdgeRecord*>(rec);
                worst = std::max({worst, std::abs(std::int64_t{e->dx}), std::abs(std::int64_t{e->dy})});
                x += e->dx;
                y += e->dy;
            }
        }
        EXPECT_LE(worst, 65535);
        // Joints may be off by rounding, but the end must be exact, or outlines made of split
        // edges would no longer close.
        EXPECT_EQ(x, std::int64_t{c.cx} + c.ax);
        EXPECT_EQ(y, std::int64_t{c.cy} + c.ay);
    }
}

namespace {

// Index widths asked for beyond what the styles need are kept on every
// write; narrower ones give way. One fill and one line style need 1 bit.
TEST(SwfShapes, AskedIndexWidthsWiderThanNeededAreKept)
{
    // Asking for 0 means the setters are not called, so the width comes from the styles. 15 is the
    // most that four bits can hold.
    const struct {
        std::uint8_t asked;
        std::uint8_t written;
    } cases[] = {{0, 1}, {15, 15}, {4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.asked));
        SwfShapeWithStyle shape;
        auto fill = std::make_unique<SwfFillStyle>(false);
        fill->colour = std::make_unique<SwfRgb>(255, 255, 255);
        shape.fillStyles = std::make_unique<SwfFillStyleArray>(false);
        shape.fillStyles->Add(std::move(fill));
        shape.lineStyles = std::make_unique<SwfLineStyleArray>(false);
        shape.lineStyles->Add(std::make_unique<SwfLineStyle>(40, std::make_unique<SwfRgb>(255, 255, 255), false));
        if (c.asked) {
            shape.SetFillBits(c.asked);
            shape.SetLineBits(c.asked);
        }
        shape.Add(std::make_unique<EndShapeRecord>());
        // The second pass shows that writing does not use up or alter the width that was asked
        // for.
        for (int pass = 0; pass < 2; ++pass) {
            const Bytes bytes = Flushed(shape);
            // Fill array (count, type, RGB: 5 bytes), line array (count,
            // width, RGB: 6 bytes), then the two 4-bit widths.
            ASSERT_GT(bytes.size(), 11u);
            // Fill width in the high half, line width in the low half: 0x11, 0xFF and 0x44 for the
            // three cases.
            EXPECT_EQ(bytes[11], (c.written << 4) | c.written) << pass;
        }
    }
}

} // namespace
