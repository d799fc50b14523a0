/*
 * Sorts the tags of one movie into lists by code, and answers lookups and dependency questions
 * from those lists. Build must run first: one pass fills the lists, counts frames and gathers
 * depths, and a second uses these results to lay out what happens at each depth. The index holds
 * plain pointers, so the tags, and the vector that source points to, must outlive its use.
 * CollectDependencies combines the Find methods with the dependency collectors for shapes, buttons
 * and sprites.
 */
#include "swf/swf_tag_index.h"

#include <algorithm>
#include <initializer_list>

#include "swf/character_dependencies.h"
#include "swf/define_edit_text_tag.h"
#include "swf/display_list_tags.h"
#include "swf/font_tags.h"
#include "swf/swf_tag.h"
#include "swf/text_tags.h"

namespace {

bool OneOf(std::uint16_t code, std::initializer_list<std::uint16_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

// Positions match the owning list: a null entry stays as a null pointer, which Build skips.
SwfTagRefs SwfTagRefsOf(const std::vector<std::unique_ptr<SwfTag>>& tags)
{
    SwfTagRefs out;
    out.reserve(tags.size());
    for (const auto& t : tags)
        out.push_back(t.get());
    return out;
}

bool DistinctTags::Add(const SwfTag* tag)
{
    // The null test comes first so that null never enters the set; insert reports false in second
    // for a tag already seen.
    if (!tag || !seen_.insert(tag).second)
        return false;
    list_.push_back(tag);
    return true;
}

void DistinctTags::Clear()
{
    list_.clear();
    seen_.clear();
}

bool DistinctIds::Add(std::uint16_t id)
{
    if (!seen_.insert(id).second)
        return false;
    list_.push_back(id);
    return true;
}

void DistinctIds::Clear()
{
    list_.clear();
    seen_.clear();
}

bool SwfDefinitionId(const SwfTag* tag, std::uint16_t& id)
{
    // The cast gives null for a null tag as well as for one that is no character; id is then left
    // as it was.
    const auto* character = dynamic_cast<const SwfCharacterTag*>(tag);
    if (!character)
        return false;
    id = character->GetId();
    return true;
}

std::vector<std::uint16_t> SwfTextFontIds(const SwfTag* tag)
{
    std::vector<std::uint16_t> out;
    if (const auto* text = dynamic_cast<const DefineTextTag*>(tag)) {
        // A font named by several style records is listed several times; CollectDependencies drops
        // the repeats.
        for (const auto& r : text->records)
            if (r && r->IsStyleRecord() && (r->firstByte & kTextStyleHasFont))
                out.push_back(static_cast<const TextStyleRecord*>(r.get())->fontId);
    } else if (const auto* edit = dynamic_cast<const DefineEditTextTag*>(tag)) {
        if (edit->flags & kEditHasFont)
            out.push_back(edit->fontId);
    }
    return out;
}

void SwfTagIndex::Clear()
{
    depthTimelines.clear();
    source = nullptr;
    otherTags.clear();
    definitions.clear();
    frameCount = 0;
    placements.clear();
    depths.clear();
    fontsAndTexts.clear();
    sounds.clear();
    bitmaps.clear();
    videoStreams.clear();
    shapes.clear();
    buttons.clear();
    sprites.clear();
    firstDefinition_.clear();
}

bool SwfTagIndex::Build(const SwfTagRefs& tags)
{
    Clear();
    // Only the address is kept, not a copy of the list.
    source = &tags;
    DistinctIds seenDepths;
    for (const SwfTag* t : tags) {
        if (!t)
            continue;
        const std::uint16_t code = t->TagCode();
        if (OneOf(code, {0, 1, 3, 4, 5, 8, 9, 12, 13, 19, 24, 26, 28, 43, 61}))
            otherTags.push_back(t);
        if (OneOf(code, {2, 6, 7, 10, 11, 14, 18, 20, 21, 22, 32, 33, 34, 35, 36, 37, 39, 45, 48, 60})) {
            definitions.push_back(t);
            std::uint16_t id = 0;
            if (SwfDefinitionId(t, id))
                firstDefinition_.emplace(id, t);
        }
        if (code == 1)
            ++frameCount;
        if (code == 4 || code == 26) {
            placements.push_back(t);
            // The cast relies on the code alone: a tag reporting 4 or 26 must be a PlaceObjectTag.
            if (seenDepths.Add(static_cast<const PlaceObjectTag*>(t)->depth))
                depths.push_back(static_cast<const PlaceObjectTag*>(t)->depth);
        }
        if (OneOf(code, {10, 11, 33, 37, 48}))
            fontsAndTexts.push_back(t);
        else if (OneOf(code, {14, 18, 45}))
            sounds.push_back(t);
        else if (OneOf(code, {6, 20, 21, 35, 36}))
            bitmaps.push_back(t);
        else if (code == 60)
            videoStreams.push_back(t);
        else if (OneOf(code, {2, 22, 32}))
            shapes.push_back(t);
        else if (code == 7 || code == 34)
            buttons.push_back(t);
        else if (code == 39)
            sprites.push_back(t);
    }

    // Maps a depth to its position in depthTimelines, so the second pass needs no search through
    // the list for each tag.
    std::unordered_map<std::uint16_t, std::size_t> timelineOf;
    for (std::uint16_t d : depths) {
        timelineOf.emplace(d, depthTimelines.size());
        depthTimelines.push_back(DepthTimeline{d, {}});
    }
    // Frames count from 0. For place, ShowFrame, remove, ShowFrame, place at one depth, frameCount
    // is 2: the first place goes to frame 0, the remove to frame 1, and the last place, at frame
    // 2, is left out.
    std::uint32_t frame = 0;
    for (const SwfTag* t : tags) {
        if (!t)
            continue;
        const std::uint16_t code = t->TagCode();
        if (code == 1) {
            ++frame;
            continue;
        }
        std::uint16_t depth = 0;
        if (code == 4 || code == 26)
            depth = static_cast<const PlaceObjectTag*>(t)->depth;
        else if (code == 5 || code == 28)
            depth = static_cast<const RemoveObjectTag*>(t)->depth;
        else
            continue;
        // What comes after the last ShowFrame belongs to no frame.
        const auto at = timelineOf.find(depth);
        // Timelines exist only for depths with a placement, so a removal at any other depth finds
        // none and is skipped.
        if (frame < frameCount && at != timelineOf.end())
            depthTimelines[at->second].frames[frame].push_back(t);
    }
    return true;
}

const SwfTag* SwfTagIndex::FindJpegTables() const
{
    for (const SwfTag* t : otherTags)
        if (t->TagCode() == 8)
            return t;
    return nullptr;
}

const SwfTag* SwfTagIndex::FindFontInfo(std::uint16_t fontId) const
{
    // The code is tested before the cast, since otherTags mixes many classes.
    for (const SwfTag* t : otherTags)
        if (t->TagCode() == 13 && static_cast<const DefineFontInfoTag*>(t)->fontId == fontId)
            return t;
    return nullptr;
}

const SwfTag* SwfTagIndex::FindDefineFont2(std::uint16_t fontId) const
{
    for (const SwfTag* t : fontsAndTexts) {
        std::uint16_t id = 0;
        // The result of SwfDefinitionId counts too: without it, a failed call would leave id at 0
        // and match font 0.
        if (t->TagCode() == 48 && SwfDefinitionId(t, id) && id == fontId)
            return t;
    }
    return nullptr;
}

const SwfTag* SwfTagIndex::FindDefinition(std::uint16_t id) const
{
    const auto at = firstDefinition_.find(id);
    return at == firstDefinition_.end() ? nullptr : at->second;
}

void SwfTagIndex::CollectDependencies(const SwfTag* tag, SwfTagRefs& out) const
{
    // 39 is the highest code handled below, so for a higher one, such as 48, out stays unchanged.
    if (!tag || tag->TagCode() > 39)
        return;
    DistinctTags collected;
    // Starting from what out already holds lets a caller collect for several tags into one list: a
    // bitmap shared by two shapes is added once.
    for (const SwfTag* t : out)
        collected.Add(t);
    // Add refuses null, so a lookup that finds nothing can be passed in directly.
    auto append = [&](const SwfTag* t) {
        if (collected.Add(t))
            out.push_back(t);
    };
    switch (tag->TagCode()) {
    case 2:
    case 22:
    case 32: {
        ShapeDependencies shape;
        shape.CollectIn(tag, *this);
        for (const SwfTag* t : shape.dependencies.List())
            append(t);
        break;
    }
    case 6: append(FindJpegTables()); break;
    case 7:
    case 34: {
        swf_dependencies::Pass pass(*this);
        ButtonDependencies button;
        button.CollectIn(tag, pass);
        for (const SwfTag* t : button.dependencies.List())
            append(t);
        break;
    }
    case 11:
    case 33:
    case 37:
        // Both lookups run for each font; if only a DefineFont2 has the id, the first gives null
        // and adds nothing.
        for (std::uint16_t font : SwfTextFontIds(tag)) {
            append(FindFontInfo(font));
            append(FindDefineFont2(font));
        }
        break;
    case 39: {
        swf_dependencies::Pass pass(*this);
        SpriteDependencies sprite;
        sprite.CollectIn(tag, pass);
        // The sprite's tags are gathered apart from out, then pass through append, which drops
        // those out already holds.
        SwfTagRefs gathered;
        sprite.Gather(gathered, false);
        for (const SwfTag* t : gathered)
            append(t);
        break;
    }
    default: break;
    }
}
