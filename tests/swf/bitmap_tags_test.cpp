/*
 * Checks how the bitmap tags choose their header form, how they find the end of JPEG data when no
 * tag length is known, and that a written series of them reads back to the same bytes. ParseBack
 * runs a whole stream through the reader and takes over the tags it made. Damaged input closes the
 * series.
 */
#include <gtest/gtest.h>

#include "swf/bitmap_tags.h"
#include "swf/swf_reader.h"
#include "test_util.h"

namespace {

Bytes Filled(std::size_t n, std::uint8_t v) { return Bytes(n, v); }

std::vector<std::unique_ptr<SwfTag>> ParseBack(SwfOutStream& s)
{
    SwfReader r;
    r.LoadStream(s);
    r.ParseTags(nullptr, 0);
    return r.TakeTags();
}

} // namespace

TEST(BitmapTags, JpegHeaderForms)
{
    // The filled buffer is a temporary that is gone after this statement, so the tag must own a
    // copy by the time it is written. The body is 2 + 40 = 42 bytes, and 0x056A is code 21 with
    // the length 42.
    DefineBitsJPEG2Tag small(1, Filled(40, 0xAB).data(), 40);
    Bytes out = WriteOf(small);
    ASSERT_EQ(out.size(), 44u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), B({0x6A, 0x05, 0x01, 0x00}));

    // 61 data bytes and the id make 63, the first length the short form cannot hold: its six
    // length bits, all set, announce a 32-bit length instead.
    DefineBitsJPEG2Tag big(1, Filled(61, 0xAB).data(), 61);
    out = WriteOf(big);
    ASSERT_EQ(out.size(), 6u + 63u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), B({0x7F, 0x05, 0x3F, 0x00, 0x00, 0x00, 0x01, 0x00}));

    // Lossless always takes the long form; only format 3 has a table size.
    DefineBitsLosslessTag mapped(3);
    mapped.SetId(2);
    mapped.SetData(Filled(10, 0x11).data(), 10);
    mapped.SetColorTableSize(7);
    mapped.SetWidth(4);
    mapped.SetHeight(5);
    out = WriteOf(mapped);
    // 18 is id 2, format 1, width 2, height 2, table size 1 and data 10. Format 5 below lacks the
    // table size, hence 17, and its data starts at 6 + 7 = 13.
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 14),
        B({0x3F, 0x05, 18, 0, 0, 0, 0x02, 0x00, 0x03, 0x04, 0x00, 0x05, 0x00, 0x07}));
    DefineBitsLossless2Tag direct(5);
    direct.SetData(Filled(10, 0x11).data(), 10);
    out = WriteOf(direct);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 6), B({0x3F, 0x09, 17, 0, 0, 0}));
    EXPECT_EQ(out[13], 0x11);
}

TEST(BitmapTags, MarkerScanWithoutALength)
{
    // FF FF D9: the second FF is the first one's partner, so D9 stands alone.
    const Bytes body = B({0x05, 0x00, 0xFF, 0xD8, 0xFF, 0xFF, 0xD9, 0x01, 0xFF, 0xD9, 0xFF, 0xD9, 0x42});
    struct Case {
        bool second;
        std::size_t bytes;
    };
    // The plain tag ends at the first end marker, 8 bytes after the id; the JPEG2 tag reads on to
    // the second one, 10 bytes. The 0x42 belongs to neither.
    for (const Case& k : {Case{false, 8}, Case{true, 10}}) {
        SwfOutStream s;
        s.WriteBytes(body);
        SwfReader r;
        r.LoadStream(s);
        std::unique_ptr<DefineBitsTag> t;
        if (k.second)
            t = std::make_unique<DefineBitsJPEG2Tag>();
        else
            t = std::make_unique<DefineBitsTag>(0);
        t->Read(r);
        EXPECT_EQ(t->GetId(), 5);
        EXPECT_EQ(t->data.size(), k.bytes) << k.second;
    }

    // No marker at all: the scan stops at the end of the data.
    SwfOutStream s;
    // After the id only an FF without a partner is left, and it is kept as data.
    s.WriteBytes(B({0x01, 0x00, 0xFF}));
    SwfReader r;
    r.LoadStream(s);
    DefineBitsTag t(0);
    t.Read(r);
    EXPECT_EQ(t.data, B({0xFF}));
}

TEST(BitmapTags, RoundTripThroughTheReader)
{
    SwfOutStream s;
    DefineBitsJPEG2Tag(3, Filled(70, 0x33).data(), 70).Write(s);
    JpegTablesTag tables;
    tables.data = B({0xFF, 0xD8, 0xFF, 0xD9});
    tables.Write(s);
    DefineBitsTag bits;
    bits.Set(4, B({0xFF, 0xD8, 1, 2, 0xFF, 0xD9}));
    bits.Write(s);
    DefineBitsJPEG3Tag j3;
    j3.SetId(6);
    j3.data = B({0xFF, 0xD8, 0xFF, 0xD9});
    // The offset equals the length of the JPEG data, which is where the reader splits the alpha
    // data off.
    j3.alphaDataOffset = 4;
    j3.alphaData = B({0x78, 0x9C, 0x03, 0x00});
    j3.Write(s);
    DefineBitsLosslessTag mapped(3);
    mapped.SetColorTableSize(1);
    mapped.SetData(Filled(9, 0x22).data(), 9);
    mapped.Write(s);
    DefineBitsLossless2Tag direct(5);
    direct.SetWidth(2);
    direct.SetData(Filled(3, 0x44).data(), 3);
    direct.Write(s);
    const Bytes written = s.Bytes();

    auto tags = ParseBack(s);
    ASSERT_GE(tags.size(), 6u);
    const std::uint16_t codes[] = {21, 8, 6, 35, 20, 36};
    SwfOutStream again;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tags[i]->TagCode(), codes[i]);
        tags[i]->Write(again);
    }
    EXPECT_EQ(again.Bytes(), written);
    auto* back = static_cast<DefineBitsJPEG3Tag*>(tags[3].get());
    EXPECT_EQ(back->alphaData, j3.alphaData);

    // A lying alpha offset and truncated bodies read only what is there.
    SwfOutStream bad;
    // Code 35 claiming 11 body bytes; 7 are there.
    bad.WriteBytes(B({0xCB, 0x08, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0xAA}));
    auto damaged = ParseBack(bad);
    ASSERT_FALSE(damaged.empty());
    auto* j = dynamic_cast<DefineBitsJPEG3Tag*>(damaged[0].get());
    ASSERT_NE(j, nullptr);
    // The id and the offset take six of the seven bytes, so only AA is left for both fields
    // together.
    EXPECT_LE(j->data.size() + j->alphaData.size(), 1u);
}
