#pragma once

#include <memory>
#include <vector>

class SwfTag;

// Searches over lists of tags, as a reader or a sprite holds them. They only
// read: the lists and their tags stay as they are.

// The first SetBackgroundColor of the list, or null.
const SwfTag* FindSetBackgroundColorTag(const std::vector<std::unique_ptr<SwfTag>>& tags);
const SwfTag* FindSetBackgroundColorTag(const std::vector<const SwfTag*>& tags);

// Walking the list from tag itself onward, the first PlaceObject or
// PlaceObject2 of tag's character; null when none follows or tag is not a
// character definition of the list.
const SwfTag* FindPlacementOf(const SwfTag* tag, const std::vector<std::unique_ptr<SwfTag>>& tags);
const SwfTag* FindPlacementOf(const SwfTag* tag, const std::vector<const SwfTag*>& tags);
