/*
 * Maps one anonymous region and moves a fill count through it. Reserve must succeed before Append
 * or Resize accept anything. A failed Reserve leaves the object empty, as the old region is
 * released first.
 */
#include "core/reserved_bytes.h"

#include <cstring>
#include <sys/mman.h>

ReservedBytes::~ReservedBytes() { Release(); }

bool ReservedBytes::Reserve(std::size_t capacity)
{
    Release();
    if (capacity == 0)
        return false;
    // Address space only: the pages written are the only memory it takes.
    void* p = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return false;
#ifdef MADV_HUGEPAGE
    ::madvise(p, capacity, MADV_HUGEPAGE);
#endif
    data_ = static_cast<std::uint8_t*>(p);
    capacity_ = capacity;
    size_ = 0;
    return true;
}

void ReservedBytes::Release()
{
    if (data_)
        ::munmap(data_, capacity_);
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}

bool ReservedBytes::Append(const std::uint8_t* bytes, std::size_t count)
{
    // Comparing with the room left, rather than adding count to size_, cannot overflow because
    // size_ never exceeds capacity_.
    if (!data_ || count > capacity_ - size_)
        return false;
    if (count > 0)
        std::memcpy(data_ + size_, bytes, count);
    size_ += count;
    return true;
}

bool ReservedBytes::Resize(std::size_t count)
{
    if (!data_ || count > capacity_)
        return false;
    size_ = count;
    return true;
}
