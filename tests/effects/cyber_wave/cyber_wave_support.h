#pragma once
// Fixtures of the cyber and wave family's tests: its letter-clip effects
// made afresh for each case, and one item of one letter built into a movie
// or a document.
#include <string>

#include "../support/fx_clip_makers.h"
#include "../support/fx_clip_movie.h"
#include "animation/speed_clip_effect.h"

namespace cyberwavetest {

using fxtest::ClipMovie;
using fxtest::ClipSymbol;
using fxtest::Shown;
using fxtest::SwfParserReads;
using fxtest::clips::Make;
using fxtest::clips::Maker;
using fxtest::clips::MakeWith;

inline std::string What(const text_fx& fx)
{
    return fxtest::Narrow(fx.name) + " at " + std::to_string(static_cast<const SpeedClipEffect&>(fx).speed) + " ms";
}

} // namespace cyberwavetest
