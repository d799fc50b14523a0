#pragma once
// Fixtures of the tests of the single moves to the letter's place: one item
// of one letter built into a real movie file (read back by our reader and
// by swf-parser) or into an FLA document, and what the effect clip shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/fx_build_support.h"
#include "../support/fx_clip_movie.h"
#include "../support/fx_fla_layers.h"
#include "../support/fx_movie_replay.h"
#include "animation/speed_clip_effect.h"
#include "core/font.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"

namespace movetest {

using fxtest::Shown;
using Make = std::function<std::unique_ptr<SpeedClipEffect>()>;
template <class E> std::unique_ptr<SpeedClipEffect> New() { return std::make_unique<E>(); }

inline std::string What(const text_fx& fx, std::int32_t speed)
{
    return fxtest::Narrow(fx.name) + " at " + std::to_string(speed) + " ms";
}

using fxtest::ClipMovie;
using fxtest::ClipSymbol;
using fxtest::SwfParserReads;

} // namespace movetest
