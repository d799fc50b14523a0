#pragma once
// A straight line of one colour that effects move about beside their
// letters: the movie's shape in a one-frame clip of its own, and the
// document's symbol holding the line drawn as one edge across its origin.
#include <cstdint>

class FlaDocument;
class SwfFileWriter;
class text_fx;

struct FxLineClip {
    // Both lines are centred on the origin: the movie's length in twips,
    // the document's in the half-twips its shapes are drawn in.
    std::int32_t swf_width = 0;
    std::int32_t fla_length = 0;
    std::uint16_t stroke = 20; // twips
    std::uint32_t colour = 0xFFFFFF; // 0x00BBGGRR
};

namespace fxlineclip {

// The shape, then the clip showing it, each with the next id; the clip's
// id, 0 when the ids are used up.
std::uint16_t DefineSwf(text_fx& fx, const FxLineClip& line, SwfFileWriter* writer, std::uint16_t* id_counter);
// A symbol under its default name; its id.
std::uint16_t DefineFla(const FxLineClip& line, FlaDocument* document);

} // namespace fxlineclip
