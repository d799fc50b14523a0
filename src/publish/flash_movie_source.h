#pragma once
// The movie the video export renders: an SWF file, or a QuickTime movie
// whose Flash track carries a whole SWF file (the intermediate movie the
// export makes for a transparent background). Either way it gives the SWF's
// bytes, the time scale and duration its frames are counted in, and whether
// its background is left out.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/path.h"

class FlashMovieSource {
public:
    // Neither kind of movie that the export renders comes near this size.
    static constexpr std::int64_t kMaxFileBytes = std::int64_t{256} << 20;
    // The graphics mode of a Flash track drawn with its alpha.
    static constexpr std::uint16_t kGraphicsModeStraightAlpha = 0x100;

    // False with a reason for the user when the file is neither kind of
    // movie or says things about itself that cannot be true.
    bool Open(const Path& path, std::wstring& reason);

    std::span<const std::uint8_t> Swf() const { return {file_.data() + swf_offset_, swf_size_}; }
    std::uint32_t TimeScale() const { return time_scale_; }
    std::uint32_t Duration() const { return duration_; }
    bool Transparent() const { return transparent_; }
    // From the SWF's header.
    std::uint16_t FrameCount() const { return frame_count_; }

private:
    bool OpenQuickTime(std::wstring& reason);
    bool ReadSwfHeader(std::wstring& reason);

    std::vector<std::uint8_t> file_;
    std::size_t swf_offset_ = 0;
    std::size_t swf_size_ = 0;
    std::uint32_t time_scale_ = 0;
    std::uint32_t duration_ = 0;
    bool transparent_ = false;
    std::uint16_t frame_count_ = 0;
    float frame_rate_ = 0;
};
