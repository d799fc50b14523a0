#pragma once
// The atoms that describe a QuickTime movie whose samples lie in the same
// file: the movie header, one track per media with its edit, media header,
// data reference and sample tables, and the playback options as user data.
#include <cstdint>
#include <vector>

struct QtTrackDescription {
    std::uint32_t handler = 0; // the media's type
    std::uint32_t media_time_scale = 0;
    std::uint16_t volume = 0;
    std::uint16_t graphics_mode = 0;
    std::uint16_t op_color[3] = {0, 0, 0};
    std::vector<std::uint8_t> description; // the one sample description
    std::vector<std::uint64_t> offsets; // of each sample, from the file's start
    std::vector<std::uint32_t> sizes;
    std::vector<std::uint32_t> durations;
};

struct QtMovieDescription {
    std::uint32_t time_scale = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t creation_time = 0; // seconds since 1904
    bool standard_controller = true;
    bool loop = false;
    bool auto_play = false;
    std::vector<QtTrackDescription> tracks;
};

// The movie atom ("moov") with every sample offset moved by shift; empty
// when a size, duration or offset does not fit its 32-bit field.
std::vector<std::uint8_t> BuildMovieAtom(const QtMovieDescription& movie, std::uint64_t shift);
// The movie atom compressed with zlib ("moov" holding "cmov"), for a file
// that starts with it and has the sample data after it: shift receives
// where the data starts, which the atom's own size decides. A free atom may
// follow the compressed one to fill a gap. Empty when it cannot be made.
std::vector<std::uint8_t> BuildCompressedMovieAtom(const QtMovieDescription& movie, std::uint64_t& shift);
