#pragma once
// The start and end state of one run of frames.
#include <cstdint>

// Start and end state of one tween run, handed to text_fx::TweenFrames.
struct TweenRecord {
    static constexpr std::uint32_t kMove = 1;
    static constexpr std::uint32_t kScale = 2;
    static constexpr std::uint32_t kRotate = 4;
    static constexpr std::uint32_t kAlpha = 8;

    std::uint32_t flags = 0;
    std::int32_t start_x = 0, start_y = 0;
    std::int32_t end_x = 0, end_y = 0;
    double start_scale_x = 1.0, start_scale_y = 1.0;
    double end_scale_x = 1.0, end_scale_y = 1.0;
    double start_angle0 = 0.0, start_angle1 = 0.0;
    double end_angle0 = 0.0, end_angle1 = 0.0;
    std::int32_t start_add[4] = {0, 0, 0, 0};
    std::int32_t end_add[4] = {0, 0, 0, 0};
    double start_mult[4] = {1.0, 1.0, 1.0, 1.0};
    double end_mult[4] = {1.0, 1.0, 1.0, 1.0};

    // The start state becomes previous's end state; flags and end stay.
    void ContinueFrom(const TweenRecord& previous);
};
