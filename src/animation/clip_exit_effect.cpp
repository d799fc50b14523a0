#include "animation/clip_exit_effect.h"

bool ClipExitEffect::DefineSwfSymbols(text_item*, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    return fxsymbols::DefineSwf(*this, Symbols(), writer, id_counter);
}

bool ClipExitEffect::DefineFlaSymbols(text_item*, FlaDocument* document)
{
    return fxsymbols::DefineFla(*this, Symbols(), document);
}

void ClipExitEffect::PlaceOutUnitSwf(
    std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t*, std::uint16_t*)
{
    PlaceOutLetterSwf(index, unit, placed);
}

void ClipExitEffect::PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed)
{
    PlaceOutLetterFla(index, unit, placed);
}

FxTrack ClipExitEffect::Bare(std::uint16_t character, const wchar_t* name)
{
    return {
        .character = character,
        .name = name,
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
        .rest_rule = false,
        .fla_hold = false,
    };
}

FxTable ClipExitEffect::OneRunClip(const FxStep& run) const
{
    FxTrack letter = Bare(letter_clip_id);
    letter.steps = {run};
    letter.fla_colour = FxFlaColour::kPlain;
    letter.remove_frame = FxTable::LastFrame(letter) + 1;
    return {.tracks = {letter}, .stop = FxTable::Stop::kNone};
}
