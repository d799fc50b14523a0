// FLA archive, class tags and value records, checked against bytes written
// out by hand.
#include "fla/fla_archive.h"
#include "fla/fla_class_tags.h"
#include "fla/fla_value_records.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>

using test::Bytes;

namespace {

// Passing true pads a half-filled last byte with zero bits, so the bytes expected below include
// that padding.
Bytes Flushed(FlaArchive& archive) { return archive.TakeBuffer(true); }

// Each case runs on an archive of its own, so no bits or bytes carry over from one row to the
// next.
TEST(FlaArchiveTest, WritersGiveTheseBytes)
{
    struct Case {
        const char* what;
        std::function<void(FlaArchive&)> write;
        const char* bytes;
    };
    // Most numbers go out low byte first: 0x1234 gives 34 12. WriteU32Msb turns that round, and
    // WriteU64 writes its second argument before its first, each high byte first, so (1, 2) gives
    // 00 00 00 02 00 00 00 01. WriteString puts a 16-bit length before the text, a Pascal string a
    // single length byte.
    const Case cases[] = {
        {"bits then byte",
            [](FlaArchive& a) {
                // Bits fill a byte from the top: 5 in three bits is 101. The next WriteU8 starts
                // on a byte boundary, so the rest is filled with zeros and 1010 0000, or A0, goes
                // out before FF.
                a.WriteBits(5, 3);
                a.WriteU8(0xFF);
            },
            "A0 FF"},
        {"u16", [](FlaArchive& a) { a.WriteU16(0x1234); }, "34 12"},
        {"s16", [](FlaArchive& a) { a.WriteS16(-2); }, "FE FF"},
        {"u32", [](FlaArchive& a) { a.WriteU32(258); }, "02 01 00 00"},
        {"u64", [](FlaArchive& a) { a.WriteU64(1, 2); }, "00 00 00 02 00 00 00 01"},
        {"u32 msb", [](FlaArchive& a) { a.WriteU32Msb(258); }, "00 00 01 02"},
        {"put forms",
            [](FlaArchive& a) {
                a.PutU8(1);
                a.PutU16(2);
                a.PutU32(3);
            },
            "01 02 00 03 00 00 00"},
        {"string", [](FlaArchive& a) { a.WriteString(L"CPicPage"); }, "08 00 43 50 69 63 50 61 67 65"},
        // One byte per character whatever the character: the length always
        // counts the bytes that follow.
        {"narrow string", [](FlaArchive& a) { a.WriteString(L"\u00e9\u4e2d"); }, "02 00 8E 3F"},
        {"pascal", [](FlaArchive& a) { a.WritePascalString(PascalFromWide(L"ab")); }, "02 61 62"},
        {"raw before pending bits",
            [](FlaArchive& a) {
                // WriteRaw does not flush. The single 1 bit stays pending while 11 22 goes
                // straight to the buffer, and only WriteU8 pushes it out, as 80. A caller mixing
                // bits and raw bytes must flush first if the order matters.
                a.WriteBits(1, 1);
                a.WriteRaw("\x11\x22", 2);
                a.WriteU8(0x33);
            },
            "11 22 80 33"},
        {"append keeps bit position",
            [](FlaArchive& a) {
                // Append joins at the bit, not at the next byte, and brings along the other
                // archive's pending bits: 1, then 1111 0000, then 11 make 1111 1000 011, padded to
                // F8 60.
                FlaArchive other;
                other.WriteU8(0xF0);
                other.WriteBits(3, 2);
                a.WriteBits(1, 1);
                a.Append(other);
            },
            "F8 60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlaArchive archive;
        c.write(archive);
        EXPECT_EQ(Flushed(archive), test::Hex(c.bytes));
    }
}

TEST(FlaArchiveTest, PendingBitsCountInSizeUntilFlushed)
{
    FlaArchive archive;
    archive.WriteBits(5, 3);
    // A byte that is only begun already counts as one in Size.
    EXPECT_EQ(archive.Size(), 1u);
    // Five more 1 bits complete the byte 1011 1111, or BF. It still sits in the pending byte, so
    // the size stays 1 and an unflushed buffer is empty.
    for (int i = 0; i < 5; ++i)
        archive.WriteBits(1, 1);
    EXPECT_EQ(archive.Size(), 1u);
    EXPECT_TRUE(archive.TakeBuffer(false).empty());
    archive.WriteBits(0, 1); // the ninth bit pushes the full byte out
    EXPECT_EQ(archive.Size(), 2u);
    // The starting value 0xAA shows that TakeBuffer really stores the pending byte. That byte
    // holds just the ninth bit, a 0.
    std::uint8_t pending = 0xAA;
    EXPECT_EQ(archive.TakeBuffer(false, &pending), test::Hex("BF"));
    EXPECT_EQ(pending, 0);
    FlaArchive three;
    // With the flush the three bits 111 come out in the buffer as E0, and no pending bits are
    // reported.
    three.WriteBits(7, 3);
    EXPECT_EQ(three.TakeBuffer(true, &pending), test::Hex("E0"));
    EXPECT_EQ(pending, 0);
}

class FlaClassTagTest : public ::testing::Test {
protected:
    // The tag counters are shared by the whole program, so without this a class named in one test
    // would come out as a back reference in the next.
    void SetUp() override { ResetFlaCounters(); }
};

TEST_F(FlaClassTagTest, FirstObjectNamesItsClassLaterOnesReferBack)
{
    FlaArchive archive;
    // The first sprite takes 18 bytes: FF FF, 01 00, a 16-bit name length, the ten letters of the
    // name and 01 00. Later ones need only the reference word and 01 00. Its index is the second
    // argument plus a base of the class, here 7 for sprites and 5 for frames: 3 + 7 gives 0A 80, 0
    // + 5 gives 05 80.
    EXPECT_EQ(FlaSpriteTag().Write(archive, 3), 18u);
    EXPECT_EQ(FlaSpriteTag().Write(archive, 3), 4u);
    EXPECT_EQ(FlaFrameTag().Write(archive, 0), 17u);
    EXPECT_EQ(FlaFrameTag().Write(archive, 0), 4u);
    EXPECT_EQ(Flushed(archive),
        test::Cat({test::Hex("FF FF 01 00 0A 00"), test::Ascii("CPicSprite"),
            test::Hex("01 00 0A 80 01 00 FF FF 01 00 09 00"), test::Ascii("CPicFrame"),
            test::Hex("01 00 05 80 01 00")}));
    // The page tag has an extra 01 in front, hence 17 bytes for an eight-letter name. The colour
    // class writes just length and name, 2 + 9 bytes, with no tag around them.
    FlaArchive page;
    EXPECT_EQ(FlaPageTag().Write(page), 17u);
    EXPECT_EQ(
        Flushed(page), test::Cat({test::Hex("01 FF FF 01 00 08 00"), test::Ascii("CPicPage"), test::Hex("01 00")}));
    FlaArchive color;
    EXPECT_EQ(WriteColorDefClassName(color), 11u);
    EXPECT_EQ(Flushed(color), test::Cat({test::Hex("09 00"), test::Ascii("CColorDef")}));
}

// A back reference is the word 0x8000 + index: past index 255 its high
// byte carries the rest.
TEST_F(FlaClassTagTest, BackReferencesPastOneByte)
{
    FlaArchive archive;
    // 300 + 7 is 307, or 0x133, so the word is 0x8133, stored as 33 81. For the frame 251 + 5 is
    // 256, the first index past one byte, stored as 00 81.
    FlaTextTag().Write(archive, 300);
    FlaTextTag().Write(archive, 300);
    FlaFrameTag().Write(archive, 251);
    FlaFrameTag().Write(archive, 251);
    EXPECT_EQ(Flushed(archive),
        test::Cat(
            {test::Hex("FF FF 01 00 08 00"), test::Ascii("CPicText"), test::Hex("01 00 33 81 01 00 FF FF 01 00 09 00"),
                test::Ascii("CPicFrame"), test::Hex("01 00 00 81 01 00")}));
}

TEST_F(FlaClassTagTest, ButtonsCountForTheWholeExportOtherClassesPerStream)
{
    FlaArchive first;
    FlaButtonTag().Write(first, 0);
    FlaSpriteTag().Write(first, 0);
    FlaTextTag().Write(first, 0);
    // These two calls stand between two streams of one export. After them sprite and text name
    // their classes again, 18 and 16 bytes, while the button still refers back in 4.
    ResetStreamClassCounters();
    ResetLayerBookkeeping();
    FlaArchive second;
    EXPECT_EQ(FlaButtonTag().Write(second, 2), 4u);
    EXPECT_EQ(FlaSpriteTag().Write(second, 2), 18u);
    EXPECT_EQ(FlaTextTag().Write(second, 2), 16u);
    // Only the full reset makes the button name its class again.
    ResetFlaCounters();
    EXPECT_EQ(FlaButtonTag().Write(second, 2), 18u);
}

TEST(FlaValueRecordTest, RecordsGiveTheseBytes)
{
    struct Case {
        const char* what;
        std::function<std::uint32_t(FlaArchive&)> write;
        const char* bytes;
    };
    // In the matrix 1.0 is 65536, stored 00 00 01 00; in a colour transform it is 256, stored 00
    // 01.
    const Case cases[] = {
        {"colour",
            [](FlaArchive& a) {
                // Red is the lowest byte of the packed value, so the low-byte-first word comes out
                // in the order red, green, blue, alpha.
                a.WriteU32(PackRgba(255, 0, 0, 255));
                return 4u;
            },
            "FF 00 00 FF"},
        {"identity matrix", [](FlaArchive& a) { return FlaMatrix().Serialise(a); },
            "00 00 01 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00"},
        {"matrix rows",
            [](FlaArchive& a) {
                // Six different values make the order visible: scale_x, the two skews, scale_y,
                // then the translation.
                FlaMatrix m;
                m.scale_x = 1;
                m.scale_y = 2;
                m.rotate_skew0 = 3;
                m.rotate_skew1 = 4;
                m.translate_x = 5;
                m.translate_y = -1;
                return m.Serialise(a);
            },
            "01 00 00 00 03 00 00 00 04 00 00 00 02 00 00 00 05 00 00 00 FF FF FF FF"},
        {"identity colour transform", [](FlaArchive& a) { return FlaColorTransform().Serialise(a); },
            "00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00"},
        {"tint of red",
            [](FlaArchive& a) {
                FlaColorTransform c;
                // The tint has red in its low byte. Each channel is a multiplier and an add term,
                // alpha first: alpha stays at 256 and 0, red becomes 0 and 256, green and blue
                // become 0 and 0.
                c.SetTint(0x0000FF);
                return c.Serialise(a);
            },
            "00 01 00 00 00 00 00 01 00 00 00 00 00 00 00 00"},
        {"empty gradient", [](FlaArchive& a) { return FlaGradient().Serialise(a); }, "00"},
        {"gradient",
            [](FlaArchive& a) {
                FlaGradient g;
                auto* e = new FlaGradientEntry;
                // An entry is written as position, red, green, blue, alpha. Set leaves the alpha
                // at FF, so this one gives 07 11 22 33 FF after the count byte 02.
                e->Set(0x332211, 7);
                g.Add(e);
                e = new FlaGradientEntry;
                e->Set(0xFFFFFF, 255);
                // SetColor replaces the colour and alpha but keeps the position 255: FF 01 02 03
                // 04.
                e->SetColor(1, 2, 3, 4);
                g.Add(e);
                return g.Serialise(a);
            },
            "02 07 11 22 33 FF FF 01 02 03 04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlaArchive archive;
        const std::uint32_t n = c.write(archive);
        const Bytes expected = test::Hex(c.bytes);
        EXPECT_EQ(n, expected.size());
        EXPECT_EQ(Flushed(archive), expected);
    }
}

TEST(FlaValueRecordTest, AlphaTintAndPascalConversions)
{
    const std::pair<double, int> alphas[] = {{0.5, 128}, {1.0, 256}, {0.0, 0}};
    for (auto [alpha, multiplier] : alphas) {
        FlaColorTransform c;
        c.red_add = 9;
        c.SetAlpha(alpha);
        EXPECT_EQ(c.alpha_multiplier, multiplier);
        EXPECT_EQ(c.red_multiplier, 256);
        EXPECT_EQ(c.red_add, 9); // add terms are left alone
    }
    // Components from 128 up gain one, so that 255 reaches the full 256; 127 and below stay as
    // they are.
    const std::pair<std::uint32_t, int> tints[] = {{255, 256}, {254, 255}, {128, 129}, {127, 127}, {1, 1}, {0, 0}};
    for (auto [component, add] : tints) {
        FlaColorTransform c;
        // The shift by 8 puts the component into green alone; red must stay 0.
        c.SetTint(component << 8);
        EXPECT_EQ(c.green_add, add) << component;
        EXPECT_EQ(c.red_add, 0);
    }
    // A Pascal string keeps the low byte of a character, so 0x141 becomes 41, unlike WriteString,
    // which gave 3F for a character it could not map.
    const FlaPascal p = PascalFromWide(std::wstring(L"A") + wchar_t(0x141));
    EXPECT_EQ(Bytes(p.begin(), p.begin() + 3), test::Hex("02 41 41"));
    // The byte FF must come back as 0xFF and not sign-extended.
    EXPECT_EQ(WideFromPascal(PascalFromWide(L"x\u00ff")), L"x\u00ff");
    // The length byte can hold no more than 255, so longer text is cut there.
    EXPECT_EQ(PascalFromWide(std::wstring(300, L'z'))[0], 255);
}

} // namespace
