#pragma once
// The movie's background image: a bitmap character, a DefineShape3 whose one
// fill is the bitmap, and its placement below everything else on the main
// timeline. The background colour is the builder's first tag.
#include <cstdint>
#include <string>

class SwfFileWriter;
class text_data;

// Largest picture file taken as a background.
constexpr std::uint64_t kMaxBackgroundFileBytes = 128ull * 1024 * 1024;

// The character id of the background shape, or 0 when no image was written
// (none wanted, no usable picture, or a format without encoder). Counters
// move only for tags actually written.
// A picture the project names but the build cannot use is left out: the
// movie goes on without it, and the note of the run (RunNotes) names it and
// says why.
std::uint16_t BuildSwfBackground(text_data& document, SwfFileWriter& writer, std::uint16_t* ids, std::uint16_t* depths);

// Why the document's background picture cannot be drawn (PictureProblem
// with this cap); empty when it can.
std::wstring BackgroundPictureProblem(const text_data& document);
// Whether a movie's build will draw the document's background picture, and
// so define its two characters: one is wanted, at a size, in a format a
// movie holds, from a file that can be drawn and, for "Jpeg Import Data",
// that holds a JPEG's own data. Asked before the build, which leaves out
// any other.
bool BackgroundPictureDrawn(const text_data& document);
// What of that can be told without reading the picture: one is wanted, of
// a size and format a movie holds, from a file named.
bool BackgroundPictureWanted(const text_data& document);
// The note of a run that left the document's background picture out of
// what it made ("the movie"), with the reason.
std::wstring BackgroundLeftOutNote(const text_data& document, const wchar_t* made, const std::wstring& reason);

// The stage rectangle (0, 0)–(width, height) in twips filled with fill style
// 1, drawn from the bottom-right corner left, up, right and down.
class SwfShapeWithStyle;
void AddStageRectangleRecords(SwfShapeWithStyle& shape, std::int32_t width, std::int32_t height);
