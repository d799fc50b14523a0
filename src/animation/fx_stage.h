#pragma once
// The stage and frame rate an item's time is counted against. A build counts
// against its own movie writer or document; outside a build (the start of an
// item chained after the previous one, the length a caller asks for) the
// item counts against its document's, so that an effect whose time depends
// on the stage, the size or the rate gives the same count in both.
#include <cstdint>

struct FxStage {
    double frame_rate = 0.0; // frames a second; 0: no rate known
    std::int32_t width = 0; // twips
    std::int32_t height = 0; // twips
};
