#pragma once

#include <cstddef>

// The records of a movie (tags, actions, matrices, colour transforms) are
// made and dropped by the hundred thousand in one build, most of them a few
// dozen bytes. They are carved from blocks of memory kept for the thread
// that drops them, so making one and dropping it costs a few instructions.
// Blocks are never handed back to the system: the pool holds what the
// largest build held at once and reuses it for the next. A thread that ends
// gives its spare records to the threads that go on.
namespace swfpool {

void* Allocate(std::size_t size);
void Release(void* p, std::size_t size) noexcept;

} // namespace swfpool
