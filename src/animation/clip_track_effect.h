#pragma once
// An entry effect whose per-letter clip is written from the animation
// table: the effect gives its tables (tracks and steps), the characters it
// defines per item and its parameter table; this class defines them once
// per item, in SWF and FLA alike, and the standard effect places every unit
// as a named instance of the effect clip whose letter is set by the letter
// placements of the base.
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

    // The characters defined per item, in the order their ids are taken:
    // the style's letter clip, then the effect clip written from Tracks and
    // named with SymbolPrefix, unless an effect declares more.
    virtual std::vector<FxSymbol> Symbols();
    // The effect clip's table for the build under way, every track showing
    // letter_clip_id. The FLA form is the SWF one unless an effect's
    // keyframes differ from its clip.
    virtual FxTable Tracks(Form form) const = 0;
    // The FLA symbol's name before the item's index ("Bounce_FX").
    virtual const wchar_t* SymbolPrefix() const = 0;

protected:
    // The point size of the item's style, and one em in twips (20 × size).
    double PointSize() const;
    std::int32_t Em() const;
    // The stage size in twips of the build under way.
    std::int32_t StageWidth() const;
    std::int32_t StageHeight() const;
};
