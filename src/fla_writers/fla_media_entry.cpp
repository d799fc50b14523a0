#include "fla_writers/fla_media_entry.h"

#include "core/path.h"

#include <cstdio>

std::uint32_t FlaBitmapEntryDataSize(const FlaBitmap& bitmap)
{
    if (bitmap.has_image_bytes)
        return 0;
    const Path path(bitmap.path);
    // Only a regular file is read; a folder or device at the path reports
    // no data, like a missing file.
    if (!path.IsRegularFile())
        return 0;
    std::FILE* file = path.OpenFile("rb");
    if (!file)
        return 0;
    std::uint32_t size = bitmap.data_size;
    if (bitmap.kind != FlaBitmap::kJpeg && bitmap.kind != FlaBitmap::kJpegToo) {
        size = 0;
        if (std::fseek(file, 0, SEEK_END) == 0) {
            const long end = std::ftell(file);
            if (end > 0)
                size = static_cast<std::uint32_t>(end);
        }
    }
    std::fclose(file);
    return size;
}
