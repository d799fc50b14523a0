#pragma once
// Effect clips whose frame the animation table leaves open: an SWF sprite
// padded with empty frames past what its tracks show (a loop that jumps
// back before the clip's end, a clip that must last as long as another),
// and an FLA symbol whose timeline starts with an empty layer. The clip is
// still written from the effect's table; only its frame is the effect's.
#include <cstdint>
#include <functional>
#include <string>

#include "animation/fx_symbols.h"

class text_fx;

namespace fxsymbols {

struct ClipPadding {
    // The symbol's first layer holds no keyframes.
    bool empty_first_layer = false;
    // The sprite has at least this many frames.
    std::int64_t min_frames = 0;
};

// The clip written from `table` whose id goes to `id`, named with
// `fla_name` in a document, in the frame `padding` gives.
FxSymbol PaddedClip(text_fx& fx, std::uint16_t* id, const std::wstring& fla_name, std::function<FxTable(FxForm)> table,
    ClipPadding padding);

} // namespace fxsymbols
