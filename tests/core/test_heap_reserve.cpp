#include "core/heap_reserve.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::intptr_t Break() { return reinterpret_cast<std::intptr_t>(::sbrk(0)); }

constexpr std::size_t kMiB = 1024 * 1024;

// What a large read makes: many small objects, each kept until the end.
std::vector<std::unique_ptr<char[]>> MakeSmallObjects(std::size_t bytes)
{
    std::vector<std::unique_ptr<char[]>> objects;
    objects.reserve(bytes / 200);
    for (std::size_t made = 0; made < bytes; made += 200) {
        objects.emplace_back(new char[200]);
        objects.back()[0] = 1;
    }
    return objects;
}

} // namespace

// The heap grows once by the amount asked, keeps it when nothing uses it,
// and the small objects made next come from it.
TEST(HeapReserve, TheHeapGrowsOnceAndTheNextObjectsComeFromTheRoom)
{
    // A sanitizer's allocator, for one, keeps its objects elsewhere.
    const auto probe = std::make_unique<char[]>(64);
    const std::intptr_t start = Break();
    const auto at = reinterpret_cast<std::intptr_t>(probe.get());
    if (at > start || start - at > static_cast<std::intptr_t>(1024 * kMiB))
        GTEST_SKIP() << "this allocator does not keep small objects below the program break";
    ReserveHeap(48 * kMiB);
    const std::intptr_t reserved = Break();
    EXPECT_GE(reserved - start, static_cast<std::intptr_t>(48 * kMiB));

    // A second reservation of the same amount finds the room there already.
    ReserveHeap(48 * kMiB);
    EXPECT_LT(Break() - reserved, static_cast<std::intptr_t>(kMiB));

    const auto objects = MakeSmallObjects(40 * kMiB);
    EXPECT_LT(Break() - reserved, static_cast<std::intptr_t>(kMiB));
}

TEST(HeapReserve, AFewMegabytesAreLeftToTheAllocator)
{
    const std::intptr_t start = Break();
    ReserveHeap(2 * kMiB);
    EXPECT_LT(Break() - start, static_cast<std::intptr_t>(kMiB));
}
