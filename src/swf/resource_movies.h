#pragma once

#include <cstdint>
#include <memory>

class DefineBitsJPEG3Tag;
class DefineBitsLosslessTag;
class DefineShapeTag;

// Prepared shapes and bitmaps come as small movies among the program's
// resources (type 'xDAS'). Each loader returns the first tag of its kind in
// the movie with that id, owned by the caller, who gives it a character id
// of its own before adding it to a movie; null when there is no such
// resource, it is not an uncompressed movie, or it holds no such tag.

// The first DefineShape, DefineShape2 or DefineShape3.
std::unique_ptr<DefineShapeTag> LoadShapeFromResource(std::int16_t resourceId);
// The first DefineBitsJPEG3.
std::unique_ptr<DefineBitsJPEG3Tag> LoadJpeg3FromResource(std::int16_t resourceId);
// The first DefineBitsLossless or DefineBitsLossless2.
std::unique_ptr<DefineBitsLosslessTag> LoadLosslessFromResource(std::int16_t resourceId);
