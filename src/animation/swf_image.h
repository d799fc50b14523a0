#pragma once
// Bitmap characters made from 24-bit RGB pixels (rows top to bottom, no
// gaps) at the size they will have in the movie: a re-encoded JPEG, a JPEG
// file's own data, or a lossless bitmap of 8, 15 or 24 bits. Every tag is
// made with character id 1; the caller gives it its real id.
#include <cstdint>
#include <memory>

#include "swf/swf_tag.h"

class Path;
class SwfFillStyle;
class SwfMatrix;

struct BitmapResult {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The caller takes the tag over (normally handing it to the writer).
    std::unique_ptr<SwfCharacterTag> tag;

    // Forgets the size and deletes a tag nobody took.
    void Clear();
};

// Each encoder fills the result and returns the tag it holds, or returns
// null and leaves the result as it was.
SwfCharacterTag* EncodeJpegBitmap(
    BitmapResult& result, const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, std::int32_t quality);
// The JPEG file's own data, without its metadata; the file must be a regular
// file that decodes as a JPEG. width and height are the picture's size as
// the caller decoded it.
SwfCharacterTag* LoadJpegFileBitmap(BitmapResult& result, const Path& path, std::uint32_t width, std::uint32_t height);
// depth 8 (colour-mapped), 15, 24 or 32 (both 24-bit); null for any other.
SwfCharacterTag* EncodeLosslessBitmap(
    BitmapResult& result, const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, std::int32_t depth);

// Makes the fill a bitmap fill (0x40 repeating, 0x41 clipped) of the bitmap
// character with the matrix, no colour and no gradient.
void SetBitmapFillStyle(
    SwfFillStyle& fill, std::uint8_t type, std::uint16_t bitmapId, std::unique_ptr<SwfMatrix> matrix);
