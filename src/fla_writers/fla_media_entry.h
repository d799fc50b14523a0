// What the media entries of both generations report about a bitmap's data.
#pragma once

#include "fla/fla_media.h"

#include <cstdint>

// 0 for a bitmap held in memory or whose file cannot be read; the length
// its media stream recorded for JPEG data; the file's length otherwise.
std::uint32_t FlaBitmapEntryDataSize(const FlaBitmap& bitmap);
