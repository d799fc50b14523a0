#pragma once
// "Explode": the letter bursts into pieces. A fragment clip carries the
// letter away along its diagonal, turning, shrinking and fading; the exit
// clip places it and, when it starts, a script duplicates it eight times
// with random turns and sizes.
#include "animation/clip_exit_effect.h"

class DoActionTag;

class ExplodeEffect : public exit_fx_class<ExplodeEffect, ClipExitEffect> {
public:
    ExplodeEffect();

    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    const FxParamTable* Params() const override;
    std::vector<FxSymbol> Symbols() override;

    // The exit clip's program: the copies of the fragment, made when the
    // clip starts.
    static std::unique_ptr<DoActionTag> BurstActions();

    std::uint16_t fragment_clip_id = 0;
    std::int32_t speed = 2000;

private:
    // The fragment clip, which carries the letter away, and the exit clip,
    // which places it and bursts it into copies.
    FxTable Fragment(FxForm form) const;
    FxTable Burst(FxForm form) const;
};
