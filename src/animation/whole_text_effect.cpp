/*
 * Builds an item whose lines move as wholes: the text is split into units, each line gets one
 * sprite or symbol, and the subclass's LinesTable turns the lines into tracks of the item. The
 * exit pass works on units, so after the table is written unit i is made to stand for line i, with
 * its placement filed under its depth (SWF) or its layer (FLA). That hand-over must come before
 * the exit pass, and the units may be freed only after it.
 */
#include "animation/whole_text_effect.h"

#include "animation/fx_limits.h"
#include "animation/none_out_effect.h"
#include "fla/fla_document.h"
#include "fla/fla_timeline.h"
#include "swf/define_sprite_tag.h"

WholeTextEffect::WholeTextEffect()
{
    // The exit effect's panel leaves out its apply and display rows too.
    fx_flags = kWholeText;
    apply = kAll;
}

void WholeTextEffect::SetDefaults()
{
    if (const FxParamTable* table = Params()) {
        apply_delay = table->default_apply_delay;
        FxSetDefaults(*this, *table);
        apply = table->default_apply;
    }
    SetOutFx(has_exit ? new NoneOutEffect : nullptr);
}

bool WholeTextEffect::ReadXmlAttributes(const XmlElement& element, const XmlAttributes& attributes)
{
    if (const FxParamTable* table = Params())
        FxReadParams(*this, element, attributes, *table);
    return true;
}

bool WholeTextEffect::WriteXmlAttributes(XmlWriter& writer)
{
    if (const FxParamTable* table = Params())
        FxWriteParams(*this, writer, *table);
    return true;
}

std::int32_t WholeTextEffect::LineY(FxForm form) const
{
    // With an em of 640 a lowered line stands at 320; a movie line whose glyphs are on its own y
    // stands at 0.
    return form == FxForm::kFla || line_glyphs == LineGlyphs::kHalfEmUp ? Em() >> 1 : 0;
}

std::uint16_t WholeTextEffect::LineDepth(std::uint64_t depth)
{
    return static_cast<std::uint16_t>(fxlimits::Fits16(depth) ? depth : 0);
}

void WholeTextEffect::AddLineExit(
    ItemTable& item, std::size_t track, const Line& line, std::int32_t x, std::int32_t y, std::int32_t angle)
{
    LineExit exit{.track = track};
    // The scales are recorded as 1.0 and one angle serves both axes, so the exit starts from a
    // line at full size without skew.
    exit.placed.Set(line.character, x, y, 1.0, 1.0, angle, angle);
    item.exits.push_back(exit);
}

std::vector<WholeTextEffect::Line> WholeTextEffect::Lines(
    const TextUnitList& units, const std::vector<std::uint16_t>& ids) const
{
    std::vector<Line> lines;
    const TextUnit* previous = nullptr;
    for (const auto& unit : units) {
        // A line starts where y differs from that of the last line's first unit: units at y 0, 0,
        // 400, 400 give two lines.
        if (previous && unit->y == previous->y)
            continue;
        previous = unit.get();
        // Each line takes the next id, so stopping here keeps the index into ids in range.
        if (lines.size() == ids.size())
            break;
        const std::int32_t w = unit->line < line_widths.size() ? line_widths[unit->line] : 0;
        const std::int32_t half = w >> 1;
        const std::int32_t x = build_item.halign == 0 ? half : build_item.halign == 2 ? -half : 0;
        lines.push_back({.character = ids[lines.size()], .width = w, .x = x});
    }
    return lines;
}

std::uint16_t WholeTextEffect::BuildSwf(
    text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter, std::uint16_t* movie_depth_counter)
{
    DefineSpriteTag* target = BeginItemSprite(id_counter);
    // Every way out of this method goes through FinishItemSprite, even when no sprite was begun or
    // a later step failed.
    if (!target)
        return FinishItemSprite(writer);
    TextUnitList units;
    SplitUnits(build_item, units);
    std::vector<std::uint16_t> ids;
    // This shift up and the half em down in LineY cancel out: with an em of 640, -320 and 320.
    const std::int32_t glyph_dy = line_glyphs == LineGlyphs::kHalfEmUp ? -(Em() >> 1) : 0;
    BuildLineSpritesSwf(item, writer, id_counter, units, ids, glyph_dy);
    if (BuildFailed())
        return FinishItemSprite(writer);
    const ItemTable lines = LinesTable(FxForm::kSwf, Lines(units, ids));
    if (!lines.table.BuildSwf(*target)) {
        FailBuild(L"An item lasts more than 65535 frames.");
        return FinishItemSprite(writer);
    }
    // Unit i carries line i to the exit pass; the units past the last line
    // keep depth 0, which no placement uses.
    for (std::size_t i = 0; i < lines.exits.size() && i < units.size(); ++i) {
        const LineExit& exit = lines.exits[i];
        if (exit.track >= lines.table.tracks.size())
            continue;
        // Unit and placement must carry the depth of the track that shows the line, since the
        // placement is filed under it.
        const std::uint16_t depth = lines.table.tracks[exit.track].depth;
        units[i]->depth = depth;
        swf_units[depth] = std::make_unique<PlacedUnit>(exit.placed);
    }
    if (exit_pass == ExitPass::kBoth)
        BuildOutFxSwf(item, units, writer, id_counter, movie_depth_counter);
    FreeUnits(units);
    if (!BuildFailed())
        AddLoopActionsSwf(item, target);
    return FinishItemSprite(writer);
}

void WholeTextEffect::CountUnitsSwf(text_item* item, SwfFileWriter* writer, FxSwfNeeds& needs)
{
    // BuildLineSpritesSwf asks for every unit's glyph, letter clip or not.
    needs.ids.per_run += 1;
    if (exit_pass == ExitPass::kBoth)
        CountOutFxSwf(item, writer, needs.ids.fixed, needs.ids.per_run);
}

void WholeTextEffect::CountUnitsFla(text_item* item, FlaDocument* document, FxFlaNeeds& needs)
{
    needs.symbols.per_run += 1;
    if (exit_pass != ExitPass::kNone)
        CountOutFxFla(item, document, needs, true);
}

std::uint16_t WholeTextEffect::BuildFla(text_item* item, FlaDocument* document)
{
    FlaSymbol* symbol = BeginItemSymbol(document);
    FlaTimeline* timeline = symbol->timeline.get();
    TextUnitList units;
    SplitUnits(build_item, units);
    std::vector<std::uint16_t> ids;
    BuildLineSymbolsFla(item, document, units, ids);
    const ItemTable lines = LinesTable(FxForm::kFla, Lines(units, ids));
    // Taken before the table adds its layers, so that layers already in the timeline are not
    // matched to tracks.
    const std::size_t first_layer = timeline->layers.size();
    if (!lines.table.BuildFla(*timeline)) {
        FailBuild(L"An item lasts more than 65535 frames.");
        return symbol->Id();
    }
    // The layer of each track: tracks that share a layer add none.
    std::vector<FlaLayer*> layer_of;
    std::size_t layer = first_layer;
    for (const FxTrack& track : lines.table.tracks) {
        // The counter stays one past the current layer. With one layer present and tracks that are
        // own, shared and own, the indexes are 1, 1 and 2. The first track always opens a layer,
        // even if marked as sharing.
        if (!track.fla_shares_layer || layer_of.empty())
            ++layer;
        layer_of.push_back(layer - 1 < timeline->layers.size() ? timeline->layers[layer - 1].get() : nullptr);
    }
    for (std::size_t i = 0; i < lines.exits.size() && i < units.size(); ++i) {
        const LineExit& exit = lines.exits[i];
        if (exit.track >= layer_of.size() || !layer_of[exit.track])
            continue;
        units[i]->layer = layer_of[exit.track];
        fla_units[units[i]->layer] = std::make_unique<PlacedUnit>(exit.placed);
    }
    if (exit_pass != ExitPass::kNone)
        BuildOutFxFla(item, units);
    FreeUnits(units);
    if (!BuildFailed())
        AddLoopScriptFla(item, timeline);
    return symbol->Id();
}
