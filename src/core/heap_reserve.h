#pragma once

#include <cstddef>

// Readies the heap for about `bytes` of small objects that are about to be
// made at once: a large document's tree and the project built from it. The
// heap grows by that much in one step, in huge pages where the system gives
// them, faulted in together, and keeps it for those objects. Without this,
// the first large read in a process touched fresh memory a page at a time
// and took twice as long as every later read of the same file.
//
// An amount under a few megabytes is left to the allocator, and so is a
// heap that does not grow at the program break (another thread's arena, a
// sanitizer's allocator): then nothing changes.
void ReserveHeap(std::size_t bytes);
