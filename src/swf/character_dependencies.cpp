/*
 * Walks from one shape, button or sprite to the tags it refers to, by looking up character ids in
 * the movie's tag list. Each public Collect builds an index over that list and calls CollectIn,
 * which nested collections call directly so that they share the index. Buttons can contain
 * buttons, so a Pass also carries the set being collected and the finished results. What a
 * character needs is added ahead of the character itself, and Gather keeps that order in its
 * output. The results are pointers into the movie, so its tags must outlive them.
 */
#include "swf/character_dependencies.h"

#include <unordered_map>

#include "swf/button_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/font_tags.h"
#include "swf/sound_tags.h"
#include "swf/swf_styles.h"
#include "swf/tag_list.h"
#include "swf/video_tags.h"

namespace {

// DefineShape, DefineShape2 and DefineShape3. A morph shape, code 46, is not counted here and has
// its own branch in SpriteDependencies::Resolve.
bool IsShape(std::uint16_t code) { return code == 2 || code == 22 || code == 32; }
bool IsButton(std::uint16_t code) { return code == 7 || code == 34; }
bool IsText(std::uint16_t code) { return code == 11 || code == 33; }

void AddAll(DistinctTags& to, const DistinctTags& from)
{
    for (const SwfTag* t : from.List())
        to.Add(t);
}

// The character a placement puts on the stage; false for a placement that
// only changes what is already there.
bool PlacedId(const SwfTag* t, std::uint16_t& id)
{
    if (t->TagCode() == 4) {
        id = static_cast<const PlaceObjectTag*>(t)->characterId;
        return true;
    }
    if (t->TagCode() == 26) {
        const auto* p = static_cast<const PlaceObject2Tag*>(t);
        // The id is set even when the result is false, so callers must test the result before
        // using it.
        id = p->characterId;
        return p->hasCharacter;
    }
    return false;
}

} // namespace

const swf_dependencies::ButtonResult* swf_dependencies::Pass::Button(const SwfTag* button)
{
    // This is what ends a ring: if button A holds B and B holds A, the inner request for A gets
    // null and B goes on without it.
    if (active.count(button) != 0)
        return nullptr;
    const auto at = done.find(button);
    if (at != done.end())
        return &at->second;
    ButtonDependencies nested;
    nested.CollectIn(button, *this);
    // CollectIn has stored the result under this key; if it refused the tag, the lookup creates an
    // empty one. The pointer stays valid while further buttons are added, because unordered_map
    // does not move its elements.
    return &done[button];
}

// --- shapes ---

void ShapeDependencies::Reset()
{
    shape = nullptr;
    morphShape = nullptr;
    bitmapIds.Clear();
    dependencies.Clear();
    background = nullptr;
}

bool ShapeDependencies::Collect(const SwfTag* shapeTag, const SwfTagRefs& tags)
{
    SwfTagIndex index;
    // The index serves this one call. A caller with many shapes should build it once and use
    // CollectIn.
    index.Build(tags);
    return CollectIn(shapeTag, index);
}

bool ShapeDependencies::CollectIn(const SwfTag* shapeTag, const SwfTagIndex& index)
{
    // Results of an earlier collection go first, so even a null shape leaves the object empty.
    Reset();
    shape = shapeTag;
    if (!shapeTag)
        return false;
    const auto* defined = dynamic_cast<const DefineShapeTag*>(shapeTag);
    // A tag that is no DefineShapeTag, or has no shape data, skips the fills but still gets the
    // background and true.
    if (defined && defined->shape) {
        // Every bitmap fill type draws a bitmap, smoothed or not.
        auto fromArray = [this](const SwfFillStyleArray* fills) {
            if (!fills)
                return;
            for (const auto& f : fills->styles)
                if (f && SwfIsBitmapFill(f->type))
                    bitmapIds.Add(f->bitmapId);
        };
        fromArray(defined->shape->fillStyles.get());
        // A style change in the middle of the outline can bring a new fill array, so bitmaps may
        // be named there and not in the initial styles.
        for (const auto& r : defined->shape->records) {
            if (r->Kind() != kShapeRecordStyleChange)
                continue;
            const auto* change = static_cast<const StyleChangeRecord*>(r.get());
            if (change->flags & kStyleNewStyles)
                fromArray(change->newFillStyles.get());
        }
        for (std::uint16_t id : bitmapIds.List()) {
            const SwfTag* bitmap = index.FindDefinition(id);
            if (!bitmap)
                continue;
            // DefineBits cannot be decoded without the shared JPEG tables, so these go in ahead of
            // the bitmap.
            if (bitmap->TagCode() == 6)
                dependencies.Add(index.FindJpegTables());
            dependencies.Add(bitmap);
        }
    }
    if (index.source)
        background = FindSetBackgroundColorTag(*index.source);
    return true;
}

bool ShapeDependencies::SetMorphShape(const SwfTag* morph, const SwfTagRefs& tags)
{
    // Drops whatever a former Collect found; the object then holds only the morph shape and the
    // background.
    Reset();
    if (!morph)
        return false;
    morphShape = morph;
    background = FindSetBackgroundColorTag(tags);
    return true;
}

// --- buttons ---

void ButtonDependencies::Reset()
{
    button = nullptr;
    characterIds.Clear();
    dependencies.Clear();
    fontIds.Clear();
    placement = nullptr;
    background = nullptr;
    byId.clear();
}

bool ButtonDependencies::Collect(const SwfTag* buttonTag, const SwfTagRefs& tags)
{
    // The pass lives for this call only, so finished buttons are remembered within one collection
    // and not between two.
    swf_dependencies::Pass pass(tags);
    return CollectIn(buttonTag, pass);
}

bool ButtonDependencies::CollectIn(const SwfTag* buttonTag, swf_dependencies::Pass& pass)
{
    Reset();
    button = buttonTag;
    const auto* defined = dynamic_cast<const DefineButtonTag*>(buttonTag);
    if (!defined)
        return false;
    // Marked before any record is followed, so that a nested button leading back here is
    // recognised. The mark is removed at the end, once the result can be stored.
    pass.active.insert(buttonTag);
    for (const auto& r : defined->records)
        if (r)
            characterIds.Add(r->characterId);

    const SwfTagIndex& index = pass.index;
    // An id without a definition in the movie is passed over and does not make the collection
    // fail.
    for (std::uint16_t id : characterIds.List()) {
        const SwfTag* definition = index.FindDefinition(id);
        if (!definition)
            continue;
        const std::uint16_t code = definition->TagCode();
        if (IsButton(code)) {
            // Null means that the nested button is already being collected further out; its
            // definition is still added below.
            if (const auto* nested = pass.Button(definition))
                for (const SwfTag* t : nested->dependencies)
                    dependencies.Add(t);
        } else if (IsShape(code)) {
            ShapeDependencies shapeDeps;
            shapeDeps.CollectIn(definition, index);
            AddAll(dependencies, shapeDeps.dependencies);
        } else if (IsText(code)) {
            for (std::uint16_t font : SwfTextFontIds(definition))
                fontIds.Add(font);
        }
        // Added after what it needs: for a shape filled with one lossless bitmap the order is
        // bitmap, then shape.
        dependencies.Add(definition);
    }

    const std::uint16_t ownId = defined->GetId();
    if (index.source) {
        // The first placement in list order wins. Only the tags of this list are tested, not the
        // children of its sprites.
        for (const SwfTag* t : *index.source) {
            std::uint16_t placed = 0;
            if (t && PlacedId(t, placed) && placed == ownId) {
                placement = t;
                break;
            }
        }
        background = FindSetBackgroundColorTag(*index.source);
    }
    pass.active.erase(buttonTag);
    // Stored as copies, because the collector that Pass::Button uses is a local object and is gone
    // when its result is read.
    pass.done[buttonTag] = swf_dependencies::ButtonResult{dependencies.List(), fontIds.List()};
    return true;
}

bool ButtonDependencies::AddDefinitionsById(std::uint16_t id, const SwfTagRefs& tags)
{
    // The latest JPEG tables met so far. Tables that come after the wanted bitmap are not seen, as
    // the search stops at the match.
    const SwfTag* tables = nullptr;
    for (const SwfTag* t : tags) {
        if (!t)
            continue;
        const std::uint16_t code = t->TagCode();
        if (code > 39)
            continue;
        if (code == 8) {
            tables = t;
            continue;
        }
        // The break of the listed codes leaves only the switch and goes on to the id test; the
        // default moves on to the next tag.
        switch (code) {
        case 2:
        case 6:
        case 20:
        case 21:
        case 22:
        case 32:
        case 35:
        case 36:
        case 39: break;
        default: continue;
        }
        std::uint16_t tagId = 0;
        if (!SwfDefinitionId(t, tagId) || tagId != id)
            continue;
        // With tables first and a DefineBits of id 5 behind them, asking for 5 appends two tags,
        // and asking again makes four. Collect empties byId, so call it before this method and not
        // after.
        if (code == 6 && tables)
            byId.push_back(tables);
        byId.push_back(t);
        break;
    }
    return true;
}

// --- sprites ---

void SpriteDependencies::Reset()
{
    fontTags.clear();
    dependencies.Clear();
    nestedSprites.clear();
    characterIds.Clear();
    fontIds.Clear();
    sprite = nullptr;
    placement = nullptr;
    background = nullptr;
}

bool SpriteDependencies::Collect(const SwfTag* spriteTag, const SwfTagRefs& tags)
{
    swf_dependencies::Pass pass(tags);
    return CollectIn(spriteTag, pass);
}

bool SpriteDependencies::CollectIn(const SwfTag* spriteTag, swf_dependencies::Pass& pass)
{
    Reset();
    const auto* defined = dynamic_cast<const DefineSpriteTag*>(spriteTag);
    // A refusal comes after Reset and leaves sprite null, so Gather then adds nothing.
    if (!defined || !pass.index.source)
        return false;
    const SwfTagRefs& tags = *pass.index.source;

    // Besides placements, a started sound and a video frame also refer to a character by id, so a
    // sprite can need a sound or a stream that it never places.
    auto idsOf = [this](const DefineSpriteTag& s) {
        for (const SwfTag* child : s.Tags()) {
            if (!child)
                continue;
            std::uint16_t id = 0;
            if (PlacedId(child, id))
                characterIds.Add(id);
            else if (child->TagCode() == 15)
                characterIds.Add(static_cast<const StartSoundTag*>(child)->soundId);
            else if (child->TagCode() == 61)
                characterIds.Add(static_cast<const VideoFrameTag*>(child)->streamId);
        }
    };
    idsOf(*defined);
    // Sprites placed inside this one are listed, not collected: what every
    // sprite of the movie places is taken in so that they are covered too.
    for (const SwfTag* t : tags)
        if (t && t->TagCode() == 39)
            idsOf(*static_cast<const DefineSpriteTag*>(t));

    // The first definition of each id among the kinds a sprite can show;
    // tags of codes above 60 are passed over.
    std::unordered_map<std::uint16_t, const SwfTag*> first;
    for (const SwfTag* t : tags) {
        if (!t || t->TagCode() > 60)
            continue;
        switch (t->TagCode()) {
        case 2:
        case 6:
        case 7:
        case 11:
        case 14:
        case 20:
        case 21:
        case 22:
        case 32:
        case 33:
        case 34:
        case 35:
        case 36:
        case 37:
        case 39:
        case 46:
        case 60: {
            // emplace leaves an existing entry alone: of two definitions with id 7, the one
            // earlier in the list is kept.
            std::uint16_t id = 0;
            if (SwfDefinitionId(t, id))
                first.emplace(id, t);
            break;
        }
        default: break;
        }
    }
    // This has to finish before the fonts are looked up, since Resolve adds the font ids of texts
    // and buttons.
    for (std::uint16_t id : characterIds.List()) {
        const auto at = first.find(id);
        if (at != first.end())
            Resolve(id, at->second, pass);
    }

    // At most a definition and an information tag for each font.
    std::unordered_map<std::uint16_t, SwfTagRefs> fonts;
    for (const SwfTag* t : tags) {
        if (!t)
            continue;
        std::uint16_t id = 0;
        const std::uint16_t code = t->TagCode();
        // A DefineFont or DefineFont2 is filed under its own id, a font information tag under the
        // id of the font it describes, so that both meet under one key.
        if (code == 10 || code == 48) {
            if (!SwfDefinitionId(t, id))
                continue;
        } else if (code == 13 || code == 62) {
            id = static_cast<const DefineFontInfoTag*>(t)->fontId;
        } else {
            continue;
        }
        SwfTagRefs& found = fonts[id];
        if (found.size() < 2)
            found.push_back(t);
    }
    // Tags of one font stay together, in the order of fontIds; an id without font tags adds
    // nothing.
    for (std::uint16_t font : fontIds.List()) {
        const auto at = fonts.find(font);
        if (at != fonts.end())
            fontTags.insert(fontTags.end(), at->second.begin(), at->second.end());
    }

    // Set only now, so a non-null sprite means that the collection went through.
    sprite = spriteTag;
    placement = FindPlacementOf(spriteTag, tags);
    background = FindSetBackgroundColorTag(tags);
    return true;
}

void SpriteDependencies::Resolve(std::uint16_t, const SwfTag* definition, swf_dependencies::Pass& pass)
{
    // The cases differ in what has to come before the definition: bitmaps for a shape, JPEG tables
    // for a DefineBits, a nested button's own list. Fonts are only noted by id here and become
    // tags later in CollectIn.
    const std::uint16_t code = definition->TagCode();
    if (IsShape(code)) {
        ShapeDependencies shapeDeps;
        shapeDeps.CollectIn(definition, pass.index);
        AddAll(dependencies, shapeDeps.dependencies);
        dependencies.Add(definition);
    } else if (code == 6) {
        dependencies.Add(pass.index.FindJpegTables());
        dependencies.Add(definition);
    } else if (IsButton(code)) {
        if (const auto* button = pass.Button(definition)) {
            for (const SwfTag* t : button->dependencies)
                dependencies.Add(t);
            for (std::uint16_t font : button->fontIds)
                fontIds.Add(font);
        }
        dependencies.Add(definition);
    } else if (IsText(code) || code == 37) {
        for (std::uint16_t font : SwfTextFontIds(definition))
            fontIds.Add(font);
        dependencies.Add(definition);
    } else if (code == 39) {
        // Not entered: CollectIn has already taken the ids placed by every sprite in the list, so
        // the contents are resolved from there. This also keeps sprites that contain each other
        // from recursing.
        nestedSprites.push_back(definition);
    } else if (code == 46) {
        ShapeDependencies morph;
        morph.SetMorphShape(definition, *pass.index.source);
        dependencies.Add(definition);
    } else {
        // Sounds, lossless and JPEG bitmaps with their own tables, video.
        dependencies.Add(definition);
    }
}

void SpriteDependencies::Gather(SwfTagRefs& out, bool withSprite) const
{
    // A SWF player must meet a definition before the tags that use it, so fonts come ahead of the
    // texts and the sprite comes last. Existing entries of out are kept.
    out.insert(out.end(), fontTags.begin(), fontTags.end());
    out.insert(out.end(), dependencies.List().begin(), dependencies.List().end());
    out.insert(out.end(), nestedSprites.begin(), nestedSprites.end());
    if (withSprite && sprite)
        out.push_back(sprite);
}
