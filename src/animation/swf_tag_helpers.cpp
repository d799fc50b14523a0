/*
 * Searches and renumbers lists of movie tags by looking at each tag's code first and casting to
 * its class only where a field is needed. The search for a definition goes down into sprites,
 * while the highest-id scan and the collecting of bitmaps and fonts stay on the top level. Found
 * tags are handed out as bare pointers into the caller's list, so they are good only while that
 * list keeps its tags. Null entries are skipped throughout the loops here.
 */
#include "animation/swf_tag_helpers.h"

#include <algorithm>

#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_reader.h"
#include "swf/swf_tag.h"
#include "swf/tag_list.h"

namespace {

// Codes outside this table are ignored by FindDefinition and by the first branch of FindMaxIds, so
// a new kind of defining tag has to be added here to be seen.
constexpr std::uint16_t kIdCarryingCodes[]
    = {2, 6, 7, 10, 11, 14, 18, 20, 21, 22, 32, 33, 34, 35, 36, 37, 39, 45, 46, 48, 60};

// Gives 0 for null and for a tag that is not a character, which leaves a running maximum
// unchanged.
std::uint16_t IdOf(const SwfTag* tag)
{
    const auto* character = dynamic_cast<const SwfCharacterTag*>(tag);
    return character ? character->GetId() : 0;
}

// The two overloads let the template below walk both a list that owns its tags and a list of bare
// pointers.
const SwfTag* Get(const std::unique_ptr<SwfTag>& p) { return p.get(); }
const SwfTag* Get(const SwfTag* p) { return p; }

// Goes through the list in order and returns the first match. A sprite's own id is tested before
// its contents, and its contents before the tags that follow it.
template <typename List> const SwfTag* FindDefinition(std::uint16_t id, const List& tags, std::uint32_t depth)
{
    for (const auto& entry : tags) {
        const SwfTag* tag = Get(entry);
        if (!tag || !IsIdCarryingTagCode(tag->TagCode()))
            continue;
        if (IdOf(tag) == id)
            return tag;
        // Only code 39, a sprite, has tags inside. The depth starts at 0 and grows by one per
        // sprite, which bounds the recursion for deeply nested movies.
        if (tag->TagCode() != 39 || depth >= DefineSpriteTag::kMaxNesting)
            continue;
        const auto* sprite = dynamic_cast<const DefineSpriteTag*>(tag);
        if (!sprite)
            continue;
        if (const SwfTag* inner = FindDefinition(id, sprite->Tags(), depth + 1))
            return inner;
    }
    return nullptr;
}

} // namespace

bool IsIdCarryingTagCode(std::uint16_t code)
{
    return std::find(std::begin(kIdCarryingCodes), std::end(kIdCarryingCodes), code) != std::end(kIdCarryingCodes);
}

bool ShiftTagIds(SwfTagList& tags, std::uint16_t idOffset, std::uint16_t depthOffset, std::uint16_t frameOffset)
{
    // One failure does not end the loop: the remaining tags are still shifted. After false the
    // list is therefore a mix of shifted and unshifted tags.
    bool ok = true;
    for (auto& tag : tags)
        if (tag && !tag->ShiftIds(idOffset, depthOffset, frameOffset))
            ok = false;
    return ok;
}

void FindMaxIds(const SwfTagList& tags, std::uint16_t& highestId, std::uint16_t& highestDepth)
{
    // Cleared first, so an empty list gives 0 for both.
    highestId = 0;
    highestDepth = 0;
    for (const auto& tag : tags) {
        if (!tag)
            continue;
        const std::uint16_t code = tag->TagCode();
        if (IsIdCarryingTagCode(code)) {
            highestId = std::max(highestId, IdOf(tag.get()));
        } else if (code == 26) {
            const auto* place = dynamic_cast<const PlaceObject2Tag*>(tag.get());
            if (!place)
                continue;
            // A placement counts with the character it refers to, even if the list does not define
            // it. Depths 3, 65535 and 7 give a highest depth of 7.
            highestId = std::max(highestId, place->characterId);
            // 65535 marks a placement at the very top that merging leaves alone.
            if (place->depth < 65535)
                highestDepth = std::max(highestDepth, place->depth);
        } else if (code == 59) {
            // Counts the sprite id the actions refer to, so that an id used only here is not
            // handed out again.
            const auto* init = dynamic_cast<const DoInitActionTag*>(tag.get());
            if (init)
                highestId = std::max(highestId, init->spriteId);
        }
    }
}

const SwfTag* FindCharacterDefinition(std::uint16_t id, const SwfTagList& tags) { return FindDefinition(id, tags, 0); }

const SwfTag* FindCharacterDefinition(std::uint16_t id, const std::vector<const SwfTag*>& tags)
{
    return FindDefinition(id, tags, 0);
}

bool AddUniqueTag(std::vector<const SwfTag*>& collection, const SwfTag* tag)
{
    // Compares addresses, not ids: two different tags with the same id are both kept.
    if (!tag || std::find(collection.begin(), collection.end(), tag) != collection.end())
        return false;
    collection.push_back(tag);
    return true;
}

void CollectBitmapAndFontDefinitions(
    std::vector<const SwfTag*>& collection, const std::vector<std::uint16_t>& ids, const SwfTagList& tags)
{
    // The outer loop runs over the ids, so the collection follows their order and not the order of
    // the tags: ids 5, 2 put the definition of 5 first.
    for (std::uint16_t id : ids) {
        const SwfTag* tables = nullptr;
        for (const auto& entry : tags) {
            const SwfTag* tag = entry.get();
            if (!tag)
                continue;
            switch (tag->TagCode()) {
            // Remembers the latest tables seen so far; the search starts anew for each id, so
            // tables that come after the bitmap are not taken.
            case 8: tables = tag; break;
            case 6:
                if (IdOf(tag) == id) {
                    // The tables go in ahead of the bitmap that needs them. Without any, the null
                    // is ignored by AddUniqueTag, and tables shared by several bitmaps are added
                    // once.
                    AddUniqueTag(collection, tables);
                    AddUniqueTag(collection, tag);
                }
                break;
            case 10:
            case 20:
            case 21:
            case 35:
            case 36:
            case 48:
                if (IdOf(tag) == id)
                    AddUniqueTag(collection, tag);
                break;
            default: break;
            }
        }
    }
}

const SwfTag* FindPlacement(const SwfTag* tag, const SwfTagList& tags) { return FindPlacementOf(tag, tags); }

bool ReadSwfHeader(const Path& path, SwfFileHeaderInfo& info)
{
    SwfFileReader reader;
    if (!reader.Open(path, true))
        return false;
    // Nothing is written to info before the file has opened, which is how a failure leaves it
    // untouched.
    std::int32_t width = 0, height = 0;
    reader.FrameSize(width, height);
    info.width = width;
    info.height = height;
    info.frameRate = reader.header.frameRate;
    info.version = reader.header.version;
    info.frameCount = reader.header.frameCount;
    info.compressed = reader.compressed;
    reader.Close();
    return true;
}
