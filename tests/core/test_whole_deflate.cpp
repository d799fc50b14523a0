// Whole buffers deflated by our compressor come back whole from zlib's own
// inflate, appended after what the output held. (How small the streams are
// against zlib's depends on the data; the benchmark measures it on movies.)
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

#include "core/whole_deflate.h"

namespace {

std::vector<std::uint8_t> Inflated(const std::uint8_t* packed, std::size_t size, std::size_t expected)
{
    std::vector<std::uint8_t> out(expected + 16);
    uLongf length = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &length, packed, static_cast<uLong>(size)) != Z_OK)
        return {0xEE};
    out.resize(length);
    return out;
}

std::vector<std::uint8_t> Noise(std::size_t n)
{
    std::vector<std::uint8_t> out(n);
    std::uint32_t seed = 12345;
    for (auto& b : out) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    return out;
}

// Text much like a movie's: the same records again and again, a little
// different each time.
std::vector<std::uint8_t> Records(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; text.size() < n; ++i)
        text += "PlaceObject2 depth=" + std::to_string(i % 97) + " matrix=" + std::to_string(i * 31 % 1013) + ";";
    text.resize(n);
    return {text.begin(), text.end()};
}

} // namespace

TEST(WholeDeflate, ZlibInflatesEveryStreamToItsInput)
{
    const struct {
        const char* what;
        std::vector<std::uint8_t> body;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0x41}},
        {"noise", Noise(100000)},
        {"zeros", std::vector<std::uint8_t>(1 << 20, 0)},
        {"records", Records(3 << 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // What the output held stays in front of the stream.
        std::vector<std::uint8_t> out = {'C', 'W', 'S'};
        ASSERT_TRUE(DeflateWhole(c.body.data(), c.body.size(), out));
        ASSERT_GT(out.size(), 3u + 2u);
        EXPECT_EQ(std::string(out.begin(), out.begin() + 3), "CWS");
        EXPECT_EQ(out[3], 0x78); // a zlib header: deflate, 32 KiB window
        EXPECT_EQ(Inflated(out.data() + 3, out.size() - 3, c.body.size()), c.body);
    }
}

TEST(WholeDeflate, NoInputRefusesAndLeavesTheOutputAsItWas)
{
    std::vector<std::uint8_t> out = {1, 2, 3};
    EXPECT_FALSE(DeflateWhole(nullptr, 10, out));
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2, 3}));
    // Nothing to read is no fault.
    EXPECT_TRUE(DeflateWhole(nullptr, 0, out));
    EXPECT_EQ(Inflated(out.data() + 3, out.size() - 3, 0), std::vector<std::uint8_t>{});
}
