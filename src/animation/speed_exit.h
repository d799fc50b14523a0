#pragma once
// An exit whose unit runs `Runs` times its one speed in milliseconds: the
// speed, its default and the timing the exit pass spaces the units by.
#include <cstdint>

#include "animation/fx_limits.h"

template <class Base, std::int32_t DefaultMs, std::uint32_t Runs = 1> class SpeedExit : public Base {
public:
    std::uint32_t UnitFrames() const override { return fxlimits::Mul(Runs, this->MsToFrames(speed)); }
    std::uint32_t UnitMs() const override { return fxlimits::Mul(Runs, fxlimits::NonNegative(speed)); }

    std::int32_t speed = DefaultMs;
};
