#pragma once
// "Mirror": each letter shows at once with its reflection, a copy of it
// turned upside down one em below at 40 % opacity. Nothing moves; the
// letters come in one after the other.
#include "animation/clip_track_effect.h"

class MirrorEffect : public fx_class<MirrorEffect, ClipTrackEffect> {
public:
    MirrorEffect();
    const FxParamTable* Params() const override;
    // A letter is complete on its first frame.
    std::uint32_t UnitFrames() const override { return 1; }
    std::uint32_t UnitMs() const override { return 1000; }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Mirror_FX"; }
};
