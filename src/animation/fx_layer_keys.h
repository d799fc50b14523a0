#pragma once
// A unit's layer in an item symbol as a table of keyframes, for effects that
// place the unit's glyph (or copies of it) straight into the item symbol:
// each key spans its frames and holds at most one instance in a given state.
// A key of no frames is left out, so no span is ever stored below 0.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class FlaLayer;

struct FxLayerKey {
    enum class Alpha : std::uint8_t {
        kTransform, // a colour transform of its own (FlaColorTransform::SetAlpha)
        kPlain, // FlaInstance::SetAlpha
    };

    std::int64_t frames = 1;
    // The stored duration as it stands, for a last key that lasts up to and
    // including a frame; none keeps the keyframe's default.
    std::optional<std::int64_t> stored_duration;
    bool tween = false;
    std::uint8_t tween_kind = 0; // 0 keeps the keyframe's default kind
    std::int16_t ease = 0; // 0 sets none
    bool empty = false; // no instance
    std::uint16_t symbol = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // A matrix (scales written, position taken from it) instead of a plain position.
    bool matrix = false;
    double scale_x = 1.0;
    double scale_y = 1.0;
    std::optional<double> alpha;
    Alpha alpha_kind = Alpha::kTransform;
};

namespace fxlayer {

// An empty key spanning frames.
FxLayerKey Gap(std::int64_t frames);
// Appends the keys to the layer; false when a span passes 65535 frames.
bool AddKeys(FlaLayer& layer, const std::vector<FxLayerKey>& keys);

} // namespace fxlayer
