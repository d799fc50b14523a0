#pragma once
// Fixtures of the exit-effect tests: one item built into a real movie file
// and read back, with either glyph shapes or letter clips as the entry's
// placements.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/fx_build_support.h"
#include "../support/fx_fla_layers.h"
#include "../support/fx_movie_replay.h"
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
    return fxtest::ItemFacts(font, text, duration);
}

using fxtest::ItemMovie;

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

using fxtest::DumpKeyframe;
using fxtest::DumpLayer;
using fxtest::FindSymbol;
using fxtest::ItemDocument;

} // namespace exittest
