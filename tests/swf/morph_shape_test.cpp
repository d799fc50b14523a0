#include <gtest/gtest.h>

#include "swf/define_morph_shape_tag.h"
#include "swf/swf_reader.h"
#include "test_util.h"

namespace {

// Reads one tag from its bytes through the reader's tag loop.
std::unique_ptr<SwfTag> ReadTag(const Bytes& bytes)
{
    SwfOutStream s;
    s.WriteBytes(bytes);
    SwfReader r;
    r.LoadStream(s);
    r.ParseTags(nullptr, 0);
    auto tags = r.TakeTags();
    return tags.empty() ? nullptr : std::move(tags.front());
}

// A morph shape with zero bounds, one solid fill, one line, empty edges.
const Bytes kSmallMorph = B({
    0xA5, 0x0B, // code 46, 37 bytes
    0x05, 0x00, // id 5
    0x08, 0x00, 0x08, 0x00, // two zero rectangles
    0x19, 0x00, 0x00, 0x00, // 25 bytes to the end edges
    0x01, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, // solid fill, two RGBA
    0x01, 0x14, 0x00, 0x28, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, // line 20 -> 40 twips
    0x11, 0x00, // start edges: 1/1 bits, end
    0x00, 0x00, // end edges
});

} // namespace

TEST(DefineMorphShape, ReadsAndWritesBackByteForByte)
{
    auto tag = ReadTag(kSmallMorph);
    ASSERT_NE(tag, nullptr);
    ASSERT_EQ(tag->TagCode(), 46);
    auto* m = static_cast<DefineMorphShapeTag*>(tag.get());
    EXPECT_EQ(m->GetId(), 5);
    EXPECT_EQ(m->offset, 25u);
    ASSERT_EQ(m->fillStyles->styles.size(), 1u);
    const auto& fill = *m->fillStyles->styles[0];
    EXPECT_EQ(fill.startColour.r, 0x11);
    EXPECT_EQ(fill.startColour.a, 0x44);
    EXPECT_EQ(fill.endColour.b, 0x77);
    EXPECT_EQ(fill.endColour.a, 0x88);
    ASSERT_EQ(m->lineStyles->styles.size(), 1u);
    EXPECT_EQ(m->lineStyles->styles[0]->startWidth, 20);
    EXPECT_EQ(m->lineStyles->styles[0]->endWidth, 40);
    EXPECT_EQ(m->lineStyles->styles[0]->endColour.a, 8);
    EXPECT_TRUE(m->startEdges->alphaFlag);
    EXPECT_EQ(m->startEdges->fillBits, 1);
    EXPECT_EQ(WriteOf(*m), kSmallMorph);
}

TEST(DefineMorphShape, OffsetBeyondTheStartEdgesIsFollowedThenMadeExact)
{
    // Three spare bytes between the start and the end edges.
    Bytes padded = kSmallMorph;
    padded[0] = 0xA8; // 40 bytes
    padded[8] = 0x1C; // 28
    padded.insert(padded.end() - 2, {0xEE, 0xEE, 0xEE});
    auto tag = ReadTag(padded);
    ASSERT_NE(tag, nullptr);
    auto* m = static_cast<DefineMorphShapeTag*>(tag.get());
    EXPECT_EQ(m->offset, 28u);
    ASSERT_NE(m->endEdges, nullptr);
    EXPECT_EQ(m->endEdges->fillBits, 0);
    EXPECT_EQ(WriteOf(*m), kSmallMorph);
}

TEST(DefineMorphShape, GradientRecordsAndArrayCounts)
{
    // 00, colour A, FF, colour B.
    const Bytes rec = B({0x00, 1, 2, 3, 4, 0xFF, 5, 6, 7, 8});
    SwfOutStream s;
    s.WriteBytes(rec);
    SwfReader r;
    r.LoadStream(s);
    MorphGradRecord g;
    EXPECT_EQ(g.Read(r), 10u);
    EXPECT_EQ(g.startRatio, 0);
    EXPECT_EQ(g.endRatio, 255);
    EXPECT_EQ(g.startColour.a, 4);
    EXPECT_EQ(g.endColour.r, 5);
    EXPECT_EQ(WriteOf(g), rec);

    MorphFillStyleArray fills;
    for (int i = 0; i < 255; ++i)
        fills.Add(std::make_unique<MorphFillStyle>());
    const Bytes f = WriteOf(fills);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 3), B({0xFF, 0xFF, 0x00}));
    EXPECT_EQ(f.size(), 3u + 255u * 9u); // each solid fill: type and two RGBA

    MorphLineStyleArray lines;
    for (int i = 0; i < 3; ++i)
        lines.styles.push_back(std::make_unique<MorphLineStyle>());
    const Bytes l = WriteOf(lines);
    EXPECT_EQ(l.size(), 1u + 3u * 12u);
    EXPECT_EQ(l[0], 0x03);
}

// Every bitmap fill type carries its bitmap id and both matrices, and every
// one follows a shifted bitmap id.
TEST(DefineMorphShape, BitmapFillsAlikeAndShiftedIds)
{
    for (std::uint8_t type : {0x40, 0x41, 0x42, 0x43}) {
        // type, id 4, two empty matrices (7 zero bits each).
        const Bytes bytes = B({type, 0x04, 0x00, 0x00, 0x00});
        SwfOutStream s;
        s.WriteBytes(bytes);
        s.WriteU8(0x99);
        SwfReader r;
        r.LoadStream(s);
        MorphFillStyle fill;
        EXPECT_EQ(fill.Read(r), 5u) << int(type);
        EXPECT_EQ(fill.bitmapId, 4);
        EXPECT_EQ(r.ReadU8(), 0x99);
        EXPECT_EQ(WriteOf(fill), bytes);
    }

    DefineMorphShapeTag tag;
    tag.SetId(10);
    tag.fillStyles = std::make_unique<MorphFillStyleArray>();
    auto clipped = std::make_unique<MorphFillStyle>();
    clipped->type = 0x41;
    clipped->bitmapId = 4;
    tag.fillStyles->Add(std::move(clipped));
    auto smooth = std::make_unique<MorphFillStyle>();
    smooth->type = 0x42;
    smooth->bitmapId = 9;
    tag.fillStyles->Add(std::move(smooth));
    auto none = std::make_unique<MorphFillStyle>();
    none->type = 0x43;
    none->bitmapId = 65535;
    tag.fillStyles->Add(std::move(none));
    auto solid = std::make_unique<MorphFillStyle>();
    solid->bitmapId = 4;
    tag.fillStyles->Add(std::move(solid));
    EXPECT_TRUE(tag.ShiftIds(2, 0, 0));
    EXPECT_EQ(tag.GetId(), 12);
    EXPECT_EQ(tag.fillStyles->styles[0]->bitmapId, 6);
    EXPECT_EQ(tag.fillStyles->styles[1]->bitmapId, 11);
    EXPECT_EQ(tag.fillStyles->styles[2]->bitmapId, 65535);
    EXPECT_EQ(tag.fillStyles->styles[3]->bitmapId, 4);
}

TEST(DefineMorphShape, ShortHeaderUpTo62Bytes)
{
    // The small morph is 37 bytes. Five bitmap fills (5 bytes each) make 62;
    // a line (12) and a one-point gradient fill (14) make 63.
    for (bool longer : {false, true}) {
        auto tag = ReadTag(kSmallMorph);
        ASSERT_NE(tag, nullptr);
        auto* m = static_cast<DefineMorphShapeTag*>(tag.get());
        if (longer) {
            m->lineStyles->styles.push_back(std::make_unique<MorphLineStyle>());
            auto grad = std::make_unique<MorphFillStyle>();
            grad->type = 0x10;
            grad->gradient.records.push_back(std::make_unique<MorphGradRecord>());
            m->fillStyles->Add(std::move(grad));
        } else {
            for (int i = 0; i < 5; ++i) {
                auto bitmap = std::make_unique<MorphFillStyle>();
                bitmap->type = 0x40;
                m->fillStyles->Add(std::move(bitmap));
            }
        }
        const Bytes out = WriteOf(*m);
        if (longer) {
            EXPECT_EQ(out[0] & 0x3F, 0x3F);
            EXPECT_EQ(out.size(), 63u + 6u);
        } else {
            EXPECT_EQ(out[0] & 0x3F, 62);
            EXPECT_EQ(out.size(), 62u + 2u);
        }
        auto back = ReadTag(out);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(WriteOf(*back), out);
    }
}
