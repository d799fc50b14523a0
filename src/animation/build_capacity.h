#pragma once
// What a project needs of the numbers a movie or an FLA document names its
// parts by, counted before anything is built. A movie numbers every
// character it defines with 16 bits (65535 at most); an FLA document's
// class references name at most 32766 classes and objects, one for each
// library symbol and picture. A project that needs more is refused at
// once, before any file is made, rather than after building the texts that
// still fit.
//
// What a text needs depends on its effect and exit, on its letters and on
// its lines: an effect chain defines so many characters or symbols for
// the text, so many more for each letter (an exit that defines its
// characters for each letter it takes away) and for each run of letters
// on one line (an effect that draws whole lines). Each chain and style is
// counted once, by making its definitions without their frames
// (text_fx::CountItemSwf, CountItemFla); each text is then counted by its
// own letters and lines. A movie's letter clips and glyph sprites are made
// once for each style, size and character, and are counted so. How many of
// the first texts fit is what a project of those texts alone needs: their
// fonts and letters, not those of the texts after them. A text
// whose count fails, as its build will, counts at the one character or
// symbol of its own that every build makes first, so the count never
// passes what the build would take.
#include <cstdint>
#include <string>
#include <vector>

class FlaDocument;
class text_data;

// The limits the counts are held against.
inline constexpr std::uint64_t kMovieCharacterLimit = 65535;

struct SwfCharacterCount {
    // The characters the movie needs: its fonts, button and main sprite,
    // its background picture's two when the build will draw it, and its
    // texts'.
    std::uint64_t needed = 0;
    // How many of the first texts fit in one movie: the largest number
    // whose own movie (with the fonts of those texts alone) fits, which is
    // the list position of the first text that does not fit, or the item
    // count when all do.
    std::int32_t fitting = 0;
    // What each text counted adds, in list order: its own characters and
    // the letter clips and glyph sprites it is the first to ask for; 0 for
    // a text without an effect.
    std::vector<std::uint64_t> text_characters;
};

// The count for a build of the whole project (itemIndex < 0) or of one
// text alone; enlargeStage as the build has it. The document's font
// registry must have been refilled for the movie.
SwfCharacterCount CountSwfCharacters(text_data& document, std::int32_t itemIndex, bool enlargeStage);

// Why the movie cannot be built: it needs more characters than a movie
// has ids for. Empty when it fits.
std::wstring SwfCharacterRefusal(text_data& document, std::int32_t itemIndex, bool enlargeStage);
// The same for a build of the whole project, the document's font registry
// refilled for the movie first: what a caller asks before it makes any
// file for a build.
std::wstring SwfCharacterRefusal(text_data& document);

// What each text's FLA build will add to the document's library: symbols
// and pictures. Counted before the document's counters are reset for the
// export (the counts build into a document of their own).
struct FlaItemNeeds {
    std::vector<std::uint32_t> symbols; // by item
    std::vector<std::uint32_t> bitmaps; // by item
};
FlaItemNeeds CountFlaItemNeeds(text_data& document, std::int32_t version);

// Why the document cannot be written: with what it holds before its texts
// are built, the texts' symbols and pictures would number more classes and
// objects than a class reference can name; and how many of its first texts
// fit, each with the letter and glyph symbols it first asks for. The
// writer's status notes the reason, as a write that met the limit would.
// Empty when they fit. The document's font registry must have made its
// symbols into fla.
std::wstring FlaClassRefusal(const text_data& document, const FlaDocument& fla, const FlaItemNeeds& needs);
