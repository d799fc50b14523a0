#pragma once
// An entry effect that animates the whole text line by line rather than
// letter by letter ("Spinner", "Triple Zoom", the tickers ...). It replaces
// the item builds: every line of the text is drawn once as a line sprite
// (SWF) or line symbol (FLA), and the effect's one table of tracks is
// written straight into the item's sprite or symbol, with no Stop of its
// own. It has no apply or display rows and saves no apply or display
// attributes; its parameter table says whether the panel shows the exit
// rows and how far below they start. Where these effects differ, the
// effect sets whether it has an exit effect at all and whether the exit
// pass runs in both builds or in the FLA build only.
#include <cstdint>
#include <vector>

#include "animation/fx_table.h"
#include "animation/standard_fx.h"

class WholeTextEffect : public standard_fx {
public:
    // A line of the text, in text order: its sprite (SWF) or symbol (FLA),
    // its laid-out width, and x, which puts the line's origin (its
    // horizontal centre) on the centre of the line as the alignment lays
    // it out.
    struct Line {
        std::uint16_t character = 0;
        std::int32_t width = 0;
        std::int32_t x = 0;
    };
    // What the exit pass finds of one line (through the line's unit, the
    // unit of that index in text order): the track that shows it and what
    // it recorded there.
    struct LineExit {
        std::size_t track = 0;
        PlacedUnit placed;
    };
    struct ItemTable {
        FxTable table;
        std::vector<LineExit> exits; // one per line, in line order
    };

    // The table's defaults (apply all unless it says otherwise), and a new
    // "[None]" exit effect when the effect has one.
    void SetDefaults() override;
    // Only the table's own attributes.
    bool ReadXmlAttributes(const XmlElement& element, const XmlAttributes& attributes) override;
    bool WriteXmlAttributes(XmlWriter& writer) override;
    std::uint16_t BuildSwf(
        text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter, std::uint16_t* movie_depth_counter) override;
    std::uint16_t BuildFla(text_item* item, FlaDocument* document) override;

protected:
    enum class ExitPass : std::uint8_t {
        kBoth, // both builds run the exit pass
        kFlaOnly, // only the FLA build runs it
        kNone, // neither build runs it: the exit effect is kept but never built
    };
    WholeTextEffect();

    // The item's table for the lines of the build under way.
    virtual ItemTable LinesTable(FxForm form, const std::vector<Line>& lines) const = 0;

    // Where the movie's line sprites hold their glyphs: on their line's y,
    // for lines placed on the item's origin, or half an em higher, for
    // lines placed half an em down as the document's line symbols are.
    enum class LineGlyphs : std::uint8_t { kOnLineY, kHalfEmUp };

    bool has_exit = true;
    ExitPass exit_pass = ExitPass::kBoth;
    LineGlyphs line_glyphs = LineGlyphs::kOnLineY;

private:
    std::vector<Line> Lines(const TextUnitList& units, const std::vector<std::uint16_t>& ids) const;
};
