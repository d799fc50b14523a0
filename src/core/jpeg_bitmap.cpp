/*
 * Turns RGB pixels into a JPEG stream and a JPEG stream into RGB pixels through libjpeg, with
 * libjpeg's fatal errors reported as a false return. Encode and Decode each keep the codec's state
 * in a heap object whose destructor releases it on every way out, and install callbacks that jump
 * back into them. The image's own members change only after the codec has finished, when the
 * finished block is handed to AdoptPixels. FindJpegSpan is separate: it only looks for markers in
 * a run of bytes.
 */
#include "core/jpeg_bitmap.h"

// libjpeg's header needs the standard types declared first.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg's default error handling ends the process; this one jumps back to
// the caller, which then reports failure.
struct ErrorManager {
    // Must stay the first member: libjpeg hands the callbacks a pointer to this base, and they
    // cast it back to the whole ErrorManager.
    jpeg_error_mgr base;
    jmp_buf jump;
    bool truncated = false;
};

// libjpeg requires that error_exit does not return. The jump lands at the setjmp in Encode or
// Decode, which returns false and lets its State clean up.
[[noreturn]] void OnFatal(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level)
{
    // A stream that ends early is only a warning to libjpeg, which pads the
    // picture with grey; we treat the picture as broken.
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    // Negative levels are warnings; the others are trace messages and are ignored.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        err->truncated = true;
}

void InitErrors(ErrorManager* err)
{
    // Has to come first, since it fills in every callback and would overwrite the two set below.
    jpeg_std_error(&err->base);
    err->base.error_exit = OnFatal;
    err->base.emit_message = OnMessage;
    err->truncated = false;
}

// A destination that grows: when the block is full it is doubled and the
// bytes written so far are kept.
struct GrowingDestination {
    // First member for the same reason as in ErrorManager: the callbacks cast cinfo->dest back to
    // this struct.
    jpeg_destination_mgr base;
    // Owned here until Encode hands it over; State's destructor frees whatever is still set.
    uint8_t* block = nullptr;
    size_t capacity = 0;
    size_t written = 0;
    bool failed = false;
};

void InitDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<GrowingDestination*>(cinfo->dest);
    dest->base.next_output_byte = dest->block;
    dest->base.free_in_buffer = dest->capacity;
    dest->written = 0;
}

// For a 1 × 1 picture the block starts at 3 + 1024 = 1027 bytes; the first call makes it 2054, and
// writing goes on at offset 1027 with 1027 bytes free.
boolean GrowDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<GrowingDestination*>(cinfo->dest);
    // libjpeg calls this only when the whole block is used.
    size_t used = dest->capacity;
    size_t bigger = dest->capacity * 2;
    // The allocation must not throw, because an exception would have to pass through libjpeg's C
    // frames.
    uint8_t* block = bigger > kMaxImageBytes ? nullptr : new (std::nothrow) uint8_t[bigger];
    if (block == nullptr) {
        dest->failed = true;
        // Does not return: it ends in OnFatal. The old block is still in dest, so State frees it.
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    }
    std::memcpy(block, dest->block, used);
    delete[] dest->block;
    dest->block = block;
    dest->capacity = bigger;
    dest->base.next_output_byte = block + used;
    dest->base.free_in_buffer = bigger - used;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<GrowingDestination*>(cinfo->dest);
    // With a capacity of 1027 and 400 bytes still free, 627 bytes were written.
    dest->written = dest->capacity - dest->base.free_in_buffer;
}

} // namespace

JpegBitmap::JpegBitmap() = default;
JpegBitmap::~JpegBitmap() = default;

void JpegBitmap::Clear() { }

void JpegBitmap::SetQuality(int32_t quality) { quality_ = quality < 0 ? 0 : quality > 100 ? 100 : uint32_t(quality); }

bool JpegBitmap::Encode(uint32_t width, uint32_t height, uint16_t, const uint8_t* pixels)
{
    const uint64_t rgbBytes = ImageByteCount(width, height, 3);
    if (pixels == nullptr || rgbBytes == 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        return false;

    // Held behind pointers that stay fixed across the longjmp.
    struct State {
        // Locals changed between setjmp and longjmp have indeterminate values afterwards.
        // Everything that changes therefore lives in this heap object, and the pointers to it are
        // set before setjmp.
        ErrorManager err;
        jpeg_compress_struct cinfo;
        GrowingDestination dest;
        // Set only once creation has returned, so a failure inside it does not lead to destroying
        // a half-made compressor.
        bool created = false;
        ~State()
        {
            if (created)
                jpeg_destroy_compress(&cinfo);
            delete[] dest.block;
        }
    };
    auto owner = std::make_unique<State>();
    State* const s = owner.get();
    s->dest.capacity = size_t(rgbBytes) + 1024;
    s->dest.block = new (std::nothrow) uint8_t[s->dest.capacity];
    if (s->dest.block == nullptr)
        return false;

    InitErrors(&s->err);
    s->cinfo.err = &s->err.base;
    // Must precede the first libjpeg call, since creating the compressor can already report a
    // fatal error.
    if (setjmp(s->err.jump) != 0)
        return false;
    jpeg_create_compress(&s->cinfo);
    s->created = true;
    s->dest.base.init_destination = InitDestination;
    s->dest.base.empty_output_buffer = GrowDestination;
    s->dest.base.term_destination = TermDestination;
    // Set after creation, which clears the struct except for its error manager.
    s->cinfo.dest = &s->dest.base;
    s->cinfo.image_width = width;
    s->cinfo.image_height = height;
    s->cinfo.input_components = 3;
    s->cinfo.in_color_space = JCS_RGB;
    // Reads in_color_space, so that must be set already; it also sets a default quality, so
    // jpeg_set_quality has to follow.
    jpeg_set_defaults(&s->cinfo);
    jpeg_set_quality(&s->cinfo, int(quality_), TRUE);
    jpeg_start_compress(&s->cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline itself. At width 10, row 3 starts at byte 3 * 10
    // * 3 = 90.
    while (s->cinfo.next_scanline < s->cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + size_t(s->cinfo.next_scanline) * width * 3);
        jpeg_write_scanlines(&s->cinfo, &row, 1);
    }
    jpeg_finish_compress(&s->cinfo);
    if (s->dest.failed || s->dest.capacity > 0xFFFFFFFFu)
        return false;

    width_ = width;
    height_ = height;
    bitsPerPixel_ = 24;
    encodedLength_ = uint32_t(s->dest.written);
    AdoptPixels(s->dest.block, uint32_t(s->dest.capacity));
    // The image holds the block now; without this, State's destructor would free it as well.
    s->dest.block = nullptr;
    return true;
}

bool JpegBitmap::LoadFile(const Path& path)
{
    std::vector<uint8_t> bytes;
    return ReadImageFile(path, &bytes) && Decode(bytes.data(), bytes.size());
}

bool JpegBitmap::Decode(const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr || length < 4)
        return false;
    struct State {
        ErrorManager err;
        jpeg_decompress_struct cinfo;
        bool created = false;
        std::unique_ptr<uint8_t[]> pixels;
        ~State()
        {
            if (created)
                jpeg_destroy_decompress(&cinfo);
        }
    };
    auto owner = std::make_unique<State>();
    State* const s = owner.get();
    InitErrors(&s->err);
    s->cinfo.err = &s->err.base;
    if (setjmp(s->err.jump) != 0)
        return false;
    jpeg_create_decompress(&s->cinfo);
    s->created = true;
    // libjpeg reads straight from the caller's bytes, which must stay valid until decoding ends.
    jpeg_mem_src(&s->cinfo, bytes, (unsigned long)length);
    if (jpeg_read_header(&s->cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    // Four-component pictures cannot become RGB here: refuse them rather than
    // show wrong colours.
    if (s->cinfo.jpeg_color_space == JCS_CMYK || s->cinfo.jpeg_color_space == JCS_YCCK || s->cinfo.num_components == 4)
        return false;
    s->cinfo.out_color_space = JCS_RGB;
    // The size comes from the header alone, so an unacceptable picture is refused before any pixel
    // memory is allocated.
    const uint64_t bytesNeeded = ImageByteCount(s->cinfo.image_width, s->cinfo.image_height, 3);
    if (bytesNeeded == 0)
        return false;
    jpeg_start_decompress(&s->cinfo);
    const uint32_t width = s->cinfo.output_width, height = s->cinfo.output_height;
    if (s->cinfo.output_components != 3 || ImageByteCount(width, height, 3) != bytesNeeded)
        return false;
    s->pixels.reset(new (std::nothrow) uint8_t[bytesNeeded]);
    if (s->pixels == nullptr)
        return false;
    while (s->cinfo.output_scanline < height) {
        JSAMPROW row = s->pixels.get() + size_t(s->cinfo.output_scanline) * width * 3;
        if (jpeg_read_scanlines(&s->cinfo, &row, 1) != 1)
            return false;
        // Checked after each row, so a stream that ends early stops here instead of being padded
        // down to the last row.
        if (s->err.truncated)
            return false;
    }
    // This reads on to the end-of-image marker and may itself run out of data, hence one more
    // check of the flag.
    jpeg_finish_decompress(&s->cinfo);
    if (s->err.truncated)
        return false;

    width_ = width;
    height_ = height;
    bitsPerPixel_ = 24;
    // The block now holds pixels, so no JPEG length from an earlier Encode may remain.
    encodedLength_ = 0;
    AdoptPixels(s->pixels.release(), uint32_t(bytesNeeded));
    return true;
}

// For FF D8 00 FF D8 01 FF D9 the second FF D8 moves the start to offset 3; the end marker at
// offset 6 then gives a length of 6 + 2 - 3 = 5.
const uint8_t* FindJpegSpan(const uint8_t* bytes, size_t length, size_t* outLength)
{
    if (bytes == nullptr)
        return nullptr;
    const uint8_t* start = nullptr;
    size_t i = 0;
    while (i + 1 < length) {
        if (bytes[i] != 0xFF) {
            ++i;
            continue;
        }
        if (bytes[i + 1] == 0xD8) {
            start = bytes + i;
            i += 2;
        } else if (bytes[i + 1] == 0xD9 && start != nullptr) {
            if (outLength != nullptr)
                *outLength = size_t(bytes + i + 2 - start);
            return start;
        } else {
            // Moves by one byte only, so that in FF FF D9 the second FF is still tried as the
            // start of a marker.
            ++i;
        }
    }
    return nullptr;
}
