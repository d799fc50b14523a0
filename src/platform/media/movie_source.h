// MovieSource: what QtMovie asks of the media libraries. The decoders live
// in a module of their own (lib/quillet/libquillet-media.so), loaded at the
// first movie or picture opened, so that start-up does not load them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/media/qt_movie.h"

class MovieSource {
public:
    virtual ~MovieSource() = default;
    virtual bool OpenFile(const std::string& path) = 0;
    virtual void GetSize(std::int32_t& width, std::int32_t& height) const = 0;
    virtual bool IsTooLarge() const = 0;
    virtual bool SetSize(std::int32_t width, std::int32_t height) = 0;
    virtual std::int64_t GetDuration() const = 0;
    virtual std::uint32_t DrawFrame(std::int64_t time, std::uint8_t* buffer, const QtMovieRect* destination,
        const QtMovieRect* source, int bits_per_pixel)
        = 0;
    virtual std::uint32_t GetFrameRgba(std::int64_t time, std::uint8_t* buffer, const QtMovieRect* rect) = 0;
    virtual std::string RefusedKind() const = 0;
};

// The module's one entry: a new source with nothing open. The interface's
// version is part of the name, so a module of another build is refused.
#define QUILLET_MEDIA_MODULE_ENTRY "QuilletMakeMovieSource3"
using MakeMovieSourceFunction = MovieSource* (*)();
