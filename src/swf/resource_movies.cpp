#include "swf/resource_movies.h"

#include <initializer_list>
#include <vector>

#include "core/app_services.h"
#include "swf/bitmap_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/swf_reader.h"
#include "swf/swf_tag.h"

namespace {

constexpr std::uint32_t kResourceMovieType = 0x78444153; // 'xDAS'

// Parses the resource movie and takes out its first tag of one of the
// codes; the rest of the movie is deleted with the reader.
std::unique_ptr<SwfTag> TakeFirst(std::int16_t resourceId, std::initializer_list<std::uint16_t> codes)
{
    AppResourceHandle handle = nullptr;
    if (!GetAppResource(kResourceMovieType, resourceId, &handle) || handle == nullptr)
        return nullptr;
    const std::vector<std::uint8_t> bytes = handle->bytes;
    ReleaseAppResource(handle);
    // A movie cut short (its header counts more bytes than it holds) is as
    // good as missing: the reader would hand out its last tag half read.
    if (bytes.size() < 8)
        return nullptr;
    const std::uint32_t stated = static_cast<std::uint32_t>(bytes[4]) | static_cast<std::uint32_t>(bytes[5]) << 8
        | static_cast<std::uint32_t>(bytes[6]) << 16 | static_cast<std::uint32_t>(bytes[7]) << 24;
    if (stated > bytes.size())
        return nullptr;

    SwfReader reader;
    if (!reader.OpenMemory(bytes.data(), bytes.size(), true, 0, true))
        return nullptr;
    for (auto& tag : reader.Tags()) {
        if (!tag)
            continue;
        for (std::uint16_t code : codes)
            if (tag->TagCode() == code)
                return std::move(tag);
    }
    return nullptr;
}

template <typename T> std::unique_ptr<T> As(std::unique_ptr<SwfTag> tag)
{
    // The factory makes every code these loaders ask for as the class they
    // return, so this never drops a tag in practice.
    auto* typed = dynamic_cast<T*>(tag.get());
    if (!typed)
        return nullptr;
    tag.release();
    return std::unique_ptr<T>(typed);
}

} // namespace

std::unique_ptr<DefineShapeTag> LoadShapeFromResource(std::int16_t resourceId)
{
    return As<DefineShapeTag>(TakeFirst(resourceId, {2, 22, 32}));
}

std::unique_ptr<DefineBitsJPEG3Tag> LoadJpeg3FromResource(std::int16_t resourceId)
{
    return As<DefineBitsJPEG3Tag>(TakeFirst(resourceId, {35}));
}

std::unique_ptr<DefineBitsLosslessTag> LoadLosslessFromResource(std::int16_t resourceId)
{
    return As<DefineBitsLosslessTag>(TakeFirst(resourceId, {20, 36}));
}
