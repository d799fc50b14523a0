/*
 * Defines an entry effect's characters and places its units, with matching paths for SWF and FLA.
 * Placement first asks UnitTable for the unit's tracks: when there are none, the inherited letter
 * placement runs with what UnitExtras adds; otherwise the tracks go straight into the item's own
 * sprite or timeline. A unit placed from its table is recorded as a PlacedUnit under its depth or
 * layer. Definition comes before placement, because the records use letter_clip_id.
 */
#include "animation/clip_track_effect.h"

#include "fla/fla_timeline.h"
#include "swf/define_sprite_tag.h"

namespace {

const wchar_t kUnitTooLong[] = L"A unit's animation cannot be written: it passes 65535 frames or its actions cannot be "
                               L"laid out.";

} // namespace

bool ClipTrackEffect::DefineSwfSymbols(text_item*, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    return fxsymbols::DefineSwf(*this, Symbols(), writer, id_counter);
}

bool ClipTrackEffect::DefineFlaSymbols(text_item*, FlaDocument* document)
{
    return fxsymbols::DefineFla(*this, Symbols(), document);
}

std::vector<FxSymbol> ClipTrackEffect::Symbols()
{
    // The letter clip stands first because Tracks shows letter_clip_id, and the table is a
    // callback so that it can read the id once it is set.
    if (!uses_letter_clip)
        return {};
    return {
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id,
            .fla_name = std::wstring(SymbolPrefix()) + L"%u",
            .table = [this](Form form) { return Tracks(form); }},
    };
}

FxTable ClipTrackEffect::Tracks(Form) const { return {}; }

const wchar_t* ClipTrackEffect::SymbolPrefix() const { return symbol_prefix; }

FxUnitExtras ClipTrackEffect::UnitExtras(Form, std::uint32_t, std::int32_t) const { return {}; }

FxTable ClipTrackEffect::UnitTable(Form, std::uint32_t, std::uint16_t, std::uint32_t, std::int32_t, std::int32_t) const
{
    return {};
}

std::uint16_t ClipTrackEffect::PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph,
    std::uint32_t start, std::int32_t x, std::int32_t y, SwfFileWriter* writer)
{
    FxTable table = UnitTable(Form::kSwf, index, glyph, start, x, y);
    if (table.tracks.empty())
        return PlaceLetterSwf(item, index, glyph, start, x, y, writer, false, UnitExtras(Form::kSwf, index, x));
    if (!sprite || table.unit_track >= table.tracks.size())
        return 0;
    // Tracks without a character take no depth; a depth of 0 means none could be had, and the unit
    // is given up.
    for (FxTrack& track : table.tracks)
        if (track.character != 0 && (track.depth = NextDepth()) == 0)
            return 0;
    // These tracks play on the item's own timeline, where a stop would halt the other units too.
    table.stop = FxTable::Stop::kNone;
    if (!table.BuildSwf(*sprite)) {
        FailBuild(kUnitTooLong);
        return 0;
    }
    // A unit shown through a letter clip keeps the item running for the
    // unit's time, as the standard placement does.
    if (uses_letter_clip)
        sprite->AddTag(nullptr, static_cast<std::int32_t>(start + UnitFrames()));
    const std::uint16_t depth = table.tracks[table.unit_track].depth;
    swf_units[depth] = std::make_unique<PlacedUnit>(
        PlacedUnit{.character = uses_letter_clip ? letter_clip_id : glyph, .x = x, .y = y});
    return depth;
}

FlaLayer* ClipTrackEffect::PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
    std::int32_t x, std::int32_t y, FlaTimeline* timeline)
{
    FxTable table = UnitTable(Form::kFla, index, glyph, start, x, y);
    if (table.tracks.empty())
        return PlaceLetterFla(item, index, glyph, start, x, y, timeline, false, UnitExtras(Form::kFla, index, x));
    if (!timeline || table.unit_track >= table.tracks.size())
        return nullptr;
    table.stop = FxTable::Stop::kNone;
    // A table that names no end frame of its own holds until in_frames.
    if (!table.end_frame)
        table.end_frame = in_frames;
    // The unit's layer: one for each track up to it that does not share the one before.
    std::size_t layer = timeline->layers.size();
    // Counted before BuildFla adds its layers. With 4 layers present, unit_track 2 and only track
    // 1 sharing, the unit's layer is index 5.
    for (std::size_t i = 1; i <= table.unit_track; ++i)
        if (!table.tracks[i].fla_shares_layer)
            ++layer;
    if (!table.BuildFla(*timeline)) {
        FailBuild(kUnitTooLong);
        return nullptr;
    }
    FlaLayer* unit = timeline->layers.at(layer).get();
    fla_units[unit] = std::make_unique<PlacedUnit>(
        PlacedUnit{.character = uses_letter_clip ? letter_clip_id : glyph, .x = x, .y = y});
    return unit;
}
