#pragma once
// "Earthquake": the letters appear one after another in place and then
// shake for as long as they stand: at each period a letter jumps to a new
// offset of up to two pixels up and left and a new tilt of up to three
// degrees, drawn by the movie as it plays. Each letter's clip holds a
// second clip, looping for ever, around the letter clip.
#include "animation/speed_clip_effect.h"

class EarthquakeEffect : public fx_class<EarthquakeEffect, SpeedClipEffect> {
public:
    // The shake clip (SWF) or symbol (FLA) of the build under way.
    std::uint16_t shake_clip_id = 0;

    EarthquakeEffect();
    const FxParamTable* Params() const override;
    // The shake period, at least two frames.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Earthquake_FX"; }

private:
    FxTable ShakeTracks(Form form) const;
};
