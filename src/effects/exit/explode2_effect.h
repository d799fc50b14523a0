#pragma once
// "Explode 2": the letter flies off along one of five fixed paths toward the
// corners and edges of the stage, growing, skewing and fading; a script in
// the exit clip picks the path when the clip starts.
#include "animation/clip_exit_effect.h"

class Explode2Effect : public exit_fx_class<Explode2Effect, ClipExitEffect> {
public:
    Explode2Effect();

    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    const FxParamTable* Params() const override;
    std::vector<FxSymbol> Symbols() override;

    std::int32_t speed = 2000;

private:
    FxTable Paths() const;
};
