// A drawn picture of the effect art as the records that carry it: a
// DefineBitsLossless2 or a DefineBitsJPEG3 with its alpha plane for the
// 'xDAS' movies, and the authoring document's bitmap data for 'xDAF'.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "picture_painter.h"

class DefineBitsJPEG3Tag;
class DefineBitsLossless2Tag;

// Format 5: one premultiplied ARGB word a pixel, zlib-compressed.
std::unique_ptr<DefineBitsLossless2Tag> MakeLosslessTag(
    const ArtPicture& picture, std::uint16_t id, std::string* error);

// The picture flattened on black (its premultiplied colour) as a JPEG.
bool EncodeFlattenedJpeg(const ArtPicture& picture, std::vector<std::uint8_t>* jpeg, std::string* error);

// That JPEG with the picture's alpha, one byte a pixel, zlib-compressed.
std::unique_ptr<DefineBitsJPEG3Tag> MakeJpeg3Tag(
    const std::vector<std::uint8_t>& jpeg, const ArtPicture& picture, std::uint16_t id, std::string* error);

// What the document's bitmap writes for that JPEG: its bytes, then its
// bounds in twips.
bool MakeFlaBitmapData(const std::vector<std::uint8_t>& jpeg, std::vector<std::uint8_t>* data, std::string* error);
