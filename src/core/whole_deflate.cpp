#include "core/whole_deflate.h"

#include <libdeflate.h>

#include <memory>
#include <new>

namespace {

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorFree>;

// A compressor holds a few hundred KiB of tables; a build deflates many
// small bitmaps, so each thread keeps the one of the level it used last.
libdeflate_compressor* CompressorFor(int level)
{
    thread_local Compressor kept;
    thread_local int keptLevel = -1;
    if (!kept || keptLevel != level) {
        kept.reset(libdeflate_alloc_compressor(level));
        keptLevel = kept ? level : -1;
    }
    return kept.get();
}

} // namespace

bool DeflateWhole(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out, int level)
{
    if (!data && size > 0)
        return false;
    libdeflate_compressor* compressor = CompressorFor(level);
    if (!compressor)
        return false;
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, size);
    const std::size_t before = out.size();
    // The bound of a huge input can wrap; such an input is refused.
    if (bound < size || bound > out.max_size() - before)
        return false;
    try {
        out.resize(before + bound);
    } catch (const std::bad_alloc&) {
        out.resize(before);
        return false;
    } catch (const std::length_error&) {
        out.resize(before);
        return false;
    }
    const std::size_t written = libdeflate_zlib_compress(compressor, data, size, out.data() + before, bound);
    out.resize(before + written);
    return written > 0;
}

std::size_t DeflateWholeBound(std::size_t size, int level)
{
    libdeflate_compressor* compressor = CompressorFor(level);
    if (!compressor)
        return 0;
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, size);
    return bound < size ? 0 : bound;
}

std::size_t DeflateWholeInto(
    const std::uint8_t* data, std::size_t size, std::uint8_t* out, std::size_t capacity, int level)
{
    if ((!data && size > 0) || !out)
        return 0;
    libdeflate_compressor* compressor = CompressorFor(level);
    return compressor ? libdeflate_zlib_compress(compressor, data, size, out, capacity) : 0;
}
