#pragma once
// "Splash In": every line of the text fades in at its own size, splashes
// for one frame to twice its width and four times its height, then
// narrows back to its width. All lines run together from the item's first
// frame, each about its own horizontal centre.
#include <cstdint>

#include "animation/whole_text_effect.h"

class SplashInEffect : public fx_class<SplashInEffect, WholeTextEffect> {
public:
    std::uint32_t speed = 0; // ms, the fade and again the narrowing

    SplashInEffect();
    const FxParamTable* Params() const override;
    // Twice the speed in frames, and the splash and rest frames.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    // A saved item keeps the apply and display attributes beside the
    // speed; only the speed is read back.
    bool WriteXmlAttributes(XmlWriter& writer) override;

protected:
    ItemTable LinesTable(FxForm form, const std::vector<Line>& lines) const override;
};
