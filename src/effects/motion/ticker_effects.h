#pragma once
// "Ticker From Left" and "Ticker From Right": every line of the text
// crosses the whole stage once at an even pace, from beyond one edge to
// beyond the other. All lines start together and take the speed's time, so
// the item lasts exactly that long whatever its text or exit effect.
#include <cstdint>

#include "animation/whole_text_effect.h"

class TickerEffect : public WholeTextEffect {
public:
    std::int32_t speed = 0; // ms, one crossing

    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    std::uint32_t TextFrames(const std::wstring& text, bool include_exit) const override;
    std::uint32_t TextMs(const std::wstring& text, bool include_exit) const override;

protected:
    TickerEffect();
    ItemTable LinesTable(FxForm form, const std::vector<Line>& lines) const override;

    // Which end of the path each line starts from.
    bool from_left = true;
};

class TickerFromLeftEffect : public fx_class<TickerFromLeftEffect, TickerEffect> {
public:
    TickerFromLeftEffect();
};

class TickerFromRightEffect : public fx_class<TickerFromRightEffect, TickerEffect> {
public:
    TickerFromRightEffect();
};
