#pragma once
// The split copies: each letter arrives from a distance in one run of the
// speed, and as it lands copies split away from it in a second run. "Fall
// Split" and "Side Split" share these parameters and this timing.
#include <cstdint>

#include "animation/speed_clip_effect.h"

class SplitCopiesEffect : public SpeedClipEffect {
public:
    std::int32_t distance = 50; // pixels

    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return 2 * F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(2); }
};
