#pragma once
// The characters an effect defines for each item it builds, declared as a
// list: the style's letter clip, clips written from the effect's tables,
// and characters the effect makes itself (a shape). They are defined in
// the order given, each taking the next id, so their ids show in the movie
// as the effect's Part orders them; the ids go where the list says, for the
// tables defined after them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "animation/fx_table.h"

class FlaDocument;
class SwfFileWriter;
class text_fx;

struct FxSymbol {
    enum class Kind : std::uint8_t {
        kLetterClip, // the style's letter clip (SWF) or dummy-letter symbol (FLA)
        kTable, // a clip or symbol written from a table
        kOwn, // made by the effect
    };
    Kind kind = Kind::kTable;
    // Where the id is kept (letter_clip_id for the letter clip).
    std::uint16_t* id = nullptr;
    // The library name: a format given the item's index (%u).
    std::wstring fla_name;
    std::function<FxTable(FxForm)> table;
    // kOwn: the new character's id, 0 when it could not be made.
    std::function<std::uint16_t(SwfFileWriter* writer, std::uint16_t* id_counter)> own_swf;
    std::function<std::uint16_t(FlaDocument* document, const std::wstring& name)> own_fla;

    // The style's letter clip, its id kept at id.
    static FxSymbol StyleLetter(std::uint16_t* id) { return {.kind = Kind::kLetterClip, .id = id}; }
};

namespace fxsymbols {

// The style's letter clip of the build under way, kept in letter_clip_id;
// 0, with the build failed, when the style has none.
std::uint16_t LetterClip(text_fx& fx, SwfFileWriter* writer, std::uint16_t* id_counter);
std::uint16_t LetterSymbol(text_fx& fx);

// Defines the list in order; the table whose id goes to effect_clip_id
// also gives the effect its first-frame letter copies. False (the build
// failed) when an id, a frame or the letter clip is missing.
bool DefineSwf(text_fx& fx, const std::vector<FxSymbol>& symbols, SwfFileWriter* writer, std::uint16_t* id_counter);
bool DefineFla(text_fx& fx, const std::vector<FxSymbol>& symbols, FlaDocument* document);

// The library name of a symbol for the item under way.
std::wstring Name(const text_fx& fx, const std::wstring& format);

// A square of one colour (0x00BBGGRR, drawn opaque) centred on its origin,
// its id kept at `id`: in SWF a shape in a clip of one frame, in FLA a
// graphic symbol of one keyframe. Its side in twips, asked of `side` for
// the form being written, and its colour are read when it is defined.
FxSymbol SolidSquare(text_fx& fx, std::uint16_t* id, const wchar_t* fla_name, const std::uint32_t* colour,
    std::function<std::int32_t(FxForm)> side);

} // namespace fxsymbols
