#pragma once
// Fixtures of the exit-effect tests: one item built into a real movie file
// and read back, with either glyph shapes or letter clips as the entry's
// placements.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../animation/fx_test_support.h"
#include "animation/text_fx.h"
#include "core/font.h"
#include "fla/fla_document.h"
#include "swf/control_tags.h"

namespace exittest {

using Lines = std::vector<std::string>;

// An entry effect that shows its units as letter clips (the clip is the
// letter clip itself), so exit effects re-place fresh copies.
class LetterEntry : public text_fx {
public:
    LetterEntry() { uses_letter_clip = 1; }
    bool DefineSwfSymbols(text_item*, SwfFileWriter* writer, std::uint16_t* ids) override
    {
        letter_clip_id = effect_clip_id = build_item.letter_clip_id(writer, ids);
        return true;
    }
    std::uint16_t PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, SwfFileWriter* writer) override
    {
        return PlaceLetterSwf(item, index, glyph, start, x, y, writer, true);
    }
};

// Glyph sprites 50, 51, ... by letter and a letter clip 40, none of them
// defined (the item sprite only refers to them).
inline FxItemFacts Facts(const Font& font, const wchar_t* text, std::uint32_t duration = 1000)
{
    FxItemFacts facts;
    facts.text = text;
    facts.font = &font;
    facts.duration = duration;
    facts.char_shape_id
        = [](std::uint32_t c, SwfFileWriter*, std::uint16_t*) { return static_cast<std::uint16_t>(50 + (c - 'a')); };
    facts.letter_clip_id = [](SwfFileWriter*, std::uint16_t*) { return static_cast<std::uint16_t>(40); };
    facts.glyph_index = [](std::uint32_t c) { return static_cast<std::uint16_t>(50 + (c - 'a')); };
    facts.letter_symbol_id = [] { return static_cast<std::uint16_t>(40); };
    return facts;
}

// A movie (550 x 400 pixels unless told) around one item build, read back after End.
class ItemMovie {
public:
    explicit ItemMovie(float rate = 12.0f, std::int32_t width = 11000, std::int32_t height = 8000)
    {
        writer.SetMovie(width, height, rate, 6);
        EXPECT_TRUE(writer.Begin(dir.At("item.swf"), false));
    }
    std::uint16_t Build(text_fx& entry, const FxItemFacts& facts)
    {
        return entry.BuildItemSwf(facts, nullptr, &writer, &ids, &depths);
    }
    // Finishes the movie; the tags of the sprite with that id as lines.
    Lines Finish(std::uint16_t sprite_id)
    {
        writer.AddTag(std::make_unique<ShowFrameTag>());
        writer.AddTag(std::make_unique<EndTag>());
        EXPECT_GT(writer.End(), 0u);
        tags = fxtest::ReadMovieTags(dir.path / "item.swf");
        return Sprite(sprite_id);
    }
    Lines Sprite(std::uint16_t id) const
    {
        const DefineSpriteTag* sprite = fxtest::FindSprite(tags, id);
        EXPECT_NE(sprite, nullptr) << "sprite " << id;
        return sprite ? fxtest::DumpSprite(*sprite) : Lines{};
    }
    fxtest::TempDir dir;
    SwfFileWriter writer;
    std::uint16_t ids = 0;
    std::uint16_t depths = 0;
    std::vector<std::unique_ptr<SwfTag>> tags;
};

// The lines from the first one starting with `from` on.
inline Lines From(const Lines& lines, const std::string& from)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(from, 0) == 0)
            return Lines(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end());
    return {};
}

} // namespace exittest

// ---- FLA

#include "fla/fla_elements.h"
#include "fla/fla_script.h"
#include "fla/fla_timeline.h"
#include "fla_writers/fla_document5.h"

namespace exittest {

// An entry effect that places each unit's glyph symbol on a layer of its
// own, as glyph-showing entry effects do.
class GlyphEntry : public text_fx {
public:
    FlaLayer* PlaceUnitFla(text_item*, std::uint32_t, std::uint16_t glyph, std::uint32_t start, std::int32_t x,
        std::int32_t y, FlaTimeline* timeline) override
    {
        FlaLayer* layer = timeline->AddLayer();
        FlaKeyframe* keyframe = layer->AddKeyframe();
        if (start > 0) {
            keyframe->SetDuration(static_cast<std::uint16_t>(start - 1));
            keyframe = layer->AddKeyframe();
        }
        FlaInstance* instance = keyframe->AddInstance();
        instance->symbol_id = glyph;
        instance->SetX(x);
        instance->SetY(y);
        keyframe->SetDuration(static_cast<std::uint16_t>(in_frames - start));
        auto placed = std::make_unique<PlacedUnit>();
        placed->Set(glyph, x, y, 1.0, 1.0, 0, 0);
        fla_units[layer] = std::move(placed);
        return layer;
    }
};

class LetterFlaEntry : public LetterEntry {
public:
    bool DefineFlaSymbols(text_item*, FlaDocument*) override
    {
        letter_clip_id = effect_clip_id = build_item.letter_symbol_id();
        return true;
    }
    FlaLayer* PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, FlaTimeline* timeline) override
    {
        return PlaceLetterFla(item, index, glyph, start, x, y, timeline, true);
    }
};

inline FlaSymbol* FindSymbol(FlaDocument& document, std::uint16_t id)
{
    for (auto& symbol : document.symbols)
        if (symbol->Id() == id)
            return symbol.get();
    return nullptr;
}

// "dN" (the stored duration), tween settings, then the instance and the
// script lines of each keyframe.
inline std::string DumpKeyframe(const FlaKeyframe& k)
{
    std::ostringstream out;
    out << "d" << k.duration;
    if (k.tween_option)
        out << " tween";
    if (k.tween_kind != FlaKeyframe::kDefaultTweenKind)
        out << " kind" << int(k.tween_kind);
    if (k.ease)
        out << " ease" << k.ease;
    if (k.rotation)
        out << " rot" << int(k.rotation) << "x" << k.rotation_count;
    for (const auto& i : k.instances) {
        out << " | c" << i->symbol_id;
        if (!i->name.empty())
            out << " '" << fxtest::Narrow(i->name) << "'";
        out << " @" << i->x << "," << i->y;
        const FlaMatrix& m = *i->matrix;
        if (m.scale_x != 65536 || m.scale_y != 65536 || m.rotate_skew0 || m.rotate_skew1)
            out << " m" << m.scale_x << "," << m.scale_y << "," << m.rotate_skew0 << "," << m.rotate_skew1;
        if (i->color_transform_kind)
            out << " ct" << i->color_transform_kind << ":" << i->color_transform->alpha_multiplier;
    }
    for (const auto& line : k.script->lines)
        out << " {" << fxtest::Narrow(line) << "}";
    return out.str();
}

inline Lines DumpLayer(const FlaLayer& layer)
{
    Lines lines;
    for (const auto& k : layer.keyframes)
        lines.push_back(DumpKeyframe(*k));
    return lines;
}

// One item built into an FLA document of 550 x 400 pixels at 12 fps.
class ItemDocument {
public:
    ItemDocument()
    {
        document.SetSize(11000, 8000, FlaDocument::kTwips);
        document.SetFrameRate(12);
    }
    std::uint16_t Build(text_fx& entry, const FxItemFacts& facts)
    {
        return entry.BuildItemFla(facts, nullptr, &document);
    }
    // The layers of the symbol, each dumped.
    std::vector<Lines> Layers(std::uint16_t id)
    {
        std::vector<Lines> out;
        FlaSymbol* symbol = FindSymbol(document, id);
        EXPECT_NE(symbol, nullptr) << "symbol " << id;
        if (symbol)
            for (const auto& layer : symbol->timeline->layers)
                out.push_back(DumpLayer(*layer));
        return out;
    }
    FlaDocument5 document;
};

} // namespace exittest
