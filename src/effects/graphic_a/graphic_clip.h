#pragma once
// Effect clips of this family whose shape the animation table leaves open:
// an FLA symbol whose timeline starts with an empty layer, and an SWF
// sprite padded with empty frames past what its tracks show. The clip is
// still written from the effect's table; only its frame is the effect's.
#include <cstdint>
#include <functional>
#include <string>

#include "animation/fx_symbols.h"

class text_fx;

namespace fxgraphic {

struct ClipFrame {
    // The symbol's first layer holds no keyframes.
    bool empty_first_layer = false;
    // The sprite has at least this many frames.
    std::int64_t min_frames = 0;
};

FxSymbol Clip(text_fx& fx, std::uint16_t* id, const std::wstring& fla_name, std::function<FxTable(FxForm)> table,
    ClipFrame frame);

} // namespace fxgraphic
