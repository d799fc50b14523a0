// A stream deflated piece by piece is one zlib stream: zlib's own inflate
// reads it whole, checksum included, whatever the pieces' sizes and wherever
// their last blocks end, with a stored prefix rewritten at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

#include "core/piece_deflate.h"
#include "core/whole_deflate.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// zlib's inflate of a whole stream, or {0xEE} when it refuses it (a wrong
// checksum included) or the stream goes on past its end.
Bytes Inflated(const Bytes& packed, std::size_t expected)
{
    Bytes out(expected + 16);
    uLongf length = static_cast<uLongf>(out.size());
    uLong used = static_cast<uLong>(packed.size());
    if (uncompress2(out.data(), &length, packed.data(), &used) != Z_OK || used != packed.size())
        return {0xEE};
    out.resize(length);
    return out;
}

Bytes Noise(std::size_t n, std::uint32_t seed = 12345)
{
    Bytes out(n);
    for (auto& b : out) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    return out;
}

// Text much like a movie's: the same records again and again, a little
// different each time.
Bytes Records(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; text.size() < n; ++i)
        text += "PlaceObject2 depth=" + std::to_string(i % 97) + " matrix=" + std::to_string(i * 31 % 1013) + ";";
    text.resize(n);
    return {text.begin(), text.end()};
}

// Deflates body in pieces of pieceBytes, fed in runs of feed bytes, after a
// prefix that changes to finalPrefix before the end; the stream as a
// reader sees it (the final prefix in place).
Bytes PieceStream(const Bytes& body, std::size_t pieceBytes, std::size_t feed, const Bytes& prefix,
    const Bytes& finalPrefix, bool* ok)
{
    Bytes stream;
    PieceDeflater deflater(
        [&stream](const std::uint8_t* bytes, std::size_t count) {
            stream.insert(stream.end(), bytes, bytes + count);
            return true;
        },
        pieceBytes);
    *ok = deflater.Begin(prefix.data(), prefix.size());
    for (std::size_t at = 0; *ok && at < body.size(); at += feed)
        *ok = deflater.Add(body.data() + at, std::min(feed, body.size() - at));
    *ok = *ok && deflater.Finish(finalPrefix.data());
    if (*ok && !prefix.empty())
        std::copy(finalPrefix.begin(), finalPrefix.end(), stream.begin() + PieceDeflater::PrefixOffset());
    EXPECT_EQ(deflater.Written(), stream.size());
    return stream;
}

Bytes Joined(const Bytes& a, const Bytes& b)
{
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

} // namespace

TEST(PieceDeflate, ZlibInflatesEveryStreamToPrefixAndBody)
{
    const Bytes header = {'h', 'e', 'a', 'd', 0, 0};
    const Bytes counted = {'h', 'e', 'a', 'd', 0x34, 0x12};
    const struct {
        const char* what;
        Bytes body;
        std::size_t piece;
        std::size_t feed;
    } cases[] = {
        {"empty", {}, 4096, 1},
        {"one byte", {0x41}, 4096, 1},
        {"exactly one piece, so the last is empty", Records(4096), 4096, 4096},
        {"a byte past one piece", Records(4097), 4096, 4096},
        // Incompressible pieces end in stored blocks, on a byte boundary.
        {"noise", Noise(100000), 8192, 1000},
        {"zeros: each piece a few bits", Bytes(300000, 0), 10000, 7777},
        {"records fed in runs unlike the pieces", Records(1 << 20), 65536, 1000},
        {"records, one byte a piece", Records(300), 1, 1},
        {"noise, then records, then zeros", Joined(Joined(Noise(50000), Records(50000)), Bytes(50000, 0)), 20000, 333},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool withPrefix : {false, true}) {
            SCOPED_TRACE(withPrefix ? "with a prefix" : "no prefix");
            const Bytes prefix = withPrefix ? header : Bytes{};
            const Bytes last = withPrefix ? counted : Bytes{};
            bool ok = false;
            const Bytes stream = PieceStream(c.body, c.piece, c.feed, prefix, last, &ok);
            ASSERT_TRUE(ok);
            EXPECT_EQ(stream[0], 0x78); // a zlib header: deflate, 32 KiB window
            EXPECT_EQ(Inflated(stream, last.size() + c.body.size()), Joined(last, c.body));
        }
    }
}

TEST(PieceDeflate, EveryPieceEndMeetsTheNext)
{
    // A piece's last block ends at any bit of its last byte; each piece size
    // here moves that end, and every stream must still read to its end.
    const Bytes body = Records(20000);
    for (std::size_t piece = 1000; piece < 1064; ++piece) {
        SCOPED_TRACE(piece);
        bool ok = false;
        const Bytes stream = PieceStream(body, piece, 4096, {}, {}, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(Inflated(stream, body.size()), body);
    }
}

TEST(PieceDeflate, PiecesCostLittleAgainstTheWholeBuffer)
{
    // Pieces of a few megabytes lose only the history at each start.
    const Bytes body = Records(24 << 20);
    Bytes whole;
    ASSERT_TRUE(DeflateWhole(body.data(), body.size(), whole));
    bool ok = false;
    const Bytes stream = PieceStream(body, PieceDeflater::kPieceBytes, 256 * 1024, {}, {}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_LE(stream.size(), whole.size() + whole.size() / 200);
}

TEST(PieceDeflate, ARefusingSinkOrALongPrefixStopsTheStream)
{
    std::size_t calls = 0;
    PieceDeflater refusing(
        [&calls](const std::uint8_t*, std::size_t) {
            ++calls;
            return calls < 3;
        },
        1024);
    const Bytes body = Noise(10000);
    ASSERT_TRUE(refusing.Begin(nullptr, 0));
    EXPECT_TRUE(refusing.Add(body.data(), 1024)); // the header, then the first piece
    EXPECT_FALSE(refusing.Add(body.data(), 2048)); // the second piece refused
    EXPECT_FALSE(refusing.Add(body.data(), 10));
    EXPECT_FALSE(refusing.Finish(nullptr));
    EXPECT_EQ(calls, 3u);
    EXPECT_FALSE(refusing.OutOfMemory());

    PieceDeflater longPrefix([](const std::uint8_t*, std::size_t) { return true; });
    const Bytes prefix(PieceDeflater::kMaxPrefix + 1, 0);
    EXPECT_FALSE(longPrefix.Begin(prefix.data(), prefix.size()));
    EXPECT_FALSE(longPrefix.Add(body.data(), 10));
}
