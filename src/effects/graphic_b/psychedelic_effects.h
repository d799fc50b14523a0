#pragma once
// "Psychedelic 1": every letter is one of six hidden copies of itself, each
// in a colour of its own; each time its clip loops, one copy chosen at
// random shows, faint, stretched and turned at random.
// "Psychedelic 2": copies chosen at random crossfade into each other, one
// duplicate fading in while the one before it fades out.
// Neither ever stops: the player draws every random value as it runs.
#include <cstdint>

#include "animation/speed_clip_effect.h"

// The speed and the six colours both effects share.
class PsychedelicEffect : public SpeedClipEffect {
public:
    // 0x00BBGGRR: red, green, blue, yellow, cyan, magenta.
    static constexpr std::uint32_t kCopyColors[6] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF};

    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }

protected:
    // The six hidden copies "ltr1" to "ltr6" of the letter clip, tinted in
    // their colours, from `depth` on.
    void AddHiddenCopies(FxTable& table, std::uint16_t depth) const;
};

class Psychedelic1Effect : public fx_class<Psychedelic1Effect, PsychedelicEffect> {
public:
    // The swap clip of the build under way.
    std::uint16_t swap_clip_id = 0;

    Psychedelic1Effect();
    const FxParamTable* Params() const override;
    // The letter clip, the swap clip, then the effect clip; both clips last
    // U + 1 frames and loop.
    std::vector<FxSymbol> Symbols() override;
    // The effect clip: the swap clip as "ltr", whose copies take its letter.
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Psychedelic1_FX"; }

private:
    // The copies and the script that shows one of them at random.
    FxTable SwapClip(Form form) const;
};

class Psychedelic2Effect : public fx_class<Psychedelic2Effect, PsychedelicEffect> {
public:
    Psychedelic2Effect();
    const FxParamTable* Params() const override;
    // The hidden letter and its copies, and the script that duplicates,
    // fades and crossfades them for ever; the document's symbol keeps
    // Psychedelic 1's name.
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Psychedelic1_FX"; }
};
