#include "animation/clip_exit_effect.h"

#include <string>

namespace {

// The exit's symbols without the letter clip, the character a unit shows
// standing where the letter clip would; its library names carry that
// character, so each unit's symbols have names of their own.
std::vector<FxSymbol> SymbolsShowing(ClipExitEffect& fx, std::uint32_t shown)
{
    std::vector<FxSymbol> symbols = fx.Symbols();
    std::erase_if(symbols, [](const FxSymbol& symbol) { return symbol.kind == FxSymbol::Kind::kLetterClip; });
    for (FxSymbol& symbol : symbols)
        if (!symbol.fla_name.empty())
            symbol.fla_name += L"_" + std::to_wstring(shown);
    fx.letter_clip_id = static_cast<std::uint16_t>(shown);
    fx.effect_clip_id = 0;
    return symbols;
}

} // namespace

// After an entry that shows its units drawn rather than as letter clips
// (glyphs, or whole lines), each unit's clip shows what the unit shows:
// the exit's characters are defined for it with the unit's own character
// where the letter clip would stand, and nothing is defined up front.
bool ClipExitEffect::DefineSwfSymbols(text_item*, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    if (!uses_letter_clip)
        return true;
    return fxsymbols::DefineSwf(*this, Symbols(), writer, id_counter);
}

bool ClipExitEffect::DefineFlaSymbols(text_item*, FlaDocument* document)
{
    if (!uses_letter_clip)
        return document != nullptr;
    return fxsymbols::DefineFla(*this, Symbols(), document);
}

void ClipExitEffect::PlaceOutUnitSwf(
    std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t* id_counter, std::uint16_t*)
{
    if (!uses_letter_clip
        && (!unit || !placed
            || !fxsymbols::DefineSwf(*this, SymbolsShowing(*this, placed->character), swf_writer, id_counter)))
        return;
    PlaceOutLetterSwf(index, unit, placed);
}

void ClipExitEffect::PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed)
{
    if (!uses_letter_clip
        && (!unit || !placed || !fxsymbols::DefineFla(*this, SymbolsShowing(*this, placed->character), fla_document)))
        return;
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

std::vector<FxSymbol> ClipExitEffect::OneRunSymbols(const wchar_t* fla_name, std::function<FxStep(FxForm)> run)
{
    const std::int64_t frames = static_cast<std::int64_t>(UnitFrames()) - 1;
    return {
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id,
            .fla_name = fla_name,
            .table =
                [this, frames, run = std::move(run)](FxForm form) {
                    FxStep step = run(form);
                    step.frames = frames;
                    return OneRunClip(step);
                }},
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
