#include "swf/swf_record_pool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

namespace swfpool {
namespace {

// Under AddressSanitizer every record goes through the sanitizer's own
// allocator, so a record used after it was dropped is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kClasses = 16;
constexpr std::size_t kLargest = kGrain * kClasses;
constexpr std::size_t kBlockBytes = 64 * 1024;

struct Free {
    Free* next;
};

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

// What the ended threads left, and every block ever carved (kept reachable
// for the life of the program).
struct Shared {
    std::mutex lock;
    std::array<Free*, kClasses> spare{};
    std::vector<void*> blocks;
};

Shared& Common()
{
    // Never destroyed: records may still be dropped while the program ends.
    static Shared* shared = new Shared;
    return *shared;
}

// This thread's free records, one list per size. Trivially destructible, so
// records dropped while the thread ends still find it.
struct Lists {
    std::array<Free*, kClasses> head;
    bool handed_on;
};
thread_local constinit Lists local{};

void HandOn()
{
    Shared& shared = Common();
    std::lock_guard<std::mutex> hold(shared.lock);
    for (std::size_t c = 0; c < kClasses; ++c) {
        while (Free* f = local.head[c]) {
            local.head[c] = f->next;
            f->next = shared.spare[c];
            shared.spare[c] = f;
        }
    }
    local.handed_on = true;
}

// Gives the thread's free records to the others when the thread ends.
struct Reaper {
    Reaper() = default;
    Reaper(const Reaper&) = delete;
    Reaper& operator=(const Reaper&) = delete;
    ~Reaper() { HandOn(); }
};
thread_local Reaper reaper;

void Give(void* p, std::size_t c)
{
    Free* f = static_cast<Free*>(p);
    f->next = local.head[c];
    local.head[c] = f;
}

void Refill(std::size_t c)
{
    if (!local.handed_on)
        static_cast<void>(&reaper);
    Shared& shared = Common();
    std::lock_guard<std::mutex> hold(shared.lock);
    if (shared.spare[c]) {
        local.head[c] = shared.spare[c];
        shared.spare[c] = nullptr;
        return;
    }
    const std::size_t size = (c + 1) * kGrain;
    shared.blocks.reserve(shared.blocks.size() + 1);
    char* block = static_cast<char*>(::operator new(kBlockBytes));
    shared.blocks.push_back(block);
    for (std::size_t at = 0; at + size <= kBlockBytes; at += size)
        Give(block + at, c);
}

void* Take(std::size_t c)
{
    if (!local.head[c])
        Refill(c);
    Free* f = local.head[c];
    local.head[c] = f->next;
    return f;
}

} // namespace

void* Allocate(std::size_t size)
{
    if (!kPooled || size > kLargest)
        return ::operator new(size);
    return Take(ClassOf(size));
}

void Release(void* p, std::size_t size) noexcept
{
    if (!p)
        return;
    if (!kPooled || size > kLargest) {
        ::operator delete(p);
        return;
    }
    Give(p, ClassOf(size));
}

} // namespace swfpool
