/*
 * Checks the checksum and buffer compression helpers against zlib itself, then the system queries,
 * the lookup of platform functions by name and the delegates. Repeatable noise supplies data that
 * hardly compresses, and runs built from it supply data that compresses moderately, so both buffer
 * growth and the expansion limit are reached. The platform function table is shared by the whole
 * process, so the test that fills it resets it before and after.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include <zlib.h>

#include "core/crc32.h"
#include "core/system_info.h"

namespace {

std::vector<std::uint8_t> NoiseBytes(size_t n, std::uint32_t seed)
{
    std::vector<std::uint8_t> out(n);
    for (auto& b : out) {
        // The multiplication wraps modulo 2^32, which is well defined for unsigned values. The top
        // byte is taken because the low bits of such a generator repeat after short periods. The
        // same seed gives the same bytes on each run.
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    return out;
}

} // namespace

TEST(Crc32Test, MatchesZlib)
{
    std::uint32_t crc = 0;
    ASSERT_TRUE(Crc32("123456789", 9, &crc));
    EXPECT_EQ(crc, 0xCBF43926u); // the check value of this CRC
    for (size_t n : {1u, 7u, 1000u, 65537u}) {
        const auto data = NoiseBytes(n, static_cast<std::uint32_t>(n));
        ASSERT_TRUE(Crc32(data.data(), static_cast<std::int32_t>(n), &crc));
        EXPECT_EQ(crc, crc32(0, data.data(), static_cast<uInt>(n))) << n;
    }
    ASSERT_TRUE(Crc32("abc", 0, &crc));
    EXPECT_EQ(crc, 0u);
    // A negative length counts as empty: the call succeeds with a checksum of 0, just as for
    // length 0.
    ASSERT_TRUE(Crc32("abc", -4, &crc));
    EXPECT_EQ(crc, 0u);

    // A marker value: a refused null pointer must leave the output untouched. The casts below pick
    // the overload.
    crc = 0x12345678;
    EXPECT_FALSE(Crc32(static_cast<const void*>(nullptr), 3, &crc));
    EXPECT_FALSE(Crc32(static_cast<const wchar_t*>(nullptr), &crc));
    EXPECT_EQ(crc, 0x12345678u);

    std::uint32_t wide = 0, bytes = 0;
    // The wide overload takes no length and hashes one byte per character. U+00E9 becomes the byte
    // E9, so the text matches the 11 narrow bytes below.
    ASSERT_TRUE(Crc32(L"movie.swf \u00e9", &wide));
    ASSERT_TRUE(Crc32("movie.swf \xE9", 11, &bytes));
    EXPECT_EQ(wide, bytes);
    ASSERT_TRUE(Crc32(L"\u0161", &wide)); // only the low byte counts
    ASSERT_TRUE(Crc32("\x61", 1, &bytes));
    EXPECT_EQ(wide, bytes);
}

TEST(ZlibBufferTest, CompressGrowsAndRoundTrips)
{
    // Noise does not compress: the first guess of 512 bytes is too small.
    const auto noise = NoiseBytes(1000, 99);
    std::uint32_t packedLength = 0;
    // The returned buffer belongs to the caller and is freed with delete[], as is the one from
    // ZUncompressBuffer.
    std::uint8_t* packed = ZCompressBuffer(noise.data(), 1000, &packedLength);
    ASSERT_NE(packed, nullptr);
    EXPECT_GT(packedLength, 512u);
    // zlib itself reads it back.
    std::vector<std::uint8_t> check(1000);
    uLongf checkLength = 1000;
    EXPECT_EQ(uncompress(check.data(), &checkLength, packed, packedLength), Z_OK);
    EXPECT_EQ(check, noise);

    std::uint32_t expandedLength = 0;
    std::uint8_t* expanded = ZUncompressBuffer(packed, packedLength, &expandedLength);
    ASSERT_NE(expanded, nullptr);
    ASSERT_EQ(expandedLength, 1000u);
    EXPECT_EQ(std::memcmp(expanded, noise.data(), 1000), 0);
    delete[] expanded;
    delete[] packed;
}

TEST(ZlibBufferTest, UncompressRefusesBadOrOverExpandingData)
{
    std::vector<std::uint8_t> zeros(100000, 0);
    std::uint32_t packedLength = 0;
    std::uint8_t* packed = ZCompressBuffer(zeros.data(), static_cast<std::uint32_t>(zeros.size()), &packedLength);
    ASSERT_NE(packed, nullptr);
    // Makes sure the zeros expand more than 64 times, which takes a packed size of at most 1562
    // bytes. Beyond that factor ZUncompressBuffer gives up and returns null.
    ASSERT_LT(packedLength * 64u, zeros.size());
    std::uint32_t out = 0;
    EXPECT_EQ(ZUncompressBuffer(packed, packedLength, &out), nullptr);

    // Data that expands between 8 and 64 times needs the second, larger
    // buffer, and gets it.
    std::vector<std::uint8_t> some;
    const auto runs = NoiseBytes(4000, 7);
    // Each pair of noise bytes makes one run: the first sets a length from 8 to 47, the second the
    // repeated value. A first byte of 45 gives 8 + 45 % 40 = 13 copies.
    for (size_t i = 0; i + 1 < runs.size(); i += 2)
        some.insert(some.end(), 8 + runs[i] % 40, runs[i + 1]);
    std::uint32_t smallLength = 0;
    std::uint8_t* small = ZCompressBuffer(some.data(), static_cast<std::uint32_t>(some.size()), &smallLength);
    ASSERT_NE(small, nullptr);
    ASSERT_GT(some.size(), smallLength * 8u);
    ASSERT_LT(some.size(), smallLength * 64u);
    std::uint8_t* back = ZUncompressBuffer(small, smallLength, &out);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(out, some.size());
    EXPECT_EQ(std::memcmp(back, some.data(), some.size()), 0);
    delete[] back;
    delete[] small;

    std::vector<std::uint8_t> truncated(packed, packed + packedLength / 2);
    EXPECT_EQ(ZUncompressBuffer(truncated.data(), static_cast<std::uint32_t>(truncated.size()), &out), nullptr);
    const auto garbage = NoiseBytes(64, 5);
    EXPECT_EQ(ZUncompressBuffer(garbage.data(), 64, &out), nullptr);
    EXPECT_EQ(ZUncompressBuffer(nullptr, 10, &out), nullptr);
    EXPECT_EQ(ZCompressBuffer(nullptr, 10, &out), nullptr);
    delete[] packed;
}

namespace {

int g_showCalls = 0;
std::int32_t FakeShowHide()
{
    ++g_showCalls;
    return 42;
}
int Twice(int x) { return 2 * x; }
// Keeps a running total, so two calls through one delegate show that both reach the same object
// rather than a copy.
struct Counter {
    int total = 0;
    int Add(int x) { return total += x; }
};

} // namespace

TEST(SystemInfoTest, ModernSystemAnswers)
{
    EXPECT_TRUE(IsMacOSX());
    EXPECT_FALSE(IsClassicMacOS());
    EXPECT_TRUE(IsCarbonPresent());
    EXPECT_GE(GetSystemVersion(), 0x1000u);
    EXPECT_GT(GetCarbonVersion(), 0x0105u);
}

TEST(SystemInfoTest, FontPanelLookupHappensOnce)
{
    ResetPlatformFunctions();
    EXPECT_EQ(ShowHideFontPanel(), 0);
    EXPECT_FALSE(IsFontPanelVisible());
    RegisterPlatformFunction("FPShowHideFontPanel", reinterpret_cast<void (*)()>(&FakeShowHide));
    // The failed lookup of the first call is remembered too, so a function registered later goes
    // unseen until ResetPlatformFunctions.
    EXPECT_EQ(ShowHideFontPanel(), 0); // the first answer is kept
    EXPECT_EQ(g_showCalls, 0);

    ResetPlatformFunctions();
    RegisterPlatformFunction("FPShowHideFontPanel", reinterpret_cast<void (*)()>(&FakeShowHide));
    EXPECT_NE(GetCarbonFunction("FPShowHideFontPanel"), nullptr);
    EXPECT_EQ(GetCarbonFunction("Nothing"), nullptr);
    EXPECT_EQ(ShowHideFontPanel(), 42);
    EXPECT_EQ(g_showCalls, 1);
    ResetPlatformFunctions();
}

TEST(SystemInfoTest, DelegatesHoldFunctionsAndObjects)
{
    const Delegate plain = MakeDelegate(&Twice);
    int (*stored)(int);
    // The target is raw storage holding the bytes of the function pointer, so it is copied out
    // before comparing. A null object marks a plain function.
    std::memcpy(&stored, plain.target, sizeof stored);
    EXPECT_EQ(stored, &Twice);
    EXPECT_EQ(plain.object, nullptr);
    EXPECT_EQ(InvokeDelegate<int>(plain, 21), 42);

    Counter counter;
    // The delegate keeps the address of the counter, not a copy, so the counter must outlive it.
    // The calls below add 5 and then 3, giving 5 and 8.
    const Delegate member = MakeDelegate(&counter, &Counter::Add);
    EXPECT_EQ(member.object, &counter);
    int (Counter::*add)(int) = &Counter::Add;
    EXPECT_EQ(std::memcmp(member.target, &add, sizeof add), 0);
    EXPECT_EQ(InvokeDelegate<int>(member, 5), 5);
    EXPECT_EQ(InvokeDelegate<int>(member, 3), 8);
    EXPECT_EQ(counter.total, 8);
}
