#pragma once
// "Twitch": each letter jitters by half a pixel from frame to frame through
// a fixed pattern, and twice a cycle drops to 20 % for a frame while four
// faint copies flash beside it, 2 and 4 pixels either way. The clip never
// stops: it starts at a random frame of its cycle and loops, so the letters
// twitch out of step for as long as they are shown.
#include "animation/speed_clip_effect.h"

class TwitchEffect : public fx_class<TwitchEffect, SpeedClipEffect> {
public:
    TwitchEffect();
    const FxParamTable* Params() const override;
    // A second of frames, whatever the clip's length.
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Twitch_FX"; }
};
