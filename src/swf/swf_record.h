#pragma once

#include <cstdint>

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

    virtual std::uint32_t Read(SwfReader& reader);
    virtual std::uint32_t Write(SwfOutStream& stream) const;
};
