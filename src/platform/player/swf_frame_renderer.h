// Renders a movie frame after frame on the movie's own clock, for exports
// that turn a movie into video. There is no toolkit here: a build with a
// web view installs its renderer at start-up; without one the stand-in's
// Open fails with the reason, so the export says what is missing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

// What a renderer's pictures have cost so far, part by part, in seconds of
// wall time: the benchmarks print it to show where a video's time goes.
struct FrameCosts {
    std::uint32_t pictures = 0; // pictures read from the player
    std::uint32_t steps = 0; // movie frames the player ran
    double stepping = 0; // the player running its frames
    double drawing = 0; // the picture finished on the player's canvas
    double reading = 0; // the canvas read back and handed over
    double converting = 0; // the pixels made into what RenderFrame gives
};

class SwfFrameRenderer {
public:
    virtual ~SwfFrameRenderer() = default;

    // Opens the movie (the bytes of a whole SWF file) on a stage of its
    // header's frame size, before its first frame. Pictures are the stage's
    // top-left width × height pixels. Transparent leaves the movie's
    // background out: where nothing is drawn a pixel is (0, 0, 0, 0). False
    // with a reason for the user when the movie cannot be played.
    virtual bool Open(std::span<const std::uint8_t> movie, int width, int height, bool transparent, std::string& reason)
        = 0;
    // The picture of movie frame `frame`, counted from 1 as the movie plays
    // from its start: width × height pixels of R, G, B, A (alpha not
    // premultiplied), rows from the top without gaps. Frames come in order;
    // the same frame again gives the same picture.
    virtual bool RenderFrame(std::uint32_t frame, std::vector<std::uint8_t>& rgba, std::string& reason) = 0;
    // What the pictures so far cost; all 0 for a renderer that does not
    // count.
    virtual FrameCosts Costs() const { return {}; }
};

// The renderer of a build without a web view: Open fails with the reason.
class UnavailableSwfFrameRenderer : public SwfFrameRenderer {
public:
    explicit UnavailableSwfFrameRenderer(std::string reason);

    bool Open(std::span<const std::uint8_t>, int, int, bool, std::string& reason) override;
    bool RenderFrame(std::uint32_t, std::vector<std::uint8_t>&, std::string& reason) override;

    static const char* const kNotBuilt;

private:
    std::string reason_;
};

// Where renderers come from; null puts the stand-in back.
using SwfFrameRendererFactory = std::function<std::unique_ptr<SwfFrameRenderer>()>;
void SetSwfFrameRendererFactory(SwfFrameRendererFactory factory);
std::unique_ptr<SwfFrameRenderer> MakeSwfFrameRenderer();
