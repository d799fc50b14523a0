#pragma once
// The parameters of a QuickTime export that renders the published movie
// frame by frame into a video track. The publish settings own one and reset
// it once; the stage size follows the document at each commit of the panes,
// and the QuickTime export fills the rest right before it makes the movie.
#include <cstdint>

struct QtVideoExportSettings {
    // Stage and movie 300 × 200, 12 frames per second, playing at once, not
    // looping, not flattened. The alpha and controller fields are left to
    // the export, which sets them before every use.
    void Reset()
    {
        swf_width = 300;
        swf_height = 200;
        width = 300;
        height = 200;
        fps = 12.0f;
        paused_at_start = false;
        loop = false;
        flatten_movie = false;
    }
    // Each rendered frame gives the region of the stage's size at its
    // top-left corner; it is resampled when the movie's size differs.
    bool NeedsResampling() const { return width != swf_width || height != swf_height; }

    std::int32_t swf_width = 300;
    std::int32_t swf_height = 200;
    std::int32_t width = 300;
    std::int32_t height = 200;
    float fps = 12.0f;
    bool has_alpha = false;
    std::int32_t alpha = 0; // 0 none, 1 auto
    std::int32_t controller = 0; // 1 the standard controller, anything else none
    bool paused_at_start = false;
    bool loop = false;
    bool flatten_movie = false;
};
