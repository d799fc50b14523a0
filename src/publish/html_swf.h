#pragma once
// The settings of the HTML page that embeds the published movie. Saved as the
// element "html_swf" inside the project's "html" element.
#include <cstdint>
#include <string>

class XmlWriter;
class XmlElement;

enum : std::int32_t { kHtmlMatchMovie = 0, kHtmlPixels = 1, kHtmlPercent = 2 };
enum : std::int32_t {
    kHtmlQualityLow = 0,
    kHtmlQualityAutoLow = 1,
    kHtmlQualityAutoHigh = 2,
    kHtmlQualityMedium = 3,
    kHtmlQualityHigh = 4,
    kHtmlQualityBest = 5,
};
enum : std::int32_t { kHtmlWindow = 0, kHtmlOpaque = 1, kHtmlTransparent = 2 };
enum : std::int32_t { kHtmlShowAll = 0, kHtmlNoBorder = 1, kHtmlExactFit = 2 };
// The page alignments use the first five; the movie's alignment in its box
// all nine.
enum : std::int32_t {
    kHtmlAlignDefault = 0,
    kHtmlAlignLeft = 1,
    kHtmlAlignRight = 2,
    kHtmlAlignTop = 3,
    kHtmlAlignBottom = 4,
    kHtmlAlignTopLeft = 5,
    kHtmlAlignTopRight = 6,
    kHtmlAlignBottomLeft = 7,
    kHtmlAlignBottomRight = 8,
};

class html_swf {
public:
    html_swf() { Reset(); }

    // Every field to its default; the movie name becomes empty.
    void Reset();
    bool WriteXml(XmlWriter& writer) const;
    // Reads the attributes; the movie name is not read, since the publish
    // settings give it before every page is written.
    bool ReadXml(const XmlElement& element);

    template <class Self, class Io> static void Fields(Self& self, Io& io);

    // The size the page gives the movie: the stage's while it matches the
    // movie, else the size typed, in pixels or per cent. Worked out where it
    // is used, so that a size kept from an older stage never reaches a page.
    bool MatchesMovie() const { return dimension_type == kHtmlMatchMovie; }
    // The sizes a browser can draw the movie at. It draws the movie into a
    // canvas, which browsers make at most 32767 pixels a side. A size in per
    // cent is a share of the browser's window, and a browser opens no window
    // smaller than 100 pixels a side: a share beyond 32767 per cent would
    // make a canvas too large for every window. A size below 1 makes no box.
    static constexpr std::int32_t kSmallestSize = 1;
    static constexpr std::int32_t kLargestPixels = 32767;
    static constexpr std::int32_t kLargestPercent = 32767;
    // The names of the size fields (string numbers), for a refusal.
    static constexpr std::int32_t kWidthName = 190;
    static constexpr std::int32_t kHeightName = 191;
    std::int32_t LargestSize() const { return dimension_type == kHtmlPercent ? kLargestPercent : kLargestPixels; }
    std::int32_t PageWidth() const { return MatchesMovie() ? orig_width : width; }
    std::int32_t PageHeight() const { return MatchesMovie() ? orig_height : height; }

    std::int32_t dimension_type;
    std::int32_t quality;
    std::int32_t window_mode;
    std::int32_t html_align;
    std::int32_t scale;
    std::int32_t flash_align;
    std::int32_t orig_width; // the movie's stage
    std::int32_t orig_height;
    std::int32_t width; // as written into the page, pixels or per cent
    std::int32_t height;
    std::uint32_t bgcolor; // 0x00BBGGRR
    bool auto_play;
    bool loop;
    bool display_menu;
    bool device_font;
    bool popup_function; // stored only: every page carries the popup function
    std::wstring swf; // the movie's file name as the page refers to it

    bool operator==(const html_swf&) const = default;
};

// The words of the enumerations, as the project file and the page write them.
extern const wchar_t* const kHtmlQualityWords[6];
extern const wchar_t* const kHtmlWindowModeWords[3];
extern const wchar_t* const kHtmlScaleWords[3];
