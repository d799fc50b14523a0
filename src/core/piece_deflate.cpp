#include "core/piece_deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// What inflating a piece to find its blocks writes into, over and over.
constexpr std::size_t kScanBytes = 256 * 1024;
// A piece may grow by this much when its end is brought to a byte boundary.
constexpr std::size_t kEndSlack = 8;
// Pieces stay far below what inflate's 32-bit counts can say.
constexpr std::size_t kLargestPiece = std::size_t{1} << 30;

// The zlib header libdeflate gives a stream of that level: deflate with a
// 32 KiB window, the level's hint, and the check bits.
void ZlibHeader(int level, std::uint8_t out[2])
{
    const unsigned hint = level < 2 ? 0 : level < 6 ? 1 : level < 8 ? 2 : 3;
    unsigned header = (8u << 8) | (7u << 12) | (hint << 6);
    header |= 31 - (header % 31);
    out[0] = static_cast<std::uint8_t>(header >> 8);
    out[1] = static_cast<std::uint8_t>(header);
}

// Where the last block of the raw deflate stream at bytes starts and ends,
// in bits from the stream's start: inflate stops after each block's end
// and says whether the block was the last.
bool FindLastBlock(z_stream& scan, const std::uint8_t* bytes, std::size_t count, std::uint8_t* scratch,
    std::uint64_t& start, std::uint64_t& end)
{
    if (inflateReset(&scan) != Z_OK)
        return false;
    scan.next_in = const_cast<Bytef*>(bytes);
    scan.avail_in = static_cast<uInt>(count);
    std::uint64_t blockStart = 0;
    for (;;) {
        const uLong inBefore = scan.total_in;
        const uLong outBefore = scan.total_out;
        scan.next_out = scratch;
        scan.avail_out = static_cast<uInt>(kScanBytes);
        const int result = inflate(&scan, Z_BLOCK);
        if (result != Z_OK && result != Z_BUF_ERROR)
            return false;
        if (scan.data_type & 128) {
            const std::uint64_t at = std::uint64_t{scan.total_in} * 8 - static_cast<unsigned>(scan.data_type & 7);
            if (scan.data_type & 64) {
                start = blockStart;
                end = at;
                return true;
            }
            blockStart = at;
        } else if (scan.total_in == inBefore && scan.total_out == outBefore) {
            return false; // the stream stops before its last block ends
        }
    }
}

} // namespace

struct PieceDeflater::Memory {
    libdeflate_compressor* compressor = nullptr;
    std::unique_ptr<std::uint8_t[]> piece;
    std::size_t filled = 0;
    std::unique_ptr<std::uint8_t[]> packed;
    std::size_t packedBound = 0;
    std::unique_ptr<std::uint8_t[]> scratch;
    z_stream scan{};
    bool scanReady = false;

    ~Memory()
    {
        if (compressor)
            libdeflate_free_compressor(compressor);
        if (scanReady)
            inflateEnd(&scan);
    }
};

PieceDeflater::PieceDeflater(Sink sink, std::size_t pieceBytes, int level)
    : sink_(std::move(sink))
    , pieceBytes_(std::clamp<std::size_t>(pieceBytes, 1, kLargestPiece))
    , level_(level)
{
}

PieceDeflater::~PieceDeflater() = default;

void PieceDeflater::Release() { memory_.reset(); }

bool PieceDeflater::Fail(bool memory)
{
    failed_ = true;
    (memory ? outOfMemory_ : compressionFailed_) = true;
    Release();
    return false;
}

bool PieceDeflater::Emit(const std::uint8_t* bytes, std::size_t count)
{
    if (count > 0 && !sink_(bytes, count)) {
        failed_ = true;
        Release();
        return false;
    }
    written_ += count;
    return true;
}

bool PieceDeflater::Begin(const std::uint8_t* prefix, std::size_t count)
{
    Release();
    failed_ = outOfMemory_ = compressionFailed_ = false;
    adler_ = 1;
    body_ = 0;
    written_ = 0;
    prefixCount_ = count;
    if (count > kMaxPrefix || (count > 0 && !prefix)) {
        failed_ = true;
        return false;
    }
    // Everything a stream needs is had here, once: a build never finds
    // memory missing halfway through.
    auto memory = std::unique_ptr<Memory>(new (std::nothrow) Memory);
    if (!memory)
        return Fail(true);
    memory->compressor = libdeflate_alloc_compressor(level_);
    if (!memory->compressor)
        return Fail(true);
    memory->packedBound = libdeflate_deflate_compress_bound(memory->compressor, pieceBytes_);
    memory->piece.reset(new (std::nothrow) std::uint8_t[pieceBytes_]);
    memory->packed.reset(new (std::nothrow) std::uint8_t[memory->packedBound + kEndSlack]);
    memory->scratch.reset(new (std::nothrow) std::uint8_t[kScanBytes]);
    if (!memory->piece || !memory->packed || !memory->scratch)
        return Fail(true);
    if (inflateInit2(&memory->scan, -15) != Z_OK)
        return Fail(true);
    memory->scanReady = true;
    memory_ = std::move(memory);

    std::uint8_t head[2 + 5];
    ZlibHeader(level_, head);
    std::size_t headBytes = 2;
    if (count > 0) {
        // A stored block that is not the last: its length and the length's
        // complement, then the bytes as they are.
        head[2] = 0x00;
        head[3] = static_cast<std::uint8_t>(count);
        head[4] = static_cast<std::uint8_t>(count >> 8);
        head[5] = static_cast<std::uint8_t>(~count);
        head[6] = static_cast<std::uint8_t>(~count >> 8);
        headBytes = 7;
    }
    return Emit(head, headBytes) && Emit(prefix, count);
}

bool PieceDeflater::Add(const std::uint8_t* data, std::size_t size)
{
    if (failed_ || !memory_ || (!data && size > 0))
        return false;
    while (size > 0) {
        const std::size_t take = std::min(size, pieceBytes_ - memory_->filled);
        std::memcpy(memory_->piece.get() + memory_->filled, data, take);
        memory_->filled += take;
        body_ += take;
        data += take;
        size -= take;
        if (memory_->filled == pieceBytes_ && !DeflatePiece(false))
            return false;
    }
    return true;
}

bool PieceDeflater::DeflatePiece(bool last)
{
    Memory& m = *memory_;
    std::uint8_t* packed = m.packed.get();
    const std::size_t count = m.filled;
    std::size_t size = libdeflate_deflate_compress(m.compressor, m.piece.get(), count, packed, m.packedBound);
    if (size == 0)
        return Fail(false);
    adler_ = libdeflate_adler32(adler_, m.piece.get(), count);
    m.filled = 0;
    if (!last) {
        std::uint64_t start = 0, end = 0;
        if (!FindLastBlock(m.scan, packed, size, m.scratch.get(), start, end) || end > std::uint64_t{size} * 8)
            return Fail(false);
        // The block is not the last after all, and an empty stored block
        // (three zero bits, zeros to the byte's end, length 0 and its
        // complement) ends the piece on a byte boundary.
        packed[start / 8] &= static_cast<std::uint8_t>(~(1u << (start % 8)));
        const std::size_t through = static_cast<std::size_t>((end + 3 + 7) / 8);
        const std::size_t first = static_cast<std::size_t>(end / 8);
        for (std::size_t b = first; b < through; ++b)
            packed[b] = b == first ? static_cast<std::uint8_t>(packed[b] & ((1u << (end % 8)) - 1)) : 0;
        const std::uint8_t emptyStored[4] = {0x00, 0x00, 0xFF, 0xFF};
        std::memcpy(packed + through, emptyStored, sizeof emptyStored);
        size = through + sizeof emptyStored;
    }
    return Emit(packed, size);
}

bool PieceDeflater::Finish(const std::uint8_t* finalPrefix)
{
    if (failed_ || !memory_ || (prefixCount_ > 0 && !finalPrefix))
        return false;
    if (!DeflatePiece(true))
        return false;
    std::uint32_t adler = adler_;
    if (prefixCount_ > 0) {
        const uLong head = adler32(adler32(0, nullptr, 0), finalPrefix, static_cast<uInt>(prefixCount_));
        adler = static_cast<std::uint32_t>(adler32_combine(head, adler_, static_cast<z_off_t>(body_)));
    }
    const std::uint8_t check[4] = {static_cast<std::uint8_t>(adler >> 24), static_cast<std::uint8_t>(adler >> 16),
        static_cast<std::uint8_t>(adler >> 8), static_cast<std::uint8_t>(adler)};
    const bool ok = Emit(check, sizeof check);
    Release();
    return ok;
}
