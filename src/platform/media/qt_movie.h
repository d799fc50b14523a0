// QtMovie: a movie or still picture opened from a file and drawn into
// memory. Any file the media libraries can read as video will do (movies,
// and pictures such as BMP, GIF or TIFF). Only standard types cross this
// interface. The media libraries are loaded with the first file opened.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct QtMovieRect {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
};

class MovieSource;

class QtMovie {
public:
    // Time values count this many units per second.
    static constexpr std::int64_t kTimeScale = 600;
    // No picture wider or taller than this is drawn, nor is anything drawn
    // at a larger size: the images a build makes of a picture (bitmaps,
    // a picture converted to JPEG) stop at this side too.
    static constexpr std::int32_t kMaxDimension = 16384;
    // A picture is decoded into at most this many pixels (kMaxDecodedSide
    // squared, in any shape), so that drawing it stays quick: a larger JPEG
    // is decoded at a half, a quarter or an eighth of its size, which its
    // coding allows; a larger picture of any other kind is not drawn.
    static constexpr std::int32_t kMaxDecodedSide = 4096;
    static constexpr std::int64_t kMaxDecodedPixels = std::int64_t{kMaxDecodedSide} * kMaxDecodedSide;

    QtMovie();
    ~QtMovie();
    QtMovie(const QtMovie&) = delete;
    QtMovie& operator=(const QtMovie&) = delete;

    // Opens a local file (UTF-8 path); false when it cannot be read as a
    // movie or picture. Never reaches the network or other files. An
    // animated PNG opens as the picture every PNG reader shows, its default
    // image.
    bool OpenFile(const std::string& path);
    void Close();
    bool IsOpen() const;

    // The size of the movie's box in pixels (0 × 0 when none is open).
    void GetSize(std::int32_t& width, std::int32_t& height) const;
    // True for an open picture with a side longer than kMaxDimension, or
    // with more pixels than kMaxDecodedPixels even at the smallest size its
    // decoder reads it at: it opens and has its size, but nothing of it is
    // drawn.
    bool IsTooLarge() const;
    // Frames are drawn at this size from now on; false (the box unchanged)
    // for an empty size, one beyond kMaxDimension or no open movie.
    bool SetSize(std::int32_t width, std::int32_t height);
    std::int64_t GetTimeScale() const { return kTimeScale; }
    // The movie's length in time-scale units; 0 when none is open or the
    // file does not say.
    std::int64_t GetDuration() const;

    // Bytes the frame needs: (bits per pixel / 8) × width × height of the
    // movie box, or of the destination rectangle when given. With a buffer,
    // the frame at that time is drawn into it, rows from the top, each pixel
    // R, G, B for 24 bits per pixel, else R, G, B, A. A source rectangle,
    // given together with a destination, picks the part of the box to draw.
    // 0 means failure.
    std::uint32_t DrawFrame(std::int64_t time, std::uint8_t* buffer, const QtMovieRect* destination,
        const QtMovieRect* source, int bits_per_pixel);
    // Bytes of the frame as R, G, B, A: 4 × width × height of the box, or of
    // the rectangle when given, which takes the part of that size at the
    // box's top-left corner and must not be larger than the box. With a
    // buffer, the frame at that time is drawn into it, rows from the top.
    // 0 means failure.
    std::uint32_t GetFrameRgba(std::int64_t time, std::uint8_t* buffer, const QtMovieRect* rect);

    // After an OpenFile that failed on a picture of a kind the media
    // libraries recognise but do not open: that kind, as a user knows it
    // ("a QOI picture"). Empty otherwise.
    std::string RefusedKind() const { return refused_kind_; }

    // Why no file can be opened: the media module could not be loaded
    // (empty while it loads or has not been needed yet).
    static std::string UnavailableReason();

private:
    std::unique_ptr<MovieSource> source_;
    std::string refused_kind_;
};
