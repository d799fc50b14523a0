#pragma once
// What a build says when the movie cannot hold one of the texts: the text
// by its row and its first words, and the value, of the text or of its
// effects, that makes it so. The SWF build and the FLA export say it alike,
// so every output and every export of one project gives the same reason.
#include <cstdint>
#include <string>

#include "animation/fx_stage.h"

class text_data;
class text_item;

// The last frame a text may end on: a movie's main sprite holds 65535
// frames, and the two after the last text carry the end and loop actions.
inline constexpr std::int64_t kLastItemEndFrame = 65533;

// "Text 2 (“Hello world”)": the text's row, counted from 1 as the list
// counts it, and its first words; capital at the start of a sentence.
std::wstring TextTitle(const text_data& document, std::int32_t index, bool sentence_start);

// 4294967295 as "4,294,967,295".
std::wstring GroupedDigits(std::uint64_t n);

// Where an item lies in a movie of the stage's rate: the frame it starts
// on, the frames it plays once, the frames of all its passes, and the frame
// it ends on.
struct ItemSpan {
    std::int64_t start = 0;
    std::int64_t once = 0;
    std::int64_t total = 0;
    std::int64_t end = 0;
};
ItemSpan MeasureItem(const text_item& item, const FxStage& stage, std::int64_t start);

// Why the item cannot be placed when it would end past kLastItemEndFrame:
// the frame it would end on at the stage's rate and the value that takes
// it furthest past the limit. Empty when it fits.
std::wstring ItemLengthRefusal(
    const text_data& document, std::int32_t index, const FxStage& stage, const ItemSpan& span);

// Why an item chained after the previous one cannot start: the chain puts it
// later than the latest start time a text can have. Empty when it can.
std::wstring ChainRefusal(const text_data& document, std::int32_t index);

// Why the item's own build failed: too long for a movie as
// ItemLengthRefusal says, or the reason its effect or exit effect gave,
// naming the text.
std::wstring ItemBuildRefusal(
    const text_data& document, std::int32_t index, const FxStage& stage, const ItemSpan& span);

// Why an item's placement cannot be written: its scale.
std::wstring ItemScaleRefusal(const text_data& document, std::int32_t index);

// Why the background picture cannot be placed where the project puts it:
// its X or Y lies farther than `limit` pixels either way from the stage's
// corner, the farthest that `made` ("a movie", "an FLA document") can place
// a picture at. The setting is named as the Document tab names it. Empty
// when the picture can be placed.
std::wstring BackgroundPositionRefusal(const text_data& document, std::int64_t limit, const std::wstring& made);
