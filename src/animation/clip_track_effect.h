#pragma once
// An entry effect written on the animation table. It declares the
// characters it defines per item (by default the style's letter clip and
// the effect clip written from Tracks) and this class defines them once per
// item, in SWF and FLA alike; the standard effect then places every unit as
// a named instance of the effect clip whose letter is set by the letter
// placements of the base. An effect that places its units itself (glyphs,
// copies, its clip with actions of its own) gives each unit's table in the
// item instead.
#include <cstdint>
#include <string>
#include <vector>

#include "animation/fx_symbols.h"
#include "animation/fx_table.h"
#include "animation/standard_fx.h"

class ClipTrackEffect : public standard_fx {
public:
    using Form = FxForm;

    bool DefineSwfSymbols(text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter) override;
    bool DefineFlaSymbols(text_item* item, FlaDocument* document) override;
    std::uint16_t PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, SwfFileWriter* writer) override;
    FlaLayer* PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, FlaTimeline* timeline) override;

    // The characters defined per item, in the order their ids are taken:
    // for an effect that shows letter clips, the style's letter clip, then
    // the effect clip written from Tracks and named with SymbolPrefix; none
    // for an effect that shows glyphs.
    virtual std::vector<FxSymbol> Symbols();
    // The effect clip's table for the build under way, every track showing
    // letter_clip_id. The FLA form is the SWF one unless an effect's
    // keyframes differ from its clip.
    virtual FxTable Tracks(Form form) const;
    // The FLA symbol's name before the item's index ("Bounce_FX"); by
    // default the one the constructor put in symbol_prefix.
    virtual const wchar_t* SymbolPrefix() const;
    // The table of one unit in the item, for an effect that places its
    // units itself: its tracks are written at new depths of the item sprite
    // (new layers of the item symbol, which hold their last state up to the
    // item's end of hold), and its unit_track is the unit. No tracks: the
    // standard placement.
    // What the standard placement of unit `index` at x adds: variables of
    // the instance and an x of its own. None by default.
    virtual FxUnitExtras UnitExtras(Form form, std::uint32_t index, std::int32_t x) const;
    virtual FxTable UnitTable(
        Form form, std::uint32_t index, std::uint16_t glyph, std::uint32_t start, std::int32_t x, std::int32_t y) const;

protected:
    // Set by the twins of a family, each from its row of the family's table.
    const wchar_t* symbol_prefix = L"";
};
