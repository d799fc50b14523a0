// A frame renderer of synthetic frames for the video export's tests: it
// writes down what it was asked and what it saw meanwhile, and can be told
// to fail at a frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/path.h"
#include "core/text_encoding.h"
#include "platform/player/swf_frame_renderer.h"

namespace fakerenderer {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

inline fs::path PrivateFolder()
{
    Path probe;
    EXPECT_TRUE(probe.MakeTempPath(L"probe", true));
    return fs::path(WideToUtf8Lossy(probe.GetText())).parent_path();
}

struct Rgba {
    std::uint8_t r, g, b, a;
};

// What the fake was asked and what it saw while it was asked.
struct FakeLog {
    int opens = 0;
    Bytes movie;
    int width = 0, height = 0;
    bool transparent = false;
    std::vector<std::uint32_t> frames;
    bool intermediateWhileRendering = false;
    std::uint32_t failAt = 0; // the frame it cannot render (0: none)
    bool flat = false; // one colour all over, else a pattern
};

inline Rgba FlatColour(std::uint32_t frame)
{
    return {std::uint8_t(10 * frame), std::uint8_t(250 - 10 * frame), std::uint8_t(frame * 97), 255};
}

// Frame k: a flat colour, or a pattern no scaling would keep: red counts
// the frame, green and blue the column and the row, alpha varies too.
inline Bytes FakeFrame(std::uint32_t frame, int width, int height, bool flat)
{
    Bytes rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (flat) {
                const Rgba c = FlatColour(frame);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            } else {
                rgba.insert(rgba.end(),
                    {std::uint8_t(frame), std::uint8_t(x * 7), std::uint8_t(y * 5), std::uint8_t(255 - (x + y) % 3)});
            }
        }
    return rgba;
}

class FakeRenderer : public SwfFrameRenderer {
public:
    explicit FakeRenderer(FakeLog& log)
        : log_(log)
    {
    }
    bool Open(std::span<const std::uint8_t> movie, int width, int height, bool transparent, std::string&) override
    {
        ++log_.opens;
        log_.movie.assign(movie.begin(), movie.end());
        log_.width = width;
        log_.height = height;
        log_.transparent = transparent;
        return true;
    }
    bool RenderFrame(std::uint32_t frame, std::vector<std::uint8_t>& rgba, std::string& reason) override
    {
        log_.frames.push_back(frame);
        if (fs::exists(PrivateFolder() / "_fltrk.mov"))
            log_.intermediateWhileRendering = true;
        if (frame == log_.failAt) {
            reason = "the fake gives up";
            return false;
        }
        rgba = FakeFrame(frame, log_.width, log_.height, log_.flat);
        return true;
    }

private:
    FakeLog& log_;
};

} // namespace fakerenderer
