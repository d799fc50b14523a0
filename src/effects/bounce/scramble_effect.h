#pragma once
// "Scramble": every unit first shows, half transparent, a run of random
// characters that change every 50 milliseconds or more, each change leaving
// a ghost of the previous character that grows and fades; after a random
// number of changes it settles on its own character at full opacity. The
// animation runs in the player, from clip actions (SWF) or clip scripts
// (FLA), and its randomness is the player's.
#include "animation/clip_track_effect.h"

class DoActionTag;

class ScrambleEffect : public fx_class<ScrambleEffect, ClipTrackEffect> {
public:
    // The scramble clip ("ltr" and the fader "ltrfade") and the fader clip
    // ("ltr" with the actions that copy, grow and fade it).
    std::uint16_t scramble_clip_id = 0;
    std::uint16_t fader_clip_id = 0;

    ScrambleEffect();
    const FxParamTable* Params() const override;
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Scramble_FX"; }
    std::uint32_t UnitFrames() const override { return MsToFrames(2000); }
    std::uint32_t UnitMs() const override { return 2000; }
    // Each unit is the scramble clip at the unit's place, half transparent,
    // with its clip actions and its first letters.
    FxTable UnitTable(Form form, std::uint32_t index, std::uint16_t glyph, std::uint32_t start, std::int32_t x,
        std::int32_t y) const override;

    // The enter-frame actions of unit `name`: every 50 ms or more a new
    // random letter and a fading copy, until the unit settles.
    static std::unique_ptr<DoActionTag> UnitEnterFrameActions(const std::wstring& name);
};
