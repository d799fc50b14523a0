// What an item's build will take, counted before the build: the same
// definitions, made without their frames, into a target that keeps nothing.
#include "animation/text_fx.h"
#include "fla/fla_document.h"

namespace {

// Puts an effect and its exit into counting for as long as a count runs.
class Counting {
public:
    explicit Counting(text_fx& fx)
        : fx_(fx)
    {
        Set(true);
    }
    ~Counting() { Set(false); }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;

private:
    void Set(bool on)
    {
        fx_.counting_only = on;
        if (fx_.out_fx)
            fx_.out_fx->counting_only = on;
    }
    text_fx& fx_;
};

} // namespace

FxSwfNeeds text_fx::CountItemSwf(const FxItemFacts& facts, text_item* item, SwfFileWriter* writer)
{
    FxSwfNeeds needs;
    FxItemFacts counted = facts;
    // The registry's characters are the movie's, made once for all its
    // texts: here they only tell that they are asked for.
    needs.glyphs = static_cast<bool>(facts.char_shape_id);
    bool* clip = &needs.letter_clip;
    if (facts.letter_clip_id)
        counted.letter_clip_id = [clip](SwfFileWriter*, std::uint16_t*) -> std::uint16_t {
            *clip = true;
            return 1;
        };
    if (facts.char_shape_id)
        counted.char_shape_id = [](std::uint32_t, SwfFileWriter*, std::uint16_t*) -> std::uint16_t { return 1; };
    const BuildTarget target = BeginItemBuild(counted, writer, nullptr);
    const Counting counting(*this);
    // The item's own sprite, then its definitions.
    std::uint16_t ids = 1;
    if (!DefineSwfSymbols(item, writer, &ids) || BuildFailed())
        return needs;
    needs.ids.fixed = ids;
    CountUnitsSwf(item, writer, needs);
    ClearPlacedUnits();
    if (out_fx)
        out_fx->ClearPlacedUnits();
    needs.counted = !BuildFailed();
    return needs;
}

void text_fx::CountUnitsSwf(text_item* item, SwfFileWriter* writer, FxSwfNeeds& needs)
{
    // A unit shows the letter clip, or a glyph of its own.
    needs.glyphs = needs.glyphs && !uses_letter_clip;
    CountOutFxSwf(item, writer, needs.ids.fixed, needs.ids.per_letter);
}

void text_fx::CountOutFxSwf(text_item* item, SwfFileWriter* writer, std::int64_t& fixed, std::int64_t& per_unit)
{
    if (!out_fx)
        return;
    // As BuildOutFxSwf hands the build over, without a sprite to place in.
    out_fx->sprite = nullptr;
    out_fx->unit_bounds = unit_bounds;
    out_fx->build_item = build_item;
    out_fx->swf_writer = writer;
    out_fx->current_item = item;
    std::uint16_t ids = 0;
    if (!out_fx->DefineSwfSymbols(item, writer, &ids))
        return;
    fixed += ids;
    // One unit taken away: what the exit defines for it alone.
    TextUnit unit;
    unit.character = 'a';
    PlacedUnit placed;
    placed.character = letter_clip_id != 0 ? letter_clip_id : 1;
    ids = 0;
    std::uint16_t depths = 0;
    out_fx->PlaceOutUnitSwf(0, &unit, &placed, &ids, &depths);
    per_unit += ids;
}

FxFlaNeeds text_fx::CountItemFla(const FxItemFacts& facts, text_item* item, FlaDocument* document)
{
    FxFlaNeeds needs;
    if (!document)
        return needs;
    FxItemFacts counted = facts;
    // The letter and glyph symbols are the document's own, made before the
    // texts: any one serves here.
    if (facts.letter_symbol_id)
        counted.letter_symbol_id = []() -> std::uint16_t { return 1; };
    if (facts.glyph_index)
        counted.glyph_index = [](std::uint32_t) -> std::uint16_t { return 1; };
    const BuildTarget target = BeginItemBuild(counted, nullptr, document);
    const Counting counting(*this);
    const std::size_t symbols = document->symbols.size();
    const std::size_t bitmaps = document->bitmaps.size();
    if (!DefineFlaSymbols(item, document) || BuildFailed())
        return needs;
    // The item's own symbol, then its definitions.
    needs.symbols.fixed = 1 + static_cast<std::int64_t>(document->symbols.size() - symbols);
    needs.bitmaps.fixed = static_cast<std::int64_t>(document->bitmaps.size() - bitmaps);
    CountUnitsFla(item, document, needs);
    ClearPlacedUnits();
    if (out_fx)
        out_fx->ClearPlacedUnits();
    needs.counted = !BuildFailed();
    return needs;
}

void text_fx::CountUnitsFla(text_item* item, FlaDocument* document, FxFlaNeeds& needs)
{
    CountOutFxFla(item, document, needs, false);
}

void text_fx::CountOutFxFla(text_item* item, FlaDocument* document, FxFlaNeeds& needs, bool per_run)
{
    if (!out_fx)
        return;
    // As BuildOutFxFla hands the build over.
    out_fx->unit_bounds = unit_bounds;
    out_fx->build_item = build_item;
    out_fx->fla_document = document;
    out_fx->swf_writer = nullptr;
    out_fx->current_item = item;
    std::size_t symbols = document->symbols.size();
    std::size_t bitmaps = document->bitmaps.size();
    if (!out_fx->DefineFlaSymbols(item, document))
        return;
    needs.symbols.fixed += static_cast<std::int64_t>(document->symbols.size() - symbols);
    needs.bitmaps.fixed += static_cast<std::int64_t>(document->bitmaps.size() - bitmaps);
    // One unit taken away, on no layer: what the exit defines for it alone.
    TextUnit unit;
    unit.character = 'a';
    PlacedUnit placed;
    placed.character = letter_clip_id != 0 ? letter_clip_id : 1;
    symbols = document->symbols.size();
    bitmaps = document->bitmaps.size();
    out_fx->PlaceOutUnitFla(0, &unit, &placed);
    const auto unit_symbols = static_cast<std::int64_t>(document->symbols.size() - symbols);
    const auto unit_bitmaps = static_cast<std::int64_t>(document->bitmaps.size() - bitmaps);
    (per_run ? needs.symbols.per_run : needs.symbols.per_letter) += unit_symbols;
    (per_run ? needs.bitmaps.per_run : needs.bitmaps.per_letter) += unit_bitmaps;
}
