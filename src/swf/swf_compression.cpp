#include "swf/swf_compression.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "core/file_ops.h"
#include "swf/swf_reader.h"

namespace {

// Movies stream through buffers of a fixed size: no more of a file is held
// in memory, and large enough that a movie takes few reads and writes.
constexpr std::size_t kChunk = 64 * 1024;

struct FileCloser {
    void operator()(FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

bool Signature(const Path& path, char first, char* out)
{
    FilePtr f(path.OpenFile("rb"));
    if (!f)
        return false;
    char sig[3];
    if (std::fread(sig, 1, 3, f.get()) != 3)
        return false;
    if (out)
        *out = sig[0];
    return (first == 0 ? (sig[0] == 'F' || sig[0] == 'C') : sig[0] == first) && sig[1] == 'W' && sig[2] == 'S';
}

bool WriteFd(int fd, const void* data, std::size_t count)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (count > 0) {
        const ssize_t n = ::write(fd, p, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            NoteWriteError(n == 0 ? ENOSPC : errno);
            return false;
        }
        p += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// Opens the source, checks its signature and copies the version and length
// behind the new signature into the destination. The length is the whole
// movie's, header included; a movie announcing more than maxLength is
// refused before the destination is made.
bool Start(const Path& source, const char* expected, const char* replacement, FilePtr& in, AtomicFile& out,
    const Path& destination, bool replace, std::uint64_t maxLength, std::uint32_t* length)
{
    in.reset(source.OpenFile("rb"));
    if (!in)
        return false;
    std::uint8_t head[8];
    if (std::fread(head, 1, 8, in.get()) != 8 || std::memcmp(head, expected, 3) != 0)
        return false;
    const std::uint32_t announced = static_cast<std::uint32_t>(head[4]) | static_cast<std::uint32_t>(head[5]) << 8
        | static_cast<std::uint32_t>(head[6]) << 16 | static_cast<std::uint32_t>(head[7]) << 24;
    if (announced > maxLength)
        return false;
    if (length)
        *length = announced;
    if (!out.Open(destination, nullptr, replace))
        return false;
    std::memcpy(head, replacement, 3);
    return WriteFd(out.FileDescriptor(), head, 8);
}

} // namespace

bool IsSwfFile(const Path& path) { return Signature(path, 0, nullptr); }

bool IsCompressedSwfFile(const Path& path) { return Signature(path, 'C', nullptr); }

bool CompressSwf(const Path& source, const Path& destination, bool replace)
{
    FilePtr in;
    AtomicFile out;
    if (!Start(source, "FWS", "CWS", in, out, destination, replace, kSwfLengthUnlimited, nullptr))
        return false;
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK)
        return false;
    std::vector<std::uint8_t> inBuffer(kChunk);
    std::vector<std::uint8_t> outBuffer(kChunk);
    std::uint8_t* const inBuf = inBuffer.data();
    std::uint8_t* const outBuf = outBuffer.data();
    bool ok = true;
    int flush = Z_NO_FLUSH;
    int rc = Z_OK;
    while (ok && rc != Z_STREAM_END) {
        if (z.avail_in == 0 && flush == Z_NO_FLUSH) {
            const std::size_t n = std::fread(inBuf, 1, kChunk, in.get());
            if (n == 0) {
                if (std::ferror(in.get()))
                    ok = false;
                flush = Z_FINISH;
            }
            z.next_in = inBuf;
            z.avail_in = static_cast<uInt>(n);
        }
        z.next_out = outBuf;
        z.avail_out = kChunk;
        rc = deflate(&z, flush);
        if (rc == Z_STREAM_ERROR || (rc == Z_BUF_ERROR && flush == Z_FINISH && z.avail_out == kChunk))
            ok = false;
        if (ok && !WriteFd(out.FileDescriptor(), outBuf, kChunk - z.avail_out))
            ok = false;
    }
    if (deflateEnd(&z) != Z_OK)
        ok = false;
    if (!ok) {
        out.Abort();
        return false;
    }
    return out.Commit();
}

bool DecompressSwf(const Path& source, const Path& destination, bool replace, std::uint64_t maxLength)
{
    FilePtr in;
    AtomicFile out;
    std::uint32_t length = 0;
    if (!Start(source, "CWS", "FWS", in, out, destination, replace, maxLength, &length))
        return false;
    // A few bytes of deflate data can inflate to gigabytes; nothing past the
    // length the header announces is ever written.
    std::uint64_t room = length > 8 ? length - 8 : 0;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    std::vector<std::uint8_t> inBuffer(kChunk);
    std::vector<std::uint8_t> outBuffer(kChunk);
    std::uint8_t* const inBuf = inBuffer.data();
    std::uint8_t* const outBuf = outBuffer.data();
    bool ended = false;
    bool ok = true;
    while (ok && !ended) {
        if (z.avail_in == 0) {
            const std::size_t n = std::fread(inBuf, 1, kChunk, in.get());
            if (n == 0) {
                ok = false; // the zlib stream ends early
                break;
            }
            z.next_in = inBuf;
            z.avail_in = static_cast<uInt>(n);
        }
        do {
            z.next_out = outBuf;
            z.avail_out = kChunk;
            const int rc = inflate(&z, Z_SYNC_FLUSH);
            if (rc == Z_STREAM_END)
                ended = true;
            else if (rc != Z_OK && rc != Z_BUF_ERROR)
                ok = false;
            const std::size_t produced = kChunk - z.avail_out;
            if (ok && produced > room)
                ok = false; // the movie is longer than its header says
            if (ok && !WriteFd(out.FileDescriptor(), outBuf, produced))
                ok = false;
            if (ok)
                room -= produced;
        } while (ok && !ended && z.avail_out == 0);
    }
    inflateEnd(&z);
    if (!ok || !ended) {
        out.Abort();
        return false;
    }
    return out.Commit();
}

bool DecompressSwfInPlace(const Path& path, bool viaBackup)
{
    if (!IsCompressedSwfFile(path))
        return true;
    if (viaBackup) {
        Path backup;
        if (!backup.RenameToBackup(path, true))
            return false;
        return DecompressSwf(backup, path, false);
    }
    // The plain movie is written beside the compressed one and renamed over
    // it, so a failure leaves the compressed file and no temporary file.
    return DecompressSwf(path, path, true);
}

std::vector<std::uint8_t> InflateSwfPrefix(const std::uint8_t* bytes, std::size_t size, std::size_t limit)
{
    std::vector<std::uint8_t> plain(limit);
    std::copy_n(bytes, 8, plain.begin());
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    z.next_in = const_cast<Bytef*>(bytes + 8);
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(size - 8, 1u << 30));
    z.next_out = plain.data() + 8;
    z.avail_out = static_cast<uInt>(limit - 8);
    int status = Z_OK;
    while (status == Z_OK && z.avail_out > 0)
        status = inflate(&z, Z_SYNC_FLUSH);
    plain.resize(limit - z.avail_out);
    inflateEnd(&z);
    return plain;
}

bool ReadSwfHeaderFromMemory(const std::uint8_t* bytes, std::size_t size, SwfHeader& header, bool* compressed)
{
    // The longest header: 8 bytes, a rectangle of four 31-bit values (17
    // bytes), the rate and the frame count.
    constexpr std::size_t kLongestHeader = 8 + 17 + 4;
    if (bytes == nullptr || size < 8 || (bytes[0] != 'F' && bytes[0] != 'C') || bytes[1] != 'W' || bytes[2] != 'S')
        return false;
    std::vector<std::uint8_t> plain(bytes, bytes + std::min(size, kLongestHeader));
    if (bytes[0] == 'C') {
        plain = InflateSwfPrefix(bytes, size, kLongestHeader);
        if (plain.empty())
            return false;
        plain[0] = 'F';
    }
    // The reader would read zeros past the bytes it has: a header cut short
    // is no header.
    if (plain.size() < 9)
        return false;
    const std::size_t rectBits = 5 + 4 * std::size_t(plain[8] >> 3);
    if (plain.size() < 8 + (rectBits + 7) / 8 + 4)
        return false;
    SwfReader reader;
    if (!reader.OpenMemory(plain.data(), plain.size(), true, static_cast<std::uint32_t>(plain.size()), false))
        return false;
    header = reader.header;
    if (compressed)
        *compressed = bytes[0] == 'C';
    return true;
}
