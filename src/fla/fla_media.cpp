#include "fla/fla_media.h"

#include "fla/fla_class_tags.h"

FlaBitmap::FlaBitmap() : id(static_cast<std::uint16_t>(nextBitmapMediaNumber++)) {
    name = std::to_wstring(id) + L".bmp";
    path = L".:" + name;
}

FlaSound::FlaSound() = default;
