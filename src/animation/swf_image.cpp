/*
 * Turns RGB pixels or a JPEG file into a bitmap tag held by a BitmapResult. The lossless encoders
 * share one path: check the size, lay the pixels out as the format wants them, compress the whole
 * block, then wrap it in a tag. The JPEG encoders hand over finished JPEG data instead. All of
 * them store their tag through Finish as the very last step, which is what keeps the result
 * unchanged when anything fails earlier. The returned pointer is only a view of the tag that the
 * result owns.
 */
#include "animation/swf_image.h"

#include <memory>
#include <vector>

#include "core/crc32.h"
#include "core/image.h"
#include "core/jpeg_bitmap.h"
#include "core/jpeg_marker_rewriter.h"
#include "core/octree_quantizer.h"
#include "core/path.h"
#include "swf/bitmap_tags.h"
#include "swf/swf_styles.h"
#include "swf/swf_values.h"

namespace {

// The tag stores width and height in 16 bits, so a larger side would be cut off by the casts in
// LosslessTag.
constexpr std::uint32_t kMaxBitmapSide = 65535;

// A byte count of zero from ImageByteCount also refuses the size, so the encoders can allocate
// their buffers after this test.
bool UsableSize(std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel)
{
    return width <= kMaxBitmapSide && height <= kMaxBitmapSide && ImageByteCount(width, height, bytesPerPixel) != 0;
}

// The zlib stream of the data; empty when compressing fails.
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data)
{
    // The compressed buffer is owned by packed and copied into a vector, so callers need only test
    // for empty to notice a failure.
    std::uint32_t length = 0;
    std::unique_ptr<std::uint8_t[]> packed(
        ZCompressBuffer(data.data(), static_cast<std::uint32_t>(data.size()), &length));
    if (!packed)
        return {};
    return std::vector<std::uint8_t>(packed.get(), packed.get() + length);
}

// Assigning the tag deletes one still held from an earlier call, so a pointer returned by that
// call is no longer valid. Call this only when nothing can fail any more.
SwfCharacterTag* Finish(
    BitmapResult& result, std::unique_ptr<SwfCharacterTag> tag, std::uint32_t width, std::uint32_t height)
{
    result.width = width;
    result.height = height;
    result.tag = std::move(tag);
    return result.tag.get();
}

// The casts to 16 bits rely on the caller having passed UsableSize. The id 1 is a placeholder that
// the caller replaces.
std::unique_ptr<DefineBitsLosslessTag> LosslessTag(
    std::uint8_t format, const std::vector<std::uint8_t>& packed, std::uint32_t width, std::uint32_t height)
{
    auto tag = std::make_unique<DefineBitsLosslessTag>(format);
    tag->SetId(1);
    tag->SetWidth(static_cast<std::uint16_t>(width));
    tag->SetHeight(static_cast<std::uint16_t>(height));
    tag->SetData(packed.data(), static_cast<std::uint32_t>(packed.size()));
    return tag;
}

SwfCharacterTag* Encode24(BitmapResult& result, const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height)
{
    if (!UsableSize(width, height, 4))
        return nullptr;
    // Widened before multiplying, because two sides of up to 65535 have a product close to the
    // limit of 32 bits and the factor 4 would pass it.
    const std::size_t count = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> data(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        // Each pixel takes four bytes, the first one unused and zero, then red, green and blue.
        // Rows are thus multiples of 4 bytes without padding.
        data[i * 4] = 0;
        data[i * 4 + 1] = pixels[i * 3];
        data[i * 4 + 2] = pixels[i * 3 + 1];
        data[i * 4 + 3] = pixels[i * 3 + 2];
    }
    const std::vector<std::uint8_t> packed = Deflate(data);
    if (packed.empty())
        return nullptr;
    return Finish(result, LosslessTag(5, packed, width, height), width, height);
}

// Scales 0..255 to 0..31 with rounding to the nearest step: 128 gives 15.56 + 0.5 and so 16, and
// 255 gives 31.5 and so 31.
std::uint32_t To5Bits(std::uint8_t c)
{
    const auto v = static_cast<std::uint32_t>(c * 31.0 / 255.0 + 0.5);
    return v > 31 ? 31 : v;
}

SwfCharacterTag* Encode15(BitmapResult& result, const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height)
{
    // Checked with one pixel more, since an odd row is padded by one 2-byte pixel: a width of 3
    // needs 8 bytes, as a width of 4 does.
    if (!UsableSize(width + 1, height, 2))
        return nullptr;
    // Rows are padded to a multiple of 4 bytes.
    const std::size_t stride = 2 * static_cast<std::size_t>(width) + ((width & 1) ? 2 : 0);
    std::vector<std::uint8_t> data(stride * height, 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
            // Five bits each for red, green and blue, with the top bit zero, stored high byte
            // first. Pure red gives 31 << 10 = 0x7C00, written as 7C 00.
            const std::uint32_t v = (To5Bits(p[0]) << 10) | (To5Bits(p[1]) << 5) | To5Bits(p[2]);
            data[y * stride + x * 2] = static_cast<std::uint8_t>(v >> 8);
            data[y * stride + x * 2 + 1] = static_cast<std::uint8_t>(v & 0xFF);
        }
    }
    const std::vector<std::uint8_t> packed = Deflate(data);
    if (packed.empty())
        return nullptr;
    return Finish(result, LosslessTag(4, packed, width, height), width, height);
}

SwfCharacterTag* Encode8(BitmapResult& result, const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height)
{
    // Up to three padding bytes follow each row, so the size is checked with the widest row that
    // can result.
    if (!UsableSize(width + 3, height, 1))
        return nullptr;
    std::uint8_t palette[256 * 4] = {};
    std::uint32_t colours = 0;
    OctreeQuantizer quantizer;
    // Gives one palette index per pixel, without gaps between rows, and the number of colours
    // really used, which may be below 256.
    std::unique_ptr<std::uint8_t[]> indices(quantizer.Quantize(pixels, width, height, 24, 256, palette, &colours));
    if (!indices || colours == 0 || colours > 256)
        return nullptr;
    // Rounds the row up to a multiple of 4: a width of 5 gives (5 + 3) & ~3 = 8, a width of 8
    // stays 8.
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~static_cast<std::size_t>(3);
    // The colour table and the rows are compressed as one block, table first. The table has
    // exactly as many 3-byte entries as there are colours, so the rows begin at colours * 3.
    std::vector<std::uint8_t> data(colours * 3 + stride * height, 0);
    // The quantizer's palette has four bytes per entry; the fourth is dropped.
    for (std::uint32_t i = 0; i < colours; ++i) {
        data[i * 3] = palette[i * 4];
        data[i * 3 + 1] = palette[i * 4 + 1];
        data[i * 3 + 2] = palette[i * 4 + 2];
    }
    std::uint8_t* rows = data.data() + colours * 3;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            rows[y * stride + x] = indices[static_cast<std::size_t>(y) * width + x];
    const std::vector<std::uint8_t> packed = Deflate(data);
    if (packed.empty())
        return nullptr;
    auto tag = LosslessTag(3, packed, width, height);
    // The tag holds the count less one, so that 256 colours fit in a byte as 255. The earlier
    // refusal of zero colours keeps this from wrapping round.
    tag->SetColorTableSize(static_cast<std::uint8_t>(colours - 1));
    return Finish(result, std::move(tag), width, height);
}

} // namespace

void BitmapResult::Clear()
{
    width = 0;
    height = 0;
    tag.reset();
}

SwfCharacterTag* EncodeJpegBitmap(
    BitmapResult& result, const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, std::int32_t quality)
{
    // Tested here directly, as this path does not go through UsableSize.
    if (!pixels || width > kMaxBitmapSide || height > kMaxBitmapSide)
        return nullptr;
    JpegBitmap jpeg;
    jpeg.SetQuality(quality);
    if (!jpeg.Encode(width, height, 24, pixels))
        return nullptr;
    auto tag = std::make_unique<DefineBitsJPEG2Tag>(1, jpeg.GetPixels(), jpeg.GetEncodedLength());
    return Finish(result, std::move(tag), width, height);
}

SwfCharacterTag* LoadJpegFileBitmap(BitmapResult& result, const Path& path, std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadImageFile(path, &bytes) || bytes.empty())
        return nullptr;
    std::size_t length = 0;
    // Prefers a copy rebuilt without metadata. When that cannot be made, the JPEG span found in
    // the file's bytes is used instead, so both bytes and rebuilt must live until the tag has been
    // built from data.
    std::unique_ptr<std::uint8_t[]> rebuilt(StripJpegMetadata(bytes.data(), bytes.size(), &length));
    const std::uint8_t* data = rebuilt.get();
    if (!data)
        data = FindJpegSpan(bytes.data(), bytes.size(), &length);
    // The upper limit keeps the later cast of the length to 32 bits exact.
    if (!data || length == 0 || length > 0xFFFFFFF0u)
        return nullptr;
    // A player shows nothing for data that does not decode; such a file gives
    // no bitmap rather than a broken one.
    JpegBitmap check;
    if (!check.Decode(data, length))
        return nullptr;
    auto tag = std::make_unique<DefineBitsJPEG2Tag>(1, data, static_cast<std::uint32_t>(length));
    return Finish(result, std::move(tag), width, height);
}

SwfCharacterTag* EncodeLosslessBitmap(
    BitmapResult& result, const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, std::int32_t depth)
{
    if (!pixels)
        return nullptr;
    switch (depth) {
    case 8: return Encode8(result, pixels, width, height);
    case 15: return Encode15(result, pixels, width, height);
    case 24:
    case 32: return Encode24(result, pixels, width, height);
    default: return nullptr;
    }
}

void SetBitmapFillStyle(
    SwfFillStyle& fill, std::uint8_t type, std::uint16_t bitmapId, std::unique_ptr<SwfMatrix> matrix)
{
    // The fill takes ownership of the matrix. Colour and gradient are dropped so that nothing from
    // an earlier kind of fill remains beside the bitmap.
    fill.type = type;
    fill.bitmapId = bitmapId;
    fill.matrix = std::move(matrix);
    fill.colour.reset();
    fill.gradient.reset();
}
