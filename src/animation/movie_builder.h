#pragma once
// Builds a project into one SWF movie. The main timeline holds the
// definitions, the background, the start frames and one placement of the
// main sprite; the main sprite holds every item's sprite at the item's start
// frame, the mouse-action button and the movie-end and loop actions.
#include <cstdint>
#include <string>
#include <vector>

class DefineSpriteTag;
class Path;
class SwfFileWriter;
class text_data;

struct SwfBuildResult {
    bool ok = false;
    // Why the build failed; empty on success.
    std::wstring error;
    // The characters the movie defines (its highest character id), on
    // success.
    std::uint32_t characters = 0;
    // Of those, what each text built added, in list order, on success: its
    // own characters and the letter clips and glyph sprites it was the
    // first to ask for.
    std::vector<std::uint64_t> text_characters;
};

struct SwfBuildOptions {
    // The longest movie written, header included: at most, and by default,
    // the 4 GiB less a byte that a movie's length field can say.
    std::uint64_t lengthLimit = 0xFFFFFFFFu;
};

// itemIndex < 0 builds every item at its start time; itemIndex >= 0 builds
// only that item, at frame 0 (the single-text preview). enlargeStage gives
// the header a stage of at least 25600 × 19200 twips and pads the main
// timeline. A movie whose ids, depths or frames would pass 65535, or whose
// length would pass the limit, is not written; the target then keeps what
// it held. A movie sure to pass the limit is refused as soon as that is
// known: once an item has been built, every later item equal to it is
// counted at its sprite's length.
bool BuildSwfMovie(
    text_data& document, const Path& path, std::int32_t itemIndex, bool enlargeStage, SwfBuildResult* result = nullptr);
bool BuildSwfMovie(text_data& document, const Path& path, std::int32_t itemIndex, bool enlargeStage,
    SwfBuildResult* result, const SwfBuildOptions& options);

// Builds one item's sprite and places it in the main sprite at the item's
// start frame (frame *startOffset when not timed). Returns the item's end
// frame, 0 when nothing was placed, or -1 when the movie cannot hold it
// (error says why).
std::int64_t PlaceItemSprite(text_data& document, SwfFileWriter& writer, std::int32_t index,
    DefineSpriteTag* mainSprite, std::int32_t* startOffset, std::uint16_t* ids, std::uint16_t* depths, bool timed,
    std::wstring* error = nullptr);

// The main-sprite frame of a start time: trunc(offset + rate × ms / 1000 +
// 0.5), never below 0.
std::int64_t StartFrameOf(double rate, std::uint32_t ms, std::int32_t offset = 0);

// The start time of a main-sprite frame: the frame's own time to the nearest
// millisecond, which StartFrameOf turns back into that very frame at any
// rate a document can have. 0 for frame 0 or no rate.
std::int64_t StartTimeOfFrame(double rate, std::int64_t frame);
