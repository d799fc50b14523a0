// Atoms are sized when they close; sizes and values that would not fit
// their 32-bit fields make the writer fail instead of wrapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/file_ops.h"
#include "publish/qt_atom_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(QtAtomWriterTest, NestedAtomsGetTheirSizesWhenTheyClose)
{
    QtAtomWriter w;
    w.Begin(FourCC("moov"));
    w.Begin(FourCC("udta"));
    w.Leaf(FourCC("play"), "\x01", 1);
    EXPECT_TRUE(w.End());
    w.U16(0x1234);
    EXPECT_TRUE(w.End());
    ASSERT_TRUE(w.Ok());
    // Sizes are big-endian and count the atom's own 8-byte header: play is 8 + 1 = 9, udta 8 + 9 =
    // 17 and moov 8 + 17 + 2 = 27. The 16-bit value came after udta closed, so it counts towards
    // moov alone.
    const Bytes expected = {0, 0, 0, 27, 'm', 'o', 'o', 'v', //
        0, 0, 0, 17, 'u', 'd', 't', 'a', //
        0, 0, 0, 9, 'p', 'l', 'a', 'y', 1, //
        0x12, 0x34};
    EXPECT_EQ(w.Data(), expected);
}

TEST(QtAtomWriterTest, WhatDoesNotFitFails)
{
    {
        QtAtomWriter w;
        EXPECT_FALSE(w.End()) << "no atom is open";
        EXPECT_FALSE(w.Ok());
    }
    {
        QtAtomWriter w;
        w.Begin(FourCC("stco"));
        // The largest value a 32-bit field holds still passes; one more, below, spoils the writer.
        w.U32Checked(0xFFFFFFFFu);
        w.End();
        EXPECT_TRUE(w.Ok());
        w.Begin(FourCC("stco"));
        w.U32Checked(0x100000000u);
        w.End();
        EXPECT_FALSE(w.Ok()) << "an offset beyond 32 bits";
    }
    {
        // No call has failed here, yet Ok stays false until the open atom is closed.
        QtAtomWriter w;
        w.Begin(FourCC("moov"));
        EXPECT_FALSE(w.Ok()) << "an atom left open";
    }
}

} // namespace
