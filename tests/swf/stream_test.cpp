/*
 * Pins the byte and bit behaviour that tag reading and writing build on, first for the output
 * stream and then for the reader. The writer cases compare finished bytes, and also byteCount and
 * PendingBitCount where the state between calls matters. The reader cases fill a SwfOutStream,
 * hand it to LoadStream and follow Position from read to read, so a fault in the writer can
 * surface there too.
 */
#include <gtest/gtest.h>

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"
#include "test_util.h"

TEST(SwfOutStream, BitsPackMostSignificantFirst)
{
    SwfOutStream s;
    // 101 and then 1 make 1011, and the flush pads with zeros on the right to 0xB0.
    s.WriteBits(5, 3);
    s.WriteBits(1, 1);
    s.FlushBits();
    EXPECT_EQ(s.Bytes(), B({0xB0}));

    SwfOutStream t;
    t.WriteBits(0x1F, 5);
    t.WriteU8(0x41);
    EXPECT_EQ(t.Bytes(), B({0xF8, 0x41}));
    EXPECT_EQ(t.byteCount, 2u);
}

TEST(SwfOutStream, FullByteStaysPendingUntilNextBit)
{
    SwfOutStream s;
    // Eight bits fill the byte, yet byteCount stays 0 until a ninth arrives, so code that needs
    // the finished length has to flush first.
    for (int i = 0; i < 8; ++i)
        s.WriteBits(1, 1);
    EXPECT_EQ(s.byteCount, 0u);
    s.WriteBits(0, 1);
    EXPECT_EQ(s.byteCount, 1u);
    s.FlushBits();
    EXPECT_EQ(s.Bytes(), B({0xFF, 0x00}));
    s.FlushBits(); // aligned: nothing more
    EXPECT_EQ(s.byteCount, 2u);
}

TEST(SwfOutStream, IntegersAreLittleEndian)
{
    SwfOutStream s;
    s.WriteU16(0x1234);
    s.WriteU32(258);
    s.WriteS16(-5);
    EXPECT_EQ(s.Bytes(), B({0x34, 0x12, 0x02, 0x01, 0x00, 0x00, 0xFB, 0xFF}));
}

TEST(SwfOutStream, AppendAlignsAndAppendBitsDoesNot)
{
    auto source = [] {
        auto s = std::make_unique<SwfOutStream>();
        s->WriteU8(0xAB);
        s->WriteBits(0b101, 3);
        return s;
    };
    SwfOutStream a;
    a.Append(*source());
    EXPECT_EQ(a.Bytes(), B({0xAB, 0xA0}));

    SwfOutStream b;
    b.AppendBits(*source());
    EXPECT_EQ(b.byteCount, 1u);
    EXPECT_EQ(b.PendingBitCount(), 3u);
    b.WriteBits(0b11111, 5); // the rest of the pending byte
    EXPECT_EQ(b.Bytes(), B({0xAB, 0xBF}));
}

TEST(SwfOutStream, WideStringsAreOneBytePerCharacterWithoutTerminator)
{
    SwfOutStream s;
    s.WriteWideString(L"abc");
    s.WriteWideString(L"");
    s.WriteWideString(L"\u00e9");
    EXPECT_EQ(s.Bytes(), B({0x61, 0x62, 0x63, 0xE9}));
}

TEST(SwfOutStream, BitsNeeded)
{
    struct Case {
        std::uint32_t v;
        bool s;
        std::uint32_t bits;
    };
    // A signed width is the bits of the value plus one for the sign: 20 takes 5 + 1, and 0 still
    // takes 1.
    for (const Case& c : {Case{0, true, 1}, Case{1, false, 1}, Case{1, true, 2}, Case{20, true, 6}, Case{255, true, 9},
             Case{256, true, 10}, Case{0x7FFF, true, 16}})
        EXPECT_EQ(SwfBitsNeeded(c.v, c.s), c.bits) << c.v;
}

TEST(SwfReader, Primitives)
{
    SwfOutStream s;
    s.WriteU8(0xF8);
    SwfReader r;
    r.LoadStream(s);
    EXPECT_EQ(r.ReadBits(0, true), 0);
    EXPECT_EQ(r.Position(), 0u);
    EXPECT_EQ(r.ReadBits(5, true), -1);
    SwfReader u;
    u.LoadStream(s);
    EXPECT_EQ(u.ReadBits(5, false), 31);

    SwfOutStream t;
    for (int v : {0xFF, 0x42, int{'a'}, int{'b'}, int{'c'}, 0, int{'a'}, int{'b'}, int{'c'}, 0, 0x07})
        t.WriteU8(static_cast<std::uint8_t>(v));
    SwfReader q;
    q.LoadStream(t);
    q.ReadBits(3, false);
    EXPECT_EQ(q.ReadU8(), 0x42); // the rest of the partly read byte is skipped
    std::wstring text;
    q.ReadString(text, 0);
    EXPECT_EQ(text, L"abc");
    EXPECT_EQ(q.Position(), 6u);
    // A length of 0 above reads up to the terminator; 4 here spans abc and its zero byte, moving
    // from 6 to 10.
    q.ReadString(text, 4);
    EXPECT_EQ(text, L"abc");
    EXPECT_EQ(q.ReadU16(), 0); // one byte left: nothing read
    EXPECT_EQ(q.Position(), 10u);
    EXPECT_EQ(q.ReadU8(), 0x07);
    EXPECT_EQ(q.ReadU32(), 0u);
}
