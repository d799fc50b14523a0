#pragma once
// Clip effects made afresh for each case of a table, for the effect tests
// of every family: an effect at its defaults, or with some of its
// parameters changed.
#include <functional>
#include <memory>

#include "animation/clip_track_effect.h"

namespace fxtest::clips {

using Maker = std::function<std::unique_ptr<ClipTrackEffect>()>;

template <class E> std::unique_ptr<ClipTrackEffect> Make() { return std::make_unique<E>(); }

// An effect made with some of its parameters changed.
template <class E> Maker MakeWith(std::function<void(E&)> set)
{
    return [set] {
        auto fx = std::make_unique<E>();
        set(*fx);
        return std::unique_ptr<ClipTrackEffect>(std::move(fx));
    };
}

} // namespace fxtest::clips
