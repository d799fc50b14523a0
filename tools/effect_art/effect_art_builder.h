// The ready-made pictures of the graphic effects, made from our own source
// art: each resource id, the source file it comes from and the records it
// becomes.
#pragma once

#include <cstdint>
#include <string>

enum class EffectArtKind {
    kShape, // a DefineShape3 in 'xDAS', the shape record in 'xDAF'
    kLossless, // a DefineBitsLossless2 in 'xDAS', a JPEG in 'xDAF'
    kJpeg, // a DefineBitsJPEG3 in 'xDAS', the same JPEG in 'xDAF'
};

struct EffectArtResource {
    std::int16_t id;
    const char* source; // in the source folder
    EffectArtKind kind;
    std::int32_t width, height; // pixels the effect shows the picture at; 0 for shapes
};

inline constexpr EffectArtResource kEffectArt[] = {
    {1000, "ball.shape", EffectArtKind::kShape, 0, 0},
    {1001, "burst.picture", EffectArtKind::kLossless, 150, 150},
    {1002, "fence.shape", EffectArtKind::kShape, 0, 0},
    {1003, "flame.picture", EffectArtKind::kJpeg, 43, 50},
    {1004, "smoke.picture", EffectArtKind::kJpeg, 48, 53},
    {1005, "star.picture", EffectArtKind::kJpeg, 150, 162},
    {1006, "square.shape", EffectArtKind::kShape, 0, 0},
};

// Reads every source from the folder and writes <output>/rsrc/xDAS/<id>.swf
// and <output>/rsrc/xDAF/<id>, each file replaced whole or not at all. False
// with "<source>: message" in *error at the first source or file that fails.
bool BuildEffectArt(const std::string& source_folder, const std::string& output_folder, std::string* error);
