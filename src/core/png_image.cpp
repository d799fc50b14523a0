/*
 * Decodes PNG bytes into pixel, alpha and background buffers, and encodes RGB rows as PNG bytes,
 * both through libpng. A load reads the whole file into memory, and Decode then sets libpng's
 * transforms so that the rows come out with 3 or 4 channels of 8 bits. Errors inside libpng come
 * back by longjmp to the setjmp in Decode or EncodeRgbPng, so what must be freed after an error
 * has to be reachable from something made before that setjmp.
 */
#include "core/png_image.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>

namespace {

struct MemorySource {
    const uint8_t* data;
    size_t length;
    size_t offset;
};

// libpng asks for exact byte counts; asking for more than remains means the
// data is truncated, which fails the decode instead of reading past the end.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* src = static_cast<MemorySource*>(png_get_io_ptr(png));
    // The offset never passes the length, so this subtraction cannot wrap, while offset + count
    // could. With 20 bytes and the offset at 16, a request for 4 passes and one for 5 fails.
    if (src == nullptr || count > src->length - src->offset) {
        png_error(png, "read past the end of the data");
        return;
    }
    std::memcpy(out, src->data + src->offset, count);
    src->offset += count;
}

// libpng requires that an error handler does not return. The jump makes setjmp return 1 in the
// function using libpng; the message is dropped.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void OnWarning(png_structp, png_const_charp) { }

// Decode declares this before its setjmp, so the destructor frees the libpng structures on each
// return after that, an error's included.
struct ReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadState()
    {
        if (png != nullptr)
            png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
};

} // namespace

PngImage::PngImage() = default;

PngImage::~PngImage() { FreeExtras(); }

void PngImage::FreeExtras()
{
    delete[] background_;
    background_ = nullptr;
    delete[] alpha_;
    alpha_ = nullptr;
}

void PngImage::Clear()
{
    delete[] background_;
    background_ = nullptr;
}

bool PngImage::LoadFile(const Path& path)
{
    std::vector<uint8_t> bytes;
    return ReadImageFile(path, &bytes) && Decode(bytes.data(), bytes.size());
}

bool PngImage::Decode(const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr || length < 8 || png_sig_cmp(bytes, 0, 8) != 0)
        return false;

    ReadState state;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (state.png == nullptr)
        return false;
    state.info = png_create_info_struct(state.png);
    if (state.info == nullptr)
        return false;

    // Reading starts at 8 because the signature has been checked already; png_set_sig_bytes must
    // be told the same number.
    MemorySource source{bytes, length, 8};
    // Everything made inside the protected region lives in this block, reached
    // through a pointer that never changes, so that a longjmp out of libpng
    // leaves no stale local and leaks nothing.
    struct Scratch {
        std::vector<uint8_t> decoded;
        std::vector<png_bytep> rows;
        std::unique_ptr<uint8_t[]> pixels, alpha, background;
    };
    auto scratchOwner = std::make_unique<Scratch>();
    Scratch* const scratch = scratchOwner.get();

    if (setjmp(png_jmpbuf(state.png)) != 0)
        return false;

    png_set_read_fn(state.png, &source, ReadFromMemory);
    png_set_sig_bytes(state.png, 8);
    // Set before png_read_info, so that an oversized picture or chunk is refused before memory is
    // taken for it.
    png_set_user_limits(state.png, kMaxImageDimension, kMaxImageDimension);
    png_set_chunk_malloc_max(state.png, 8u * 1024 * 1024);
    png_read_info(state.png, state.info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0, compression = 0, filter = 0;
    png_get_IHDR(state.png, state.info, &width, &height, &bitDepth, &colorType, &interlace, &compression, &filter);

    if (bitDepth == 16)
        png_set_strip_16(state.png);
    // Expanding turns palette entries into RGB, a tRNS chunk into alpha and small grey samples
    // into 8 bits: a 4-bit 15 becomes 255. Grey is then widened to RGB below, which leaves 3 or 4
    // channels.
    if (colorType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8 || png_get_valid(state.png, state.info, PNG_INFO_tRNS))
        png_set_expand(state.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(state.png);

    png_color_16p fileBackground = nullptr;
    if (png_get_bKGD(state.png, state.info, &fileBackground) && fileBackground != nullptr) {
        // The colour is in the file's own form, hence the 1 that asks libpng to expand it.
        // Compositing removes the alpha, so a picture with this chunk ends with 3 channels and no
        // alpha buffer.
        png_set_background(state.png, fileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
        scratch->background.reset(new uint8_t[3]);
        scratch->background[0] = uint8_t(fileBackground->red & 0xFF);
        scratch->background[1] = uint8_t(fileBackground->green & 0xFF);
        scratch->background[2] = uint8_t(fileBackground->blue & 0xFF);
    }
    double fileGamma = 0.0;
    // Without a gAMA chunk the samples stay as stored. A file gamma of 0.45455 times 2.2 is about
    // 1, which also leaves them unchanged.
    if (png_get_gAMA(state.png, state.info, &fileGamma))
        png_set_gamma(state.png, 2.2, fileGamma);
    if (interlace != PNG_INTERLACE_NONE)
        png_set_interlace_handling(state.png);

    // The row size, channel count and colour type describe the transformed rows only after this
    // call. The interlace, compression and filter values keep what the first png_get_IHDR gave.
    png_read_update_info(state.png, state.info);
    png_get_IHDR(state.png, state.info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    const size_t rowBytes = png_get_rowbytes(state.png, state.info);
    const uint32_t channels = png_get_channels(state.png, state.info);
    if (channels != 3 && channels != 4)
        png_error(state.png, "unexpected channel count");
    const uint64_t pixelBytes = ImageByteCount(width, height, channels);
    // The product is taken in 64 bits so that it cannot wrap before the comparison. The row check
    // guarantees that the copy loop below stays inside each decoded row.
    if (pixelBytes == 0 || rowBytes < size_t(width) * channels || uint64_t(rowBytes) * height > kMaxImageBytes)
        png_error(state.png, "picture too large");

    scratch->pixels.reset(new (std::nothrow) uint8_t[pixelBytes]);
    if (channels == 4)
        scratch->alpha.reset(new (std::nothrow) uint8_t[size_t(width) * height]);
    bool allocated = scratch->pixels != nullptr && (channels != 4 || scratch->alpha != nullptr);
    try {
        scratch->decoded.resize(rowBytes * height);
        scratch->rows.resize(height);
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    if (!allocated)
        png_error(state.png, "out of memory");
    for (png_uint_32 y = 0; y < height; ++y)
        scratch->rows[y] = scratch->decoded.data() + size_t(y) * rowBytes;
    png_read_image(state.png, scratch->rows.data());
    // Reads on to the end chunk, so data cut off after the pixels still fails while the old image
    // is intact.
    png_read_end(state.png, nullptr);

    uint8_t* alpha = scratch->alpha.get();
    // Packs the rows without padding; a 4-channel picture keeps its alpha in the pixels and gets a
    // separate copy. At width 2, row 1 starts at pixel byte 8, and its alpha bytes 2 and 3 come
    // from src[3] and src[7].
    for (png_uint_32 y = 0; y < height; ++y) {
        const uint8_t* src = scratch->rows[y];
        std::memcpy(scratch->pixels.get() + size_t(y) * width * channels, src, size_t(width) * channels);
        if (alpha != nullptr)
            for (png_uint_32 x = 0; x < width; ++x)
                alpha[size_t(y) * width + x] = src[x * 4 + 3];
    }

    // Only now, with everything decoded, is the image's old content replaced.
    FreeExtras();
    AdoptPixels(scratch->pixels.release(), uint32_t(pixelBytes));
    alpha_ = scratch->alpha.release();
    background_ = scratch->background.release();
    width_ = width;
    height_ = height;
    bitsPerPixel_ = uint16_t(channels * 8);
    channels_ = channels;
    colorType_ = colorType;
    interlaceType_ = interlace;
    compressionType_ = compression;
    filterType_ = filter;
    return true;
}

namespace {

void WriteToVector(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

// libpng's default flush would treat the vector as a FILE, so an empty function has to be given.
void FlushNothing(png_structp) { }

} // namespace

bool EncodeRgbPng(const uint8_t* rgb, uint32_t width, uint32_t height, size_t rowBytes, std::vector<uint8_t>* out)
{
    // A row may be longer than width * 3, and the extra bytes are skipped: at width 5, rowBytes
    // can be 16 with 15 bytes used.
    if (rgb == nullptr || out == nullptr || ImageByteCount(width, height, 3) == 0 || rowBytes < size_t(width) * 3)
        return false;
    out->clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Neither png nor info changes after this point, so both are still valid here after a longjmp.
    // Partial output is cleared.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        out->clear();
        return false;
    }
    png_set_write_fn(png, out, WriteToVector, FlushNothing);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgb + size_t(y) * rowBytes));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
