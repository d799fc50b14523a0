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
#include <span>
#include <vector>

#include "animation/fx_params.h"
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

    // A sprite (a symbol) for each run of letters on one line, a glyph for
    // each letter, and what the exit defines for each line it takes.
    void CountUnitsSwf(text_item* item, SwfFileWriter* writer, FxSwfNeeds& needs) override;
    void CountUnitsFla(text_item* item, FlaDocument* document, FxFlaNeeds& needs) override;

    // The item's table for the lines of the build under way.
    virtual ItemTable LinesTable(FxForm form, const std::vector<Line>& lines) const = 0;

    // Where the movie's line sprites hold their glyphs: on their line's y,
    // for lines placed on the item's origin, or half an em higher, for
    // lines placed half an em down as the document's line symbols are.
    enum class LineGlyphs : std::uint8_t { kOnLineY, kHalfEmUp };

    // The one parameter of the effects that run every line at one speed:
    // "Speed:", the milliseconds shown in seconds without "sec", saved as
    // "speed", and their table of it, the exit rows 20 below it when the
    // panel shows them.
    static constexpr FxParamRow SpeedRow(FxFieldRef field, double default_ms)
    {
        return {.attribute = "speed",
            .field = field,
            .kind = FxParamKind::kMsNoUnit,
            .default_value = default_ms,
            .min_value = 0,
            .label = L"Speed:",
            .label_width = 40,
            .field_width = 50,
            .key_filter = 6};
    }
    static constexpr FxParamTable SpeedTable(std::span<const FxParamRow> rows, bool exit_rows)
    {
        if (exit_rows)
            return {.rows = rows,
                .default_apply_delay = 0,
                .default_apply = kAll,
                .base_rows = kFxExitRows,
                .exit_rows_below = 20};
        return {.rows = rows, .default_apply_delay = 0, .default_apply = kAll, .base_rows = 0};
    }

    // Where a line stands: its origin on the line's y, except where the
    // line's glyphs stand half an em up (always in the document's line
    // symbols), where it stands half an em down so the glyphs are on the
    // line.
    std::int32_t LineY(FxForm form) const;
    // The depth of a line's track; depths past 65535 are 0, which the table
    // refuses to write.
    static std::uint16_t LineDepth(std::uint64_t depth);
    // Records that `track` shows `line`, standing at (x, y), turned by angle.
    static void AddLineExit(
        ItemTable& item, std::size_t track, const Line& line, std::int32_t x, std::int32_t y, std::int32_t angle = 0);

    bool has_exit = true;
    ExitPass exit_pass = ExitPass::kBoth;
    LineGlyphs line_glyphs = LineGlyphs::kOnLineY;

private:
    std::vector<Line> Lines(const TextUnitList& units, const std::vector<std::uint16_t>& ids) const;
};
