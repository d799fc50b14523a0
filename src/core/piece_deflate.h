#pragma once
// One zlib stream deflated a piece at a time, for bodies too long to hold
// whole (a compressed movie of gigabytes): only the piece being filled and
// its deflated form are ever in memory. Each piece is deflated alone by the
// whole-buffer compressor at its level; its last block is then marked as not
// the last and followed by an empty stored block, which brings the stream
// back to a byte boundary, so the pieces read as one deflate stream, ended
// by the Adler-32 of everything. A piece starts without the previous one's
// 32 KiB of history: a few hundred bytes lost every few megabytes.
//
// The stream may start with a stored prefix, bytes kept as they are whose
// final values are known only at the end (a movie's header with its frame
// count): the caller writes them again, in place, where PrefixOffset says.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/whole_deflate.h"

class PieceDeflater {
public:
    // Takes the stream's bytes in order; false stops the stream.
    using Sink = std::function<bool(const std::uint8_t*, std::size_t)>;
    // Large enough that the history lost at each piece's start costs next
    // to nothing, small enough that a piece and its deflated form stay far
    // below what the rest of a build holds.
    static constexpr std::size_t kPieceBytes = std::size_t{8} << 20;
    // The longest stored prefix.
    static constexpr std::size_t kMaxPrefix = 0xFFFF;

    explicit PieceDeflater(Sink sink, std::size_t pieceBytes = kPieceBytes, int level = kWholeDeflateLevel);
    ~PieceDeflater();
    PieceDeflater(const PieceDeflater&) = delete;
    PieceDeflater& operator=(const PieceDeflater&) = delete;

    // Starts a stream: the zlib header, then (when count > 0) prefix in a
    // stored block. False when memory for the pieces is refused
    // (OutOfMemory), the prefix is too long or the sink refused.
    bool Begin(const std::uint8_t* prefix, std::size_t count);
    // Adds body bytes, handing each piece to the sink once it is full.
    bool Add(const std::uint8_t* data, std::size_t size);
    // Deflates the rest as the last piece and ends the stream with the
    // checksum of finalPrefix (the prefix as it stands in the end, as many
    // bytes as Begin had) and the body. The deflater is then spent.
    bool Finish(const std::uint8_t* finalPrefix);
    // Frees the pieces; a stream not finished stays unfinished.
    void Release();

    // Where the prefix's first byte sits in the stream.
    static constexpr std::uint64_t PrefixOffset() { return 2 + 5; }
    // The stream's bytes handed to the sink so far.
    std::uint64_t Written() const { return written_; }
    // The body bytes taken so far.
    std::uint64_t BodyBytes() const { return body_; }
    bool OutOfMemory() const { return outOfMemory_; }
    bool CompressionFailed() const { return compressionFailed_; }

private:
    struct Memory;
    bool Emit(const std::uint8_t* bytes, std::size_t count);
    bool DeflatePiece(bool last);
    bool Fail(bool memory);

    Sink sink_;
    std::size_t pieceBytes_;
    int level_;
    std::unique_ptr<Memory> memory_;
    std::size_t prefixCount_ = 0;
    std::uint32_t adler_ = 1; // of the body
    std::uint64_t body_ = 0;
    std::uint64_t written_ = 0;
    bool failed_ = false;
    bool outOfMemory_ = false;
    bool compressionFailed_ = false;
};
