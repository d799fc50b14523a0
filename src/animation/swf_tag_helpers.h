#pragma once
// Operations over lists of tags as the reader gives them (merging one movie
// into another, finding the ids in use) and over movie files on disk.
// FindSetBackgroundColorTag and FindPlacementOf live with the reader
// (swf/tag_list.h).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/path.h"

class SwfTag;

using SwfTagList = std::vector<std::unique_ptr<SwfTag>>;

// True for the codes whose tags carry a character id of their own.
bool IsIdCarryingTagCode(std::uint16_t code);

// Shifts the ids, depths and frames of every tag. False when some tag's
// shifted value did not fit (that tag keeps its old value); true for an
// empty list.
bool ShiftTagIds(SwfTagList& tags, std::uint16_t idOffset, std::uint16_t depthOffset, std::uint16_t frameOffset = 0);

// The highest character id and the highest depth below 65535 that the
// top-level tags use (sprites are not entered).
void FindMaxIds(const SwfTagList& tags, std::uint16_t& highestId, std::uint16_t& highestDepth);

// The tag defining the character, searching inside sprites too; null when
// none does.
const SwfTag* FindCharacterDefinition(std::uint16_t id, const SwfTagList& tags);
const SwfTag* FindCharacterDefinition(std::uint16_t id, const std::vector<const SwfTag*>& tags);

// Appends the tag unless it is null or already there.
bool AddUniqueTag(std::vector<const SwfTag*>& collection, const SwfTag* tag);

// Adds, for each id in order, its bitmap or font definition (with the
// JPEGTables a DefineBits needs, when the list has one before it).
void CollectBitmapAndFontDefinitions(
    std::vector<const SwfTag*>& collection, const std::vector<std::uint16_t>& ids, const SwfTagList& tags);

// The first PlaceObject or PlaceObject2 of the tag's character from the tag
// on, or null.
const SwfTag* FindPlacement(const SwfTag* tag, const SwfTagList& tags);

struct SwfFileHeaderInfo {
    std::int32_t width = 0; // twips
    std::int32_t height = 0; // twips
    float frameRate = 0;
    std::uint8_t version = 0;
    std::uint16_t frameCount = 0;
    bool compressed = false;
};

// Reads the header of a plain or compressed movie; false (info untouched)
// when the file is no movie.
bool ReadSwfHeader(const Path& path, SwfFileHeaderInfo& info);
