#pragma once
// Fixtures of the stretch family's tests: its effects made afresh for each
// case, and one item of one letter built into a movie or a document.
#include <functional>
#include <memory>
#include <string>

#include "../support/fx_clip_movie.h"
#include "animation/speed_clip_effect.h"

namespace stretchtest {

using fxtest::Shown;
using Make = std::function<std::unique_ptr<SpeedClipEffect>()>;
template <class E> std::unique_ptr<SpeedClipEffect> New() { return std::make_unique<E>(); }
// An effect with some of its own values changed.
template <class E> Make With(std::function<void(E&)> set)
{
    return [set] {
        auto fx = std::make_unique<E>();
        set(*fx);
        return std::unique_ptr<SpeedClipEffect>(std::move(fx));
    };
}

inline std::string What(const text_fx& fx)
{
    return fxtest::Narrow(fx.name) + " at " + std::to_string(static_cast<const SpeedClipEffect&>(fx).speed) + " ms";
}

using fxtest::ClipMovie;
using fxtest::ClipSymbol;
using fxtest::SwfParserReads;

} // namespace stretchtest
