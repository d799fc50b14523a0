#pragma once
// "Unravel": each letter comes in from a stage width to the left. In the
// movie it slides in, fading in and slowing as it arrives; in the document
// its clip is two symbols: an inner animation in which the letter, upside
// down, swings upright over the last part of the way, and an outer clip
// whose scripts hand the letter on and carry the inner clip to the start
// of that swing before they play it.
#include "animation/speed_clip_effect.h"

class UnravelEffect : public fx_class<UnravelEffect, SpeedClipEffect> {
public:
    // The inner animation symbol of an FLA build.
    std::uint16_t anim_clip_id = 0;

    UnravelEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    bool DefineFlaSymbols(text_item* item, FlaDocument* document) override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Unravel_FX"; }

private:
    FxTable InnerTracks() const;
    // The outer clip's script that carries the inner clip to its swing.
    std::vector<std::wstring> CarryScript() const;
};
