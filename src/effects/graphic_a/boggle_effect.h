#pragma once
// "Boggle": each letter first shakes, jumping to a new offset right of and
// below its place every frame, then swells to twenty times its size while
// fading to 20 % and shrinks back to itself. The offsets are drawn when the
// movie or document is built, each build its own.
#include "animation/clip_track_effect.h"

class BoggleEffect : public fx_class<BoggleEffect, ClipTrackEffect> {
public:
    std::int32_t shake = 0; // ms
    std::int32_t zoom_speed = 0; // ms of each half of the zoom; never shown or saved

    BoggleEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Boggle_FX"; }
};
