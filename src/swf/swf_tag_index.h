#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class SwfTag;

// Tags of a parsed movie, seen by pointer; the movie's list owns them.
using SwfTagRefs = std::vector<const SwfTag*>;
SwfTagRefs SwfTagRefsOf(const std::vector<std::unique_ptr<SwfTag>>& tags);

// A list of tags that holds each tag once, in order of first arrival; null
// is never added.
class DistinctTags {
public:
    bool Add(const SwfTag* tag);
    bool Contains(const SwfTag* tag) const { return seen_.count(tag) != 0; }
    void Clear();
    const SwfTagRefs& List() const { return list_; }

private:
    SwfTagRefs list_;
    std::unordered_set<const SwfTag*> seen_;
};

// The same for 16-bit ids.
class DistinctIds {
public:
    bool Add(std::uint16_t id);
    void Clear();
    const std::vector<std::uint16_t>& List() const { return list_; }

private:
    std::vector<std::uint16_t> list_;
    std::unordered_set<std::uint16_t> seen_;
};

// What acts on one depth of a movie's display list, frame by frame. Only
// the frames where something happens have an entry, so a hostile movie of
// many depths and many frames cannot make the table explode.
struct DepthTimeline {
    std::uint16_t depth = 0;
    std::map<std::uint32_t, SwfTagRefs> frames;
};

// An index over the tags of one movie, sorted by what they are.
class SwfTagIndex {
public:
    SwfTagIndex() = default;

    bool Build(const SwfTagRefs& tags);

    const SwfTag* FindJpegTables() const;
    // The first DefineFontInfo of that font.
    const SwfTag* FindFontInfo(std::uint16_t fontId) const;
    const SwfTag* FindDefineFont2(std::uint16_t fontId) const;
    // The first character definition with that id.
    const SwfTag* FindDefinition(std::uint16_t id) const;
    // Appends to out, each once, the tags that tag needs to be shown in
    // another movie.
    void CollectDependencies(const SwfTag* tag, SwfTagRefs& out) const;

    std::vector<DepthTimeline> depthTimelines;
    const SwfTagRefs* source = nullptr;
    SwfTagRefs otherTags;
    SwfTagRefs definitions;
    std::uint32_t frameCount = 0;
    SwfTagRefs placements;
    std::vector<std::uint16_t> depths;
    SwfTagRefs fontsAndTexts;
    SwfTagRefs sounds;
    SwfTagRefs bitmaps;
    SwfTagRefs videoStreams;
    SwfTagRefs shapes;
    SwfTagRefs buttons;
    SwfTagRefs sprites;

private:
    void Clear();
    std::unordered_map<std::uint16_t, const SwfTag*> firstDefinition_;
};

// The character id a definition carries, if it is one.
bool SwfDefinitionId(const SwfTag* tag, std::uint16_t& id);
// The fonts a static text or an edit field uses, in record order.
std::vector<std::uint16_t> SwfTextFontIds(const SwfTag* tag);
