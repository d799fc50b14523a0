#pragma once
// The settings of the QuickTime movie a publish run writes. Saved as the
// element "quicktime_swf" inside the project's "quicktime_mov" element.
#include <cstdint>

#include "animation/qt_video_export_settings.h"

class XmlWriter;
class XmlElement;

// The parameters of the export that renders the movie into video frames.
using FlashTrackExportParams = QtVideoExportSettings;

enum : std::int32_t { kQtAlphaNone = 0, kQtAlphaAuto = 1 };
enum : std::int32_t { kQtControllerNone = 0, kQtControllerStandard = 1 };

class quicktime_swf {
public:
    quicktime_swf() { Reset(); }

    void Reset();
    bool WriteXml(XmlWriter& writer) const;
    bool ReadXml(const XmlElement& element);

    template <class Self, class Io> static void Fields(Self& self, Io& io);

    // The size of the QuickTime movie: the stage's while it matches the
    // movie, else the size typed. Worked out where it is used, so that a size
    // kept from an older stage never reaches a movie.
    std::int32_t QuickTimeWidth() const { return match_movie_dimensions ? swf_width : width; }
    std::int32_t QuickTimeHeight() const { return match_movie_dimensions ? swf_height : height; }
    // The names of the size fields (string numbers), for a refusal.
    static constexpr std::int32_t kWidthName = 192;
    static constexpr std::int32_t kHeightName = 193;

    std::int32_t swf_width; // the movie's stage
    std::int32_t swf_height;
    std::int32_t width; // the QuickTime movie
    std::int32_t height;
    std::int32_t alpha; // auto: the movie's background is transparent
    std::int32_t controller;
    bool match_movie_dimensions;
    bool paused_at_start;
    bool loop;
    bool flatten_movie;
    bool export_uncompressed_video; // render into raw frames, not a Flash track

    bool operator==(const quicktime_swf&) const = default;
};
