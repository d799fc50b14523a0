#include "core/heap_reserve.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Blocks below the allocator's smallest threshold for mapping a block on its
// own, so every one comes from the heap.
constexpr std::size_t kBlock = 64 * 1024;
constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
// Under this the page faults cost less than the reservation's own work.
constexpr std::size_t kFloor = 8 * 1024 * 1024;
// A document is at most 256 MiB; what is made from it is held to this, so a
// file that claims far more than it holds cannot pin memory it never uses.
constexpr std::size_t kCeiling = std::size_t{1} << 30;

#ifdef MADV_COLLAPSE
constexpr int kCollapse = MADV_COLLAPSE;
#else
constexpr int kCollapse = 25; // Linux 6.1
#endif

std::mutex g_mutex;
// The last block of the latest reservation, kept: it sits above the others,
// so once they are freed they are one free run inside the heap, not a top
// the allocator would hand back to the system before anything used it.
void* g_guard = nullptr;

} // namespace

void ReserveHeap(std::size_t bytes)
{
    if (bytes < kFloor)
        return;
    bytes = std::min(bytes, kCeiling);
    const std::lock_guard<std::mutex> lock(g_mutex);
    // Memory the heap holds free (what an earlier read left) is faulted in
    // already: the objects take that first.
    if (::mallinfo2().fordblks >= bytes)
        return;
    const auto before = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    std::vector<void*> blocks;
    blocks.reserve(bytes / kBlock + 1);
    for (std::size_t got = 0; got < bytes; got += kBlock) {
        void* block = std::malloc(kBlock);
        if (!block)
            break;
        blocks.push_back(block);
    }
    const auto after = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    // Only what the heap grew by is new; whatever the blocks took from free
    // space the heap already had is faulted in already.
    const std::uintptr_t first = (before + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = after & ~(kHugePage - 1);
    if (before != static_cast<std::uintptr_t>(-1) && after > before && last > first) {
        void* const start = reinterpret_cast<void*>(first);
        // The blocks' headers have touched a page in every 64 KiB already,
        // so the range is collapsed into huge pages rather than faulted in.
        // Advice only: a system without huge pages, or too old to collapse
        // a range, leaves these to the page faults as before.
        ::madvise(start, last - first, MADV_HUGEPAGE);
        if (::madvise(start, last - first, kCollapse) != 0) {
#ifdef MADV_POPULATE_WRITE
            ::madvise(start, last - first, MADV_POPULATE_WRITE);
#endif
        }
    }
    if (blocks.empty())
        return;
    void* const guard = blocks.back();
    blocks.pop_back();
    for (void* block : blocks)
        std::free(block);
    std::free(g_guard);
    g_guard = guard;
}
