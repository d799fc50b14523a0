#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "swf/swf_tag_index.h"

// Collectors of what one character of a parsed movie needs in order to be
// shown in another movie: the bitmaps (and JPEG tables) of a shape's fills,
// the characters of a button's records, the fonts of texts, everything a
// sprite places. They point into the movie's tag list and own no tag.

namespace swf_dependencies {
// What one button needs, kept so that a button met again is not collected
// again.
struct ButtonResult {
    SwfTagRefs dependencies;
    std::vector<std::uint16_t> fontIds;
};

// State shared by one collection and every collection nested in it: one
// index over the movie, the buttons being collected right now (a button
// that leads back to one of them, directly or in a ring, is not entered
// again) and the buttons already collected.
struct Pass {
    explicit Pass(const SwfTagRefs& tags)
        : index(own)
    {
        own.Build(tags);
    }
    explicit Pass(const SwfTagIndex& built)
        : index(built)
    {
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    // What a button nested in the current collection needs; null while
    // that button is itself being collected.
    const ButtonResult* Button(const SwfTag* button);

    SwfTagIndex own;
    const SwfTagIndex& index;
    std::unordered_set<const SwfTag*> active;
    std::unordered_map<const SwfTag*, ButtonResult> done;
};
} // namespace swf_dependencies

class ShapeDependencies {
public:
    ShapeDependencies() = default;

    // False for a null shape; a shape without styles collects nothing.
    bool Collect(const SwfTag* shape, const SwfTagRefs& tags);
    // Keeps a morph shape and the movie's background; collects nothing.
    bool SetMorphShape(const SwfTag* morphShape, const SwfTagRefs& tags);
    void Reset();

    const SwfTag* shape = nullptr;
    const SwfTag* morphShape = nullptr;
    DistinctIds bitmapIds;
    DistinctTags dependencies;
    const SwfTag* background = nullptr;

    bool CollectIn(const SwfTag* shapeTag, const SwfTagIndex& index);
};

class ButtonDependencies {
public:
    ButtonDependencies() = default;

    bool Collect(const SwfTag* button, const SwfTagRefs& tags);
    // Appends the first bitmap, shape or sprite with that id (a DefineBits
    // behind the JPEG tables seen before it), without a check for repeats.
    bool AddDefinitionsById(std::uint16_t id, const SwfTagRefs& tags);
    void Reset();

    const SwfTag* button = nullptr;
    DistinctIds characterIds;
    DistinctTags dependencies;
    DistinctIds fontIds;
    const SwfTag* placement = nullptr;
    const SwfTag* background = nullptr;
    // AddDefinitionsById appends here, repeats included.
    SwfTagRefs byId;

    bool CollectIn(const SwfTag* buttonTag, swf_dependencies::Pass& pass);
};

class SpriteDependencies {
public:
    SpriteDependencies() = default;

    bool Collect(const SwfTag* sprite, const SwfTagRefs& tags);
    // Appends the font tags, the dependencies, the nested sprites and, when
    // asked and there is one, the sprite itself, in that order.
    void Gather(SwfTagRefs& out, bool withSprite) const;
    void Reset();

    SwfTagRefs fontTags;
    DistinctTags dependencies;
    SwfTagRefs nestedSprites;
    DistinctIds characterIds;
    DistinctIds fontIds;
    const SwfTag* sprite = nullptr;
    const SwfTag* placement = nullptr;
    const SwfTag* background = nullptr;

    bool CollectIn(const SwfTag* spriteTag, swf_dependencies::Pass& pass);

private:
    void Resolve(std::uint16_t id, const SwfTag* definition, swf_dependencies::Pass& pass);
};
