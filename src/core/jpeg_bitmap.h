#pragma once
// JPEG coding through libjpeg: decoding to 24-bit RGB pixels, encoding 24-bit
// RGB pixels into a JPEG stream held in the image's own block.
#include <cstddef>
#include <cstdint>

#include "core/image.h"

class JpegBitmap : public Image {
public:
    JpegBitmap();
    ~JpegBitmap() override;

    // Keeps the block: after Encode it holds the JPEG bytes.
    void Clear() override;

    // Stores the quality clamped to 0..100.
    void SetQuality(int32_t quality);
    uint32_t GetQuality() const { return quality_; }

    // Encodes width × height pixels of 3 bytes (R, G, B, rows without gaps;
    // bitsPerPixel is not consulted). The JPEG bytes are then in GetPixels(),
    // their number in GetEncodedLength(); GetSize() is the block's capacity.
    // False for an empty or oversized picture or a libjpeg failure.
    bool Encode(uint32_t width, uint32_t height, uint16_t bitsPerPixel, const uint8_t* pixels);
    uint32_t GetEncodedLength() const { return encodedLength_; }

    bool Load(const Path& path) override { return LoadFile(path); }
    // Reads and decodes a JPEG file as Decode does.
    bool LoadFile(const Path& path);

    // Decodes a JPEG held in memory to 24-bit RGB (greyscale pictures are
    // widened). CMYK and YCCK pictures, truncated or corrupt data and pictures
    // above the size limits give false and leave the image as it was.
    bool Decode(const uint8_t* bytes, size_t length);

private:
    uint32_t encodedLength_ = 0;
    uint32_t quality_ = 80;
};

// The first JPEG stream inside a block of bytes: from the last start-of-image
// marker (FF D8) seen before the first end-of-image marker (FF D9) that
// follows a start, through that FF D9. Null when there is none; outLength is
// then left alone.
const uint8_t* FindJpegSpan(const uint8_t* bytes, size_t length, size_t* outLength);
