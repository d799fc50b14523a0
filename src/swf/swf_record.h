#pragma once

#include <cstddef>
#include <cstdint>

#include "swf/swf_record_pool.h"

class SwfReader;
class SwfOutStream;

// Root of every value record, tag and action: each reads itself from a reader
// and writes itself to a stream, reporting the bytes consumed or appended.
class SwfRecord {
public:
    SwfRecord() = default;
    SwfRecord(const SwfRecord&) = default;
    SwfRecord& operator=(const SwfRecord&) = default;
    virtual ~SwfRecord() = default;

    // Records come from a pool of their own (see swf_record_pool.h); a
    // record is always dropped through its virtual destructor, which hands
    // the pool the size of what is dropped.
    static void* operator new(std::size_t size) { return swfpool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { swfpool::Release(p, size); }

    virtual std::uint32_t Read(SwfReader& reader);
    virtual std::uint32_t Write(SwfOutStream& stream) const;
};
