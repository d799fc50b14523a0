#pragma once
// Exports a project as an FLA authoring document: the same movie as the SWF
// build, as library symbols, layers, keyframes, instances and ActionScript
// frame and button scripts, written by one of the two writer generations
// (version 7: the second; any other: the first).
#include <cstdint>
#include <memory>
#include <string>

class FlaDocument;
class FlaKeyframe;
class FlaSymbol;
class FlaTimeline;
class Path;
class text_data;

// False when the document could not be made or written; `why` (when given)
// then says what the document could not hold, or stays empty when the
// disk refused it (its reason is the system's).
bool ExportFla(text_data& document, const Path& path, std::int32_t flaVersion, std::wstring* why = nullptr);
// The in-memory document ExportFla writes; null, with `why` as above, when
// it cannot be made.
std::unique_ptr<FlaDocument> BuildFlaDocument(
    text_data& document, std::int32_t flaVersion, std::wstring* why = nullptr);

// The item's layer in the main symbol, the item placed on frame `start`;
// returns its end frame, 0 when nothing was placed, or -1 when the document
// cannot hold the item (error says why).
std::int32_t PlaceItemFla(text_data& document, FlaDocument* fla, std::int32_t index, FlaTimeline* timeline,
    std::int64_t start, std::wstring* error = nullptr);
// 0, 1 or 2 start frames on the page's timeline.
std::int32_t BuildFlaStartActions(text_data& document, FlaTimeline* pageTimeline);
// The background picture's symbol, with its bitmap; 0, with nothing added
// and the run told why, when the picture is left out.
std::uint16_t BuildFlaBackground(text_data& document, FlaDocument* fla);
std::uint16_t BuildFlaButtonSymbol(text_data& document, FlaDocument* fla);
bool BuildFlaButtonScript(text_data& document, FlaKeyframe* keyframe);
// 1 for loop forever, else 0.
std::int32_t BuildFlaEndActions(text_data& document, std::int32_t endFrame, FlaSymbol* mainSymbol);
