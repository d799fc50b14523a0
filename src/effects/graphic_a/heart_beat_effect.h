#pragma once
// "Heart Beat": every letter stands still while a copy of it over it
// shrinks from 150 % to the letter's size and fades out, once every beat,
// for as long as the letter is on the stage. The copy lives in a beat clip
// that loops; neither clip stops.
#include "animation/speed_clip_effect.h"

class HeartBeatEffect : public fx_class<HeartBeatEffect, SpeedClipEffect> {
public:
    std::uint16_t beat_anim_id = 0;

    HeartBeatEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 500, 0>(); }
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    // The letter clip, the beat clip, then the effect clip.
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"HeartBeat_FX"; }
    FxTable BeatTracks(Form form) const;
};
