/*
 * Checks the bit-packed records that movies are built from (rectangles, matrices, colour
 * transforms) and the movie header against bytes worked out by hand. Each test sets a record's
 * fields or calls its setters, then compares the written bytes, the fields themselves, or what a
 * reader gets back from the same stream. Signed fields share one width, stored ahead of them, so a
 * single large value widens its neighbours too.
 */
#include <gtest/gtest.h>

#include "swf/swf_header.h"
#include "swf/swf_reader.h"
#include "swf/swf_values.h"
#include "test_util.h"

TEST(SwfRect, PackedLayout)
{
    // Even zeros take one bit each: 00001 for the width and four 0 bits make 9 bits, padded to two
    // bytes.
    EXPECT_EQ(WriteOf(SwfRect(0, 0, 0, 0)), B({0x08, 0x00}));

    SwfRect r;
    // The last argument has the sizes scaled by 20, so 550 becomes 11000 and 400 becomes 8000.
    r.Set(0, 0, 550, 400, true);
    EXPECT_EQ(r.xmax, 11000);
    EXPECT_EQ(r.ymax, 8000);
    // n = 15, then 0, 11000, 0, 8000 in 15 bits each: 65 bits, 9 bytes.
    EXPECT_EQ(WriteOf(r), B({0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00}));
}

TEST(SwfMatrix, PackedLayout)
{
    SwfMatrix m;
    m.SetIdentity();
    m.translateX = 100;
    m.translateY = -20;
    // 1, n=18, 65536, 65536, 0, n=8, 100, -20: exactly 64 bits.
    EXPECT_EQ(WriteOf(m), B({0xC9, 0x00, 0x00, 0x40, 0x00, 0x08, 0x64, 0xEC}));

    SwfOutStream s;
    // Those bits are the has-scale flag, the has-rotate flag and a 5-bit translate width of 0.
    SwfMatrix().Write(s);
    EXPECT_EQ(s.byteCount, 0u); // 7 zero bits wait for the tag to align
    EXPECT_EQ(s.PendingBitCount(), 7u);

    SwfReader r;
    SwfOutStream t;
    m.Write(t);
    r.LoadStream(t);
    SwfMatrix back;
    back.Read(r);
    EXPECT_TRUE(back.hasScale);
    EXPECT_EQ(back.scaleX, 65536);
    EXPECT_EQ(back.translateY, -20);
}

TEST(SwfMatrix, AValuePastItsFieldIsHeldAndMarksTheStream)
{
    // The 5-bit count names at most 31 bits: magnitudes up to 2^30 - 1.
    struct Case {
        // The last three columns give what a reader gets back and the scale width. An oversized
        // value is held at the limit with its sign kept, so INT32_MIN comes back as -(2^30 - 1),
        // while 65536 needs 17 bits plus a sign, hence 18.
        std::int32_t scaleX, translateX;
        bool tooLarge;
        std::int32_t readScaleX, readTranslateX;
        int scaleBits;
    };
    const Case cases[] = {
        {(1 << 30) - 1, -((1 << 30) - 1), false, (1 << 30) - 1, -((1 << 30) - 1), 31},
        {1 << 30, 5, true, (1 << 30) - 1, 5, 31},
        {INT32_MIN, 0, true, -((1 << 30) - 1), 0, 31},
        {65536, INT32_MAX, true, 65536, (1 << 30) - 1, 18},
    };
    for (const Case& c : cases) {
        SwfMatrix m;
        m.hasScale = true;
        m.scaleX = c.scaleX;
        // The small values beside the large ones show that holding one field leaves the others in
        // step.
        m.scaleY = -3;
        m.translateX = c.translateX;
        m.translateY = 7;
        SwfOutStream s;
        m.Write(s);
        EXPECT_EQ(s.ValueTooLarge(), c.tooLarge) << c.scaleX;
        // Asked after the write, this also shows that the limit applies to the bits written and
        // not to the matrix's own fields.
        EXPECT_EQ(m.Fits(), !c.tooLarge) << c.scaleX;
        const Bytes bytes = s.Bytes();
        // The scale's count field follows the has-scale bit.
        EXPECT_EQ(bytes[0] >> 2 & 0x1F, c.scaleBits) << c.scaleX;
        SwfReader r;
        SwfOutStream t;
        t.WriteBytes(bytes);
        r.LoadStream(t);
        SwfMatrix back;
        back.Read(r);
        EXPECT_EQ(back.scaleX, c.readScaleX) << c.scaleX;
        EXPECT_EQ(back.scaleY, -3) << c.scaleX;
        EXPECT_EQ(back.translateX, c.readTranslateX) << c.scaleX;
        EXPECT_EQ(back.translateY, 7) << c.scaleX;
    }
    // A stream appended to another hands its mark on.
    SwfMatrix huge;
    huge.translateX = INT32_MIN;
    SwfOutStream inner, outer;
    huge.Write(inner);
    // Nothing else is written to the outer stream, so its mark can come only from the append.
    outer.Append(inner);
    EXPECT_TRUE(outer.ValueTooLarge());
}

TEST(SwfCxform, SetterTable)
{
    SwfCxformWithAlpha c;
    EXPECT_TRUE(c.hasMult);
    // A fresh transform multiplies alpha by 0, so alpha has to be set before anything shows.
    EXPECT_EQ(c.alphaMult, 0);

    struct Case {
        double alpha;
        std::int32_t mult;
    };
    // Alpha is clamped to 0..1 and scaled to 256 with rounding: 0.3 x 256 = 76.8 gives 77.
    for (const Case& k : {Case{1.5, 256}, Case{-1, 0}, Case{0.5, 128}, Case{0.3, 77}, Case{1.0, 256}}) {
        c.SetAlpha(k.alpha);
        EXPECT_EQ(c.alphaMult, k.mult) << k.alpha;
    }

    // Channel scaling: 127 -> 127, 128 -> 129, 255 -> 256.
    SwfCxformWithAlpha t;
    // Red is the low byte: 0x7F is red, 0x80 green and 0xFF blue.
    t.SetTint(0x00FF807F);
    EXPECT_EQ(t.redMult, 127);
    EXPECT_EQ(t.greenMult, 129);
    EXPECT_EQ(t.blueMult, 256);
    EXPECT_FALSE(t.hasAdd);
    EXPECT_EQ(t.alphaMult, 256);

    SwfCxform red;
    red.SetAddColour(0xFF);
    EXPECT_EQ(red.redAdd, 256);
    EXPECT_EQ(red.greenAdd, 0);
    // With the multipliers at 0 the added colour replaces the source colour instead of tinting it.
    EXPECT_EQ(red.redMult, 0);
    EXPECT_TRUE(red.hasAdd && red.hasMult);

    SwfCxform b;
    b.SetBrightness(0.5);
    EXPECT_EQ(b.redMult, 128);
    EXPECT_FALSE(b.hasAdd);
}

TEST(SwfCxform, PackedLayout)
{
    SwfCxformWithAlpha c;
    c.SetAlpha(0.5);
    // 1 1 1010, then 256 256 256 128 and four zero add terms, 10 bits each.
    EXPECT_EQ(WriteOf(c), B({0xE9, 0x00, 0x40, 0x10, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));

    SwfCxform m;
    m.hasMult = true;
    m.SetMultipliers(256, 128, 0);
    // 0 1 1010, 0100000000, 0010000000, 0000000000 -> 36 bits.
    EXPECT_EQ(WriteOf(m), B({0x69, 0x00, 0x20, 0x00, 0x00}));
}

TEST(SwfCxform, ReadWithoutMultipliersWritesThemBack)
{
    SwfOutStream s;
    s.WriteBits(0b10, 2); // add terms only
    s.WriteBits(2, 4);
    for (int i = 0; i < 4; ++i)
        s.WriteBits(1, 2);
    SwfReader r;
    r.LoadStream(s);
    SwfCxformWithAlpha c;
    c.Read(r);
    // The flag read was 0, yet the multipliers end up present at 256, the neutral factor, so
    // colours are unchanged.
    EXPECT_TRUE(c.hasMult);
    EXPECT_EQ(c.redMult, 256);
    EXPECT_EQ(c.alphaMult, 256);
    EXPECT_EQ(c.alphaAdd, 1);
}

TEST(SwfHeader, TwentyOneBytes)
{
    SwfHeader h;
    h.Set(0, 0, 11000, 8000, 12.0f, 6);
    h.SetFileLength(1234);
    h.SetFrameCount(10);
    const Bytes golden = B({'F', 'W', 'S', 0x06, 0xD2, 0x04, 0x00, 0x00, 0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0,
        0x00, 0x00, 0x0C, 0x0A, 0x00});
    EXPECT_EQ(WriteOf(h), golden);

    SwfOutStream s;
    h.Write(s);
    SwfReader r;
    r.LoadStream(s);
    SwfHeader back;
    EXPECT_EQ(back.Read(r, true), 21u);
    EXPECT_EQ(back.frameCount, 10);
    EXPECT_EQ(back.FrameWidth(), 11000);
    EXPECT_EQ(back.version, 6);
}

TEST(SwfHeader, FrameRates)
{
    struct Case {
        float rate;
        int lo, hi;
        float back;
    };
    // The rate is 8.8 fixed point, low byte first: 29.97 x 256 is about 7672, or 0x1DF8, which
    // reads back as 29.96875.
    for (const Case& c : {Case{29.97f, 0xF8, 0x1D, 29.96875f}, Case{24.5f, 0x80, 0x18, 24.5f}, Case{0, 0, 0, 0}}) {
        SwfHeader h;
        h.SetFrameRate(c.rate);
        SwfOutStream s;
        h.Write(s);
        const Bytes& b = s.Bytes();
        // The rate sits just before the two-byte frame count that ends the header.
        EXPECT_EQ(b[b.size() - 4], c.lo);
        EXPECT_EQ(b[b.size() - 3], c.hi);
        SwfReader r;
        r.LoadStream(s);
        SwfHeader back;
        back.Read(r, true);
        EXPECT_EQ(back.frameRate, c.back);
    }
}

TEST(SwfHeader, WrongSignatureReadsNothing)
{
    SwfOutStream s;
    // CWS marks a compressed movie, whose header fields past the first eight bytes can't be read
    // until it is inflated.
    s.WriteString("CWS");
    s.WriteU8(6);
    SwfReader r;
    r.LoadStream(s);
    SwfHeader h;
    EXPECT_EQ(h.Read(r, true), 0u);
}
