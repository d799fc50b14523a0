/*
 * Two forward searches over tag lists, each written once as a template, where the Get overloads
 * let lists of owning and of plain pointers share the same loop.
 */
#include "swf/tag_list.h"

#include "swf/display_list_tags.h"
#include "swf/swf_tag.h"

namespace {

const SwfTag* Get(const std::unique_ptr<SwfTag>& p) { return p.get(); }
const SwfTag* Get(const SwfTag* p) { return p; }

template <typename List> const SwfTag* FindBackground(const List& tags)
{
    for (const auto& t : tags)
        if (Get(t) && Get(t)->TagCode() == 9)
            return Get(t);
    return nullptr;
}

template <typename List> const SwfTag* FindPlacement(const SwfTag* tag, const List& tags)
{
    // A null tag fails this cast too, so it gives null like a tag that is no character.
    const auto* character = dynamic_cast<const SwfCharacterTag*>(tag);
    if (!character)
        return nullptr;
    const std::uint16_t id = character->GetId();
    bool found = false;
    for (const auto& t : tags) {
        const SwfTag* candidate = Get(t);
        // Placements before the definition are passed over. The tag is recognised by address, not
        // by id, so one that is not in the list finds nothing.
        if (!found) {
            found = candidate == tag;
            if (!found)
                continue;
        }
        if (!candidate)
            continue;
        const std::uint16_t code = candidate->TagCode();
        // Codes 4 and 26 are PlaceObject and PlaceObject2.
        if (code != 4 && code != 26)
            continue;
        const auto* place = dynamic_cast<const PlaceObjectTag*>(candidate);
        if (place && place->characterId == id)
            return candidate;
    }
    return nullptr;
}

} // namespace

const SwfTag* FindSetBackgroundColorTag(const std::vector<std::unique_ptr<SwfTag>>& tags)
{
    return FindBackground(tags);
}

const SwfTag* FindSetBackgroundColorTag(const std::vector<const SwfTag*>& tags) { return FindBackground(tags); }

const SwfTag* FindPlacementOf(const SwfTag* tag, const std::vector<std::unique_ptr<SwfTag>>& tags)
{
    return FindPlacement(tag, tags);
}

const SwfTag* FindPlacementOf(const SwfTag* tag, const std::vector<const SwfTag*>& tags)
{
    return FindPlacement(tag, tags);
}
