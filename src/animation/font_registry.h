#pragma once
// The fonts a movie needs and the characters every effect places.
//
// For an SWF build the registry gives, per text style, one embedded font
// (written just before the first character that uses it), a letter clip (a
// one-frame sprite whose dynamic text field shows the variable
// "dummyletter") and a glyph sprite per character. For an FLA export it
// gives a letter symbol per style and size and one glyph symbol per
// character.
//
// Every character made for an SWF build takes the next id of the caller's
// 16-bit counter (counter + 1, ids shared with the rest of the movie) and is
// handed to the writer at once. An operation that would need an id above
// 65535 writes nothing and marks the registry IdsExhausted: the build must
// then fail instead of writing a wrapped movie.
//
// Order of calls in a build: Clear, Register for each item (and again for
// its effect's extra characters), ResetEmitted; then BuildSwfFonts with the
// movie's writer and counter, and LetterClipId / CharShapeId / SwfFontId as
// effects need them; or BuildFlaSymbols with the FLA document, and FontId /
// GlyphIndex.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "animation/text_style.h"

class DefineFont2Tag;
class FlaDocument;
class SwfFileWriter;

class FontRegistry {
public:
    // Register modes: sizes merged into one entry (SWF builds) or one entry per
    // size (FLA exports).
    static constexpr uint32_t kMergeSizes = 1;
    static constexpr uint32_t kSwfBuild = 1;
    static constexpr uint32_t kFlaExport = 2;
    // Results for a style that was never registered.
    static constexpr uint16_t kNoClip = 0;
    static constexpr uint16_t kNoSymbol = 65535;

    FontRegistry();
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    void Clear();
    // Adds characters (null: none) to the style's entry, making the entry when
    // there is none. Always true.
    bool Register(const TextStyle& style, const wchar_t* characters, uint32_t mode);
    bool Register(const TextStyle& style, const std::wstring& characters, uint32_t mode)
    {
        return Register(style, characters.c_str(), mode);
    }
    void ResetEmitted();

    // One DefineFont2 per font (family, style bits, reserved words), shared by
    // every size and colour, its glyphs in character order; kept pending until
    // first used. False when the font ids do not fit in 16 bits.
    bool BuildSwfFonts(SwfFileWriter* writer, uint16_t* counter);
    // The letter and glyph symbols of every entry. False when the library ids
    // do not fit in 16 bits.
    bool BuildFlaSymbols(FlaDocument* document);

    // The letter clip of the style's size (c is not used; callers pass 'W');
    // kNoClip for an unregistered style.
    uint16_t LetterClipId(wchar_t c, const TextStyle& style, SwfFileWriter* writer, uint16_t* counter);
    // The glyph sprite of c at the style's size; kNoSymbol for an unregistered
    // style.
    uint16_t CharShapeId(wchar_t c, const TextStyle& style, SwfFileWriter* writer, uint16_t* counter);
    // The id of the style's embedded font (written now if still pending); 0
    // for an unregistered style.
    uint16_t SwfFontId(const TextStyle& style, SwfFileWriter* writer);

    // FLA: the letter symbol of the style (c is not used); kNoSymbol for an
    // unregistered style.
    uint16_t FontId(wchar_t c, const TextStyle& style) const;
    // FLA: the glyph symbol of c; kNoSymbol for an unregistered style or
    // character, 0 before BuildFlaSymbols.
    uint16_t GlyphIndex(wchar_t c, const TextStyle& style) const;
    // The position of c in the characters of the first entry of the font's
    // family name (without regard to case) and style bits; -1 when none.
    int32_t GlyphPosition(wchar_t c, const Font& font) const;

    // True once an operation since the last Clear or BuildSwfFonts needed an
    // id beyond 65535.
    bool IdsExhausted() const { return idsExhausted_; }

    // For tests and the static text box: the entries in registration order.
    struct Entry {
        TextStyle style;
        std::wstring characters;
        uint16_t swfFontId = 0;
        uint16_t firstGlyphSymbolId = 0;
        uint16_t letterSymbolId = 0;
        std::map<uint32_t, uint16_t> letterClips; // size → sprite id
        std::map<std::pair<wchar_t, uint32_t>, uint16_t> glyphSprites; // (character, size) → sprite id
    };
    const std::vector<std::unique_ptr<Entry>>& Entries() const { return entries_; }

    // Counts for a build not yet begun: the ids BuildSwfFonts will take (one
    // per font, whatever its sizes and colours), and the entry whose letter
    // clips and glyph sprites serve the style (null for an unregistered
    // style), which LetterClipId and CharShapeId make once per size and
    // character.
    uint32_t SwfFontCount() const;
    const Entry* EntryFor(const TextStyle& style) const { return FindEntry(style); }
    // What the movie's font of a style is known by: styles that match
    // without regard to size and colour share one font.
    using SwfFontKey = std::tuple<int16_t, uint16_t, int32_t, int32_t, int32_t>;
    static SwfFontKey SwfFontOf(const TextStyle& style);

private:
    Entry* FindEntry(const TextStyle& style) const;
    const Entry* FindEntryByName(const Font& font) const;
    void EmitFont(Entry* entry, SwfFileWriter* writer);
    bool TakeIds(uint16_t* counter, int count);
    // The sprite's id; 0 when the ids ran out.
    uint16_t BuildGlyphSprite(wchar_t c, uint32_t size, const Entry& entry, SwfFileWriter* writer, uint16_t* counter);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::map<const Entry*, bool> emitted_;
    std::vector<std::unique_ptr<DefineFont2Tag>> pending_;
    uint32_t mode_ = 0;
    bool idsExhausted_ = false;
};

// Sorts characters by their low 16 bits and removes repeats.
std::wstring SortUniqueCharacters(const std::wstring& characters);
