// Pictures of many sizes and kinds drawn as the builds draw them, checked
// against what another decoder (djpeg) makes of the same file, or against
// the pixels the picture was written from; a JPEG whose data stops early is
// no picture, and one of a kind the decoder cannot read is refused by its
// kind; and a picture too large to draw quickly, or with a side longer
// than any drawn, is refused by its size, unless its decoder can read it
// smaller.
#include "../../core/tool_runner.h"
#include "core/png_image.h"
#include "picture_files.h"
#include "platform/media/picture_check.h"
#include "platform/media/qt_movie.h"

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pictures::Bytes;
using pictures::Raster;

const std::wstring kUnreadable = L"It is not a picture that can be read: it may be damaged or cut short.";

// The largest difference between a drawn sample and the expected one, and
// where it is. A grey picture is expected alike in red, green and blue.
struct Difference {
    int most = 0;
    int x = -1, y = -1, channel = -1;
};

Difference Compare(const Raster& drawn, const Raster& expected)
{
    Difference d;
    if (drawn.width != expected.width || drawn.height != expected.height) {
        d.most = 1000;
        return d;
    }
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x)
            for (int c = 0; c < drawn.channels; ++c) {
                int want = 255; // opaque where the picture has no alpha
                if (c < 3 || expected.channels == 4)
                    want = expected.At(x, y)[expected.channels == 1 ? 0 : c];
                const int off = std::abs(int(drawn.At(x, y)[c]) - want);
                if (off > d.most)
                    d = {off, x, y, c};
            }
    return d;
}

std::ostream& operator<<(std::ostream& out, const Difference& d)
{
    return out << d.most << " at (" << d.x << ", " << d.y << ") channel " << d.channel;
}

// The picture resampled to width × height with pixel centres matched and
// straight lines between them: an independent stand-in for the scaler,
// which on a slow gradient lands within a few steps of it.
Raster Resample(const Raster& r, int width, int height)
{
    Raster out{width, height, r.channels, {}};
    out.pixels.reserve(std::size_t(width) * std::size_t(height) * std::size_t(r.channels));
    auto source
        = [](int at, int to, int from) { return std::clamp((at + 0.5) * from / to - 0.5, 0.0, double(from - 1)); };
    for (int y = 0; y < height; ++y) {
        const double sy = source(y, height, r.height);
        const int y0 = int(sy), y1 = std::min(y0 + 1, r.height - 1);
        for (int x = 0; x < width; ++x) {
            const double sx = source(x, width, r.width);
            const int x0 = int(sx), x1 = std::min(x0 + 1, r.width - 1);
            for (int c = 0; c < r.channels; ++c) {
                const double top = r.At(x0, y0)[c] * (1 - (sx - x0)) + r.At(x1, y0)[c] * (sx - x0);
                const double bottom = r.At(x0, y1)[c] * (1 - (sx - x0)) + r.At(x1, y1)[c] * (sx - x0);
                out.pixels.push_back(std::uint8_t(std::lround(top * (1 - (sy - y0)) + bottom * (sy - y0))));
            }
        }
    }
    return out;
}

// The kinds of picture drawn: JPEGs of every sampling cjpeg makes,
// progressive, and CMYK, stored as CMYK or, as print programs often store
// it, as YCCK (its YUV samples span the full range, which the decoder's
// pixel format does not say); PNGs with and without alpha, and an animated one
// whose default image is not its animation's first frame; and a JPEG-LS,
// which is lossless.
struct Kind {
    const char* name;
    std::vector<std::string> cjpeg; // empty: not made by cjpeg
    int pngChannels = 0; // a PNG of this many channels
    J_COLOR_SPACE cmyk = JCS_UNKNOWN; // a CMYK JPEG stored as this colour space
    bool animated = false; // a PNG with another frame first in its animation
    const char* ffmpeg = nullptr; // made by ffmpeg's encoder of this name, losslessly

    bool Lossless() const { return pngChannels || ffmpeg; }
};

const Kind kKinds[] = {
    {"4:2:0", {"-sample", "2x2"}},
    {"4:2:2", {"-sample", "2x1"}},
    {"4:4:0", {"-sample", "1x2"}},
    {"4:4:4", {"-sample", "1x1"}},
    {"grey", {"-grayscale"}},
    {"progressive", {"-progressive"}},
    {"CMYK", {}, 0, JCS_CMYK},
    {"YCCK", {}, 0, JCS_YCCK},
    {"PNG", {}, 3},
    {"PNG with alpha", {}, 4},
    {"animated PNG", {}, 3, JCS_UNKNOWN, true},
    {"JPEG-LS", {}, 0, JCS_UNKNOWN, false, "jpegls"},
};

// The picture with an opaque alpha channel added.
Raster WithAlpha(const Raster& r)
{
    Raster out{r.width, r.height, 4, {}};
    for (std::size_t i = 0; i < r.pixels.size(); i += 3) {
        out.pixels.insert(
            out.pixels.end(), r.pixels.begin() + std::ptrdiff_t(i), r.pixels.begin() + std::ptrdiff_t(i + 3));
        out.pixels.push_back(255);
    }
    return out;
}

class PictureDrawingTest : public ::testing::Test {
protected:
    fs::path At(const std::string& name) const { return scratch_.path() / name; }

    // The raster made into a JPEG by cjpeg with those options.
    fs::path Jpeg(const std::string& name, const Raster& r, const std::vector<std::string>& options)
    {
        const fs::path pnm = At(name + ".pnm");
        EXPECT_TRUE(pictures::WritePnm(pnm, r));
        return Jpeg(name, pnm, options);
    }
    fs::path Jpeg(const std::string& name, const fs::path& pnm, const std::vector<std::string>& options)
    {
        const fs::path jpeg = At(name);
        std::vector<std::string> args = {"cjpeg", "-quality", "90"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"-outfile", jpeg.string(), pnm.string()});
        EXPECT_EQ(RunTool(args).status, 0) << name;
        return jpeg;
    }

    // What djpeg decodes the file to.
    static Raster Djpeg(const fs::path& jpeg)
    {
        const ToolResult decoded = RunTool({"djpeg", "-pnm", jpeg.string()});
        EXPECT_EQ(decoded.status, 0) << jpeg;
        return pictures::ReadPnm(Bytes(decoded.output.begin(), decoded.output.end()));
    }

    // A JPEG whose rows `fill` writes one at a time, so that one larger
    // than any picture drawn costs little memory.
    template <class Fill>
    // stored: the colour space the JPEG stores, when not libjpeg's default.
    fs::path JpegByRows(const std::string& name, int width, int height, int components, J_COLOR_SPACE space,
        int quality, Fill fill, J_COLOR_SPACE stored = JCS_UNKNOWN)
    {
        const fs::path path = At(name);
        FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        if (!file)
            return path;
        jpeg_compress_struct c{};
        jpeg_error_mgr errors{};
        c.err = jpeg_std_error(&errors);
        jpeg_create_compress(&c);
        jpeg_stdio_dest(&c, file);
        c.image_width = JDIMENSION(width);
        c.image_height = JDIMENSION(height);
        c.input_components = components;
        c.in_color_space = space;
        jpeg_set_defaults(&c);
        if (stored != JCS_UNKNOWN) {
            // Every component at full resolution, as for CMYK: what the
            // picture loses is the coding's alone.
            jpeg_set_colorspace(&c, stored);
            for (int i = 0; i < c.num_components; ++i)
                c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
        }
        jpeg_set_quality(&c, quality, TRUE);
        jpeg_start_compress(&c, TRUE);
        std::vector<JSAMPLE> row(std::size_t(width) * std::size_t(components));
        JSAMPROW rows[1] = {row.data()};
        while (c.next_scanline < c.image_height) {
            fill(int(c.next_scanline), row);
            jpeg_write_scanlines(&c, rows, 1);
        }
        jpeg_finish_compress(&c);
        jpeg_destroy_compress(&c);
        std::fclose(file);
        return path;
    }

    // A grey JPEG of one level, at libjpeg's own quality.
    fs::path GreyJpeg(const std::string& name, int width, int height)
    {
        return JpegByRows(name, width, height, 1, JCS_GRAYSCALE, 75,
            [](int, std::vector<JSAMPLE>& row) { std::fill(row.begin(), row.end(), JSAMPLE(128)); });
    }

    // A CMYK JPEG as print programs write them, with inverted samples and
    // Adobe's marker (which libjpeg writes for CMYK): no black, and cyan,
    // magenta and yellow the complements of red, green and blue, so the
    // picture shows the raster's colours.
    fs::path CmykJpeg(const std::string& name, const Raster& r, J_COLOR_SPACE stored)
    {
        return JpegByRows(
            name, r.width, r.height, 4, JCS_CMYK, 95,
            [&r](int y, std::vector<JSAMPLE>& row) {
                for (int x = 0; x < r.width; ++x) {
                    std::copy_n(r.At(x, y), 3, row.begin() + x * 4);
                    row[std::size_t(x) * 4 + 3] = 255;
                }
            },
            stored);
    }

    // The raster as a picture file of that kind, under a name of its own.
    // An animated PNG shows it as its default image; its animation starts
    // with the raster's negative.
    fs::path Write(const Kind& kind, const Raster& r)
    {
        const std::string name = "Bild " + std::to_string(++pictures_) + " Grüße";
        if (kind.animated) {
            Raster negative = r;
            for (std::uint8_t& sample : negative.pixels)
                sample = std::uint8_t(255 - sample);
            const fs::path file = At(name + ".png");
            EXPECT_TRUE(pictures::WriteAnimatedPng(file, r, negative, false));
            return file;
        }
        if (kind.pngChannels) {
            const fs::path file = At(name + ".png");
            EXPECT_TRUE(pictures::WritePng(file, r));
            return file;
        }
        if (kind.ffmpeg) {
            const fs::path file = At(name + ".jls");
            EXPECT_TRUE(pictures::WriteWithFfmpeg(file, r, kind.ffmpeg));
            return file;
        }
        if (kind.cmyk)
            return CmykJpeg(name + ".jpg", r, kind.cmyk);
        return Jpeg(name + ".jpg", r, kind.cjpeg);
    }

    ScratchDir scratch_;
    int pictures_ = 0;
};

// What was drawn of the file at width × height (the picture's own size
// when ownSize) with that depth, by a movie of its own: a movie of a JPEG
// file is drawn once. The buffer carries a guard past the bytes the draw
// says it needs, which must stay as it was. Nothing (an empty raster) when
// the draw failed.
Raster Draw(const fs::path& file, int width, int height, int bits, bool ownSize)
{
    QtMovie movie;
    EXPECT_TRUE(movie.OpenFile(file.string()));
    const QtMovieRect box{0, 0, height, width};
    const QtMovieRect* destination = ownSize ? nullptr : &box;
    const int channels = bits / 8;
    const std::uint32_t count = movie.DrawFrame(0, nullptr, destination, nullptr, bits);
    EXPECT_EQ(count, std::uint32_t(width * height * channels));
    Bytes buffer(std::size_t(count) + 256, 0xA5);
    const std::uint32_t drawn = movie.DrawFrame(0, buffer.data(), destination, nullptr, bits);
    EXPECT_EQ(drawn, count);
    if (count != std::uint32_t(width * height * channels) || drawn != count)
        return Raster{};
    EXPECT_TRUE(std::all_of(buffer.begin() + count, buffer.end(), [](std::uint8_t b) { return b == 0xA5; }));
    buffer.resize(count);
    return Raster{width, height, channels, buffer};
}

// The box as GetFrameRgba gives it, whole or its part at the top-left
// corner.
Bytes Rgba(const fs::path& file, const QtMovieRect* part)
{
    QtMovie movie;
    EXPECT_TRUE(movie.OpenFile(file.string()));
    Bytes rgba(movie.GetFrameRgba(0, nullptr, part));
    EXPECT_EQ(movie.GetFrameRgba(0, rgba.data(), part), rgba.size());
    return rgba;
}

// Each picture is drawn at its own size, in RGB and RGBA, and scaled up,
// down and to the 200 × 100 a background often has, and compared with what
// djpeg makes of the file (or with the pixels it was written from). Every
// kind of JPEG at odd and even sizes: at some of them the scaler once wrote
// past the buffer it was given (the heap corrupted), blanked the last
// pixels of rows or took the right edge's colour from the next row.
TEST_F(PictureDrawingTest, PicturesOfEveryKindAndSizeAreDrawnAsAnotherDecoderSeesThem)
{
    const std::pair<int, int> sizes[] = {{200, 100}, {201, 100}, {120, 60}, {64, 33}, {37, 20}, {53, 8}, {33, 17}};
    for (const Kind& kind : kKinds)
        for (const auto& [w, h] : sizes) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(w) + " x " + std::to_string(h));
            Raster expected = pictures::Gradient(w, h, kind.pngChannels ? kind.pngChannels : 3);
            const fs::path file = Write(kind, expected);
            if (!kind.cjpeg.empty())
                expected = Djpeg(file);
            ASSERT_EQ(expected.width, w);
            if (kind.animated) {
                // A whole PNG to pngcheck, and the raster to libpng.
                EXPECT_EQ(RunTool({"pngcheck", "-q", file.string()}).status, 0);
                const Bytes bytes = pictures::ReadFile(file);
                PngImage png;
                ASSERT_TRUE(png.Decode(bytes.data(), bytes.size()));
                EXPECT_EQ(Bytes(png.GetPixels(), png.GetPixels() + png.GetSize()), expected.pixels);
            }
            // How far the drawing may land from the expected picture, at
            // its own size and scaled.
            const int own = kind.Lossless() ? 0 : 16, scaled = kind.Lossless() ? 12 : 20;
            EXPECT_EQ(PictureProblem(file.string(), 1 << 20), L"");
            QtMovie movie;
            ASSERT_TRUE(movie.OpenFile(file.string()));
            std::int32_t width = 0, height = 0;
            movie.GetSize(width, height);
            ASSERT_EQ(width, w);
            ASSERT_EQ(height, h);
            EXPECT_FALSE(movie.IsTooLarge());

            for (int bits : {24, 32}) {
                const Difference d = Compare(Draw(file, w, h, bits, true), expected);
                EXPECT_LE(d.most, own) << bits << " bits at its own size: " << d;
            }
            EXPECT_EQ(Rgba(file, nullptr), Draw(file, w, h, 32, true).pixels);

            const std::pair<int, int> drawnSizes[]
                = {{2 * w + 3, 2 * h + 1}, {std::max(1, w / 3), std::max(1, h / 3)}, {200, 100}};
            for (const auto& [dw, dh] : drawnSizes) {
                const Raster drawn = Draw(file, dw, dh, kind.pngChannels == 4 ? 32 : 24, false);
                const Difference d = Compare(drawn, Resample(expected, dw, dh));
                EXPECT_LE(d.most, scaled) << "drawn at " << dw << " x " << dh << ": " << d;
            }
        }
}

// A picture of one colour is drawn in that colour to its last pixel at
// every size and scale, the smallest sizes too: what the scaler reads past
// the end of a row must not colour the edge.
TEST_F(PictureDrawingTest, APictureOfOneColourIsDrawnInItToItsEdges)
{
    const std::uint8_t colour[3] = {200, 100, 50};
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {3, 2}, {37, 20}, {201, 100}};
    for (const Kind& kind : kKinds)
        for (const auto& [w, h] : sizes) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(w) + " x " + std::to_string(h));
            const Raster flat = pictures::Flat(w, h, colour);
            const fs::path file = Write(kind, kind.pngChannels == 4 ? WithAlpha(flat) : flat);
            // The colour as djpeg decodes it: a JPEG keeps it within a step
            // or two, a grey one keeps its brightness. A YCCK one, whose
            // colours djpeg does not give, keeps the colour written within
            // three steps (read as of the studio range, it lost ten).
            const Raster decoded = kind.cjpeg.empty() ? flat : Djpeg(file);
            const std::uint8_t* shown = decoded.At(0, 0);
            const std::uint8_t seen[3]
                = {shown[0], shown[decoded.channels == 1 ? 0 : 1], shown[decoded.channels == 1 ? 0 : 2]};
            const int tolerance = kind.Lossless() ? 0 : kind.cmyk == JCS_YCCK ? 3 : 2;
            const std::pair<int, int> drawnSizes[]
                = {{w, h}, {2 * w + 3, 2 * h + 1}, {std::max(1, w / 3), std::max(1, h / 3)}, {200, 100}};
            for (const auto& [dw, dh] : drawnSizes) {
                const Difference d = Compare(Draw(file, dw, dh, 24, false), pictures::Flat(dw, dh, seen));
                EXPECT_LE(d.most, tolerance) << "drawn at " << dw << " x " << dh << ": " << d;
            }
        }
}

// A picture far longer than it is high, or far higher than it is long, is
// drawn at the sizes a background has: the scaler makes no filter for some
// of them in one pass. Shrinking a side that much moves a colour by a step
// or two, and a JPEG two pixels across by a few more.
TEST_F(PictureDrawingTest, APictureOfAnExtremeShapeIsDrawnAtEverySize)
{
    const std::uint8_t colour[3] = {200, 100, 50};
    const std::pair<int, int> sizes[] = {{16384, 2}, {2, 16384}, {8000, 1}};
    const std::pair<int, int> drawnSizes[] = {{200, 100}, {100, 100}, {400, 260}, {1, 1}, {640, 3}};
    for (const Kind& kind : kKinds)
        for (const auto& [w, h] : sizes) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(w) + " x " + std::to_string(h));
            const Raster flat = pictures::Flat(w, h, colour);
            const fs::path file = Write(kind, kind.pngChannels == 4 ? WithAlpha(flat) : flat);
            EXPECT_EQ(PictureProblem(file.string(), 1 << 20), L"");
            const Raster decoded = kind.cjpeg.empty() ? flat : Djpeg(file);
            const std::uint8_t* shown = decoded.At(0, 0);
            const std::uint8_t seen[3]
                = {shown[0], shown[decoded.channels == 1 ? 0 : 1], shown[decoded.channels == 1 ? 0 : 2]};
            const int tolerance = kind.Lossless() ? 2 : 8;
            for (const auto& [dw, dh] : drawnSizes) {
                const Difference d = Compare(Draw(file, dw, dh, 24, false), pictures::Flat(dw, dh, seen));
                EXPECT_LE(d.most, tolerance) << "drawn at " << dw << " x " << dh << ": " << d;
            }
        }
}

// The JPEG with fill bytes (FF) before every marker of its header and
// before its end marker, which a marker may always have.
Bytes WithFillBytes(const Bytes& jpeg)
{
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    std::size_t at = 2;
    const Bytes fill = {0xFF, 0xFF, 0xFF};
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const std::size_t length = std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        out.insert(out.end(), fill.begin(), fill.end());
        if (jpeg[at + 1] == 0xDA) // the scan runs on to the end marker
            break;
        out.insert(out.end(), jpeg.begin() + std::ptrdiff_t(at), jpeg.begin() + std::ptrdiff_t(at + 2 + length));
        at += 2 + length;
    }
    out.insert(out.end(), jpeg.begin() + std::ptrdiff_t(at), jpeg.end() - 2);
    out.insert(out.end(), fill.begin(), fill.end());
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// A JPEG whose data stops before its end decodes without complaint, the
// missing part painted in one colour: it is no picture, wherever it is
// cut, even at the end of a scan, with only its last marker missing or
// with a whole thumbnail before the cut. A whole one is, with bytes after
// its end, an end marker inside a comment, a thumbnail of its own, restart
// markers or fill bytes; it is drawn as djpeg decodes it. A PNG, an
// animated PNG or a JPEG-LS cut short stays refused, and a JPEG of a kind
// the decoder cannot read, or a whole picture of a kind that is not read,
// is refused by its kind.
TEST_F(PictureDrawingTest, AJpegWhoseDataStopsEarlyIsNoPicture)
{
    const Raster r = pictures::Gradient(160, 120);
    const Bytes baseline = pictures::ReadFile(Jpeg("ganz.jpg", r, {}));
    const Bytes progressive = pictures::ReadFile(Jpeg("schrittweise.jpg", r, {"-progressive"}));
    ASSERT_GT(baseline.size(), 1000u);
    // A restart marker after every unit of coded blocks, and after every
    // row of them in a progressive one.
    const Bytes restarts = pictures::ReadFile(Jpeg("neu gestartet.jpg", r, {"-restart", "1B"}));
    const Bytes restartsProgressive
        = pictures::ReadFile(Jpeg("neu gestartet, schrittweise.jpg", r, {"-progressive", "-restart", "1"}));
    std::size_t restartMarkers = 0;
    for (std::size_t i = 0; i + 1 < restarts.size(); ++i)
        restartMarkers += restarts[i] == 0xFF && restarts[i + 1] >= 0xD0 && restarts[i + 1] <= 0xD7;
    ASSERT_GE(restartMarkers, 50u);
    const Bytes arithmetic = pictures::ReadFile(Jpeg("arithmetisch.jpg", r, {"-arithmetic"}));
    ASSERT_EQ(Djpeg(At("arithmetisch.jpg")).width, 160); // a good JPEG, of another kind
    // An EXIF block at the start holding a thumbnail, a JPEG of its own with
    // its own end marker.
    const std::uint8_t blue[3] = {90, 120, 200};
    const fs::path thumbnail = Jpeg("Vorschau.jpg", pictures::Flat(16, 12, blue), {});
    ASSERT_EQ(RunTool({"exiftool", "-q", "-o", At("mit Vorschau.jpg").string(),
                          "-ThumbnailImage<=" + thumbnail.string(), At("ganz.jpg").string()})
                  .status,
        0);
    const Bytes thumbnailed = pictures::ReadFile(At("mit Vorschau.jpg"));
    // The last scan of the progressive picture starts at its last FF DA.
    std::size_t lastScan = 0;
    for (std::size_t i = 0; i + 1 < progressive.size(); ++i)
        if (progressive[i] == 0xFF && progressive[i + 1] == 0xDA)
            lastScan = i;
    ASSERT_GT(lastScan, progressive.size() / 2);
    // A comment right after the start holding a start and an end marker.
    Bytes commented = {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x08, 0xFF, 0xD8, 0xFF, 0xD9, 0x00, 0x00};
    commented.insert(commented.end(), baseline.begin() + 2, baseline.end());
    Bytes trailing = baseline;
    trailing.insert(trailing.end(), {0x00, 0x11, 0x22, 0xFF, 0x00});
    Bytes png;
    {
        ASSERT_TRUE(pictures::WritePng(At("ganz.png"), r));
        png = pictures::ReadFile(At("ganz.png"));
    }
    ASSERT_TRUE(pictures::WriteAnimatedPng(At("bewegt.png"), r, pictures::Gradient(160, 120, 3), true));
    const Bytes animated = pictures::ReadFile(At("bewegt.png"));
    ASSERT_TRUE(pictures::WriteWithFfmpeg(At("verlustfrei.jls"), r, "jpegls"));
    const Bytes lossless = pictures::ReadFile(At("verlustfrei.jls"));
    // A whole picture of a kind ffmpeg writes and reads, but that is not read.
    ASSERT_TRUE(pictures::WriteWithFfmpeg(At("Grüße.qoi"), r, "qoi"));
    ASSERT_EQ(RunTool({"ffmpeg", "-v", "error", "-i", At("Grüße.qoi").string(), "-f", "null", "-"}).status, 0);
    const Bytes qoi = pictures::ReadFile(At("Grüße.qoi"));
    auto head = [](const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + std::ptrdiff_t(n)); };
    // The thumbnail ends in the half that is kept.
    const Bytes thumbnailedHalf = head(thumbnailed, thumbnailed.size() / 2);
    const Bytes end = {0xFF, 0xD9};
    ASSERT_NE(
        std::search(thumbnailedHalf.begin(), thumbnailedHalf.end(), end.begin(), end.end()), thumbnailedHalf.end());
    const Bytes filled = WithFillBytes(baseline);
    const std::wstring picture;
    const std::wstring arithmeticKind = L"It is an arithmetic-coded JPEG, a kind of JPEG that cannot be read: "
                                        L"saved as a JPEG without arithmetic coding, or as a PNG, it can be used.";
    const std::wstring qoiKind
        = L"It is a QOI picture, a kind of picture that cannot be read: saved as a PNG or a JPEG, it can be used.";
    const struct {
        const char* name;
        Bytes bytes;
        const std::wstring& problem; // empty: a picture
    } cases[] = {
        {"whole", baseline, picture},
        {"whole, progressive", progressive, picture},
        {"bytes after its end", trailing, picture},
        {"an end marker in a comment", commented, picture},
        {"a thumbnail", thumbnailed, picture},
        {"restart markers", restarts, picture},
        {"restart markers, progressive", restartsProgressive, picture},
        {"fill bytes", filled, picture},
        {"fill bytes and restart markers", WithFillBytes(restarts), picture},
        {"half", head(baseline, baseline.size() / 2), kUnreadable},
        {"half, progressive", head(progressive, progressive.size() / 2), kUnreadable},
        {"all but its end marker", head(baseline, baseline.size() - 2), kUnreadable},
        {"before its last scan, progressive", head(progressive, lastScan), kUnreadable},
        {"half, after an end marker in a comment", head(commented, commented.size() / 2), kUnreadable},
        {"half, after a thumbnail", thumbnailedHalf, kUnreadable},
        {"half, with restart markers", head(restarts, restarts.size() / 2), kUnreadable},
        {"all but its end marker, after fill bytes", head(filled, filled.size() - 2), kUnreadable},
        {"a PNG, half", head(png, png.size() / 2), kUnreadable},
        {"an animated PNG, half", head(animated, animated.size() / 2), kUnreadable},
        {"a JPEG-LS, half", head(lossless, lossless.size() / 2), kUnreadable},
        {"a JPEG-LS, all but its end marker", head(lossless, lossless.size() - 2), kUnreadable},
        {"arithmetic coding", arithmetic, arithmeticKind},
        {"a QOI picture", qoi, qoiKind},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = At(std::string("gekürzt ") + c.name);
        ASSERT_TRUE(pictures::WriteFile(file, c.bytes));
        EXPECT_EQ(PictureProblem(file.string(), 1 << 20), c.problem);
        QtMovie movie;
        const bool opened = movie.OpenFile(file.string());
        EXPECT_TRUE(opened || !c.problem.empty());
        Bytes rgb(160 * 120 * 3);
        EXPECT_EQ(movie.DrawFrame(0, rgb.data(), nullptr, nullptr, 24), c.problem.empty() ? rgb.size() : 0u);
        if (c.problem.empty()) {
            const Difference d = Compare(Raster{160, 120, 3, rgb}, Djpeg(file));
            EXPECT_LE(d.most, 8) << d;
        }
    }
}

// Every build draws the background picture again, so a picture must be
// one that can be drawn quickly. A PNG (or any picture decoded whole) of
// more pixels than the limit is refused by its size, before it is
// decoded; one of just the limit is drawn. A picture of any kind with a
// side longer than any drawn is refused by its size, however few its
// pixels. A larger JPEG is read at a half, quarter or eighth of its size,
// the least of them that brings it within the limit, and drawn from that.
TEST_F(PictureDrawingTest, APictureTooLargeToDrawQuicklyIsRefusedUnlessItCanBeReadSmaller)
{
    const std::int64_t limit = QtMovie::kMaxDecodedPixels;
    const std::uint8_t colours[2][3] = {{200, 30, 60}, {20, 90, 210}};
    // Flat halves: the top one colour, the bottom the other.
    auto halves = [&](const fs::path& file, int w, int h) {
        std::vector<Bytes> rows;
        for (const auto& colour : colours) {
            rows.emplace_back();
            for (int x = 0; x < w; ++x)
                rows.back().insert(rows.back().end(), colour, colour + 3);
        }
        return pictures::WritePng(file, w, h, 3, [&](int y) { return rows[y < h / 2 ? 0 : 1].data(); });
    };
    const fs::path tooLarge = At("zu groß.png"), justRight = At("gerade recht.png");
    ASSERT_TRUE(halves(tooLarge, 4097, 4096));
    ASSERT_GT(std::int64_t{4097} * 4096, limit);
    ASSERT_TRUE(halves(justRight, 16384, int(limit / 16384)));
    // Made by another encoder: a GIF, and a JPEG with a side too long.
    auto made = [&](const char* name, const char* size) {
        const fs::path file = At(name);
        EXPECT_EQ(RunTool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", std::string("color=c=blue:s=") + size,
                              "-frames:v", "1", file.string()})
                      .status,
            0);
        return file;
    };
    const fs::path gif = made("zu groß.gif", "5000x4000"), tall = made("zu hoch.jpg", "800x20000");
    // Within the pixels a picture may have, but wider than any is drawn;
    // and so large that the decoders refuse it before they say its size.
    const fs::path wide = At("zu breit.png"), huge = At("riesig.png");
    const Bytes grey(20000, 128);
    ASSERT_TRUE(pictures::WritePng(wide, 20000, 800, 1, [&](int) { return grey.data(); }));
    ASSERT_TRUE(pictures::WritePng(huge, 17000, 17000, 1, [&](int) { return grey.data(); }));
    const fs::path hugeJpeg = GreyJpeg("riesig.jpg", 17000, 17000);
    // No side too long, but more pixels than the decoders take.
    const fs::path broad = At("weit.png");
    ASSERT_TRUE(pictures::WritePng(broad, 16300, 16384, 1, [&](int) { return grey.data(); }));
    const fs::path broadJpeg = GreyJpeg("weit.jpg", 16300, 16384);

    const std::wstring slow = L" pixels, more than can be drawn quickly: a picture other than a JPEG may have at "
                              L"most 4096 \u00D7 4096 pixels, or as many in another shape.";
    const std::wstring sides
        = L" pixels, more than can be drawn: a picture may be at most 16384 pixels wide and 16384 pixels high.";
    const std::wstring unread
        = L" pixels, more than can be read: a JPEG may have at most 16255 \u00D7 16255 pixels, or about as many in "
          L"another shape.";
    const struct {
        fs::path file;
        int w, h;
        const std::wstring& why;
        bool opens = true; // false: its decoder may refuse it outright
    } refused[] = {{tooLarge, 4097, 4096, slow}, {gif, 5000, 4000, slow}, {wide, 20000, 800, sides},
        {tall, 800, 20000, sides}, {huge, 17000, 17000, sides, false}, {hugeJpeg, 17000, 17000, sides, false},
        {broad, 16300, 16384, slow, false}, {broadJpeg, 16300, 16384, unread, false}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.file.string());
        EXPECT_EQ(PictureProblem(c.file.string(), 64 << 20),
            L"It is " + std::to_wstring(c.w) + L" \u00D7 " + std::to_wstring(c.h) + c.why);
        if (!c.opens)
            continue;
        QtMovie movie;
        ASSERT_TRUE(movie.OpenFile(c.file.string()));
        EXPECT_TRUE(movie.IsTooLarge());
        std::int32_t width = 0, height = 0;
        movie.GetSize(width, height);
        EXPECT_EQ(width, c.w);
        EXPECT_EQ(height, c.h);
        const QtMovieRect box{0, 0, 100, 200};
        Bytes rgb(200 * 100 * 3);
        EXPECT_EQ(movie.DrawFrame(0, nullptr, &box, nullptr, 24), 0u);
        EXPECT_EQ(movie.DrawFrame(0, rgb.data(), &box, nullptr, 24), 0u);
        EXPECT_EQ(movie.GetFrameRgba(0, rgb.data(), &box), 0u);
    }

    {
        EXPECT_EQ(PictureProblem(justRight.string(), 1 << 20), L"");
        const Raster drawn = Draw(justRight, 64, 4, 24, false);
        // The scaler's filter reaches a little across the middle.
        for (int y : {0, 3}) {
            const Raster row{64, 1, 3, Bytes(drawn.At(0, y), drawn.At(0, y + 1))};
            EXPECT_LE(Compare(row, pictures::Flat(64, 1, colours[y / 2])).most, 8) << y;
        }
    }

    // 4500 × 4000 is read at 2250 × 2000. Scaled down tenfold, the slow
    // gradient lands on the same gradient made at that size.
    const fs::path pnm = At("groß.pnm");
    ASSERT_TRUE(pictures::WriteGradientPnm(pnm, 4500, 4000));
    const fs::path jpeg = Jpeg("groß.jpg", pnm, {});
    EXPECT_EQ(PictureProblem(jpeg.string(), 64 << 20), L"");
    QtMovie movie;
    ASSERT_TRUE(movie.OpenFile(jpeg.string()));
    EXPECT_FALSE(movie.IsTooLarge());
    std::int32_t width = 0, height = 0;
    movie.GetSize(width, height);
    EXPECT_EQ(width, 4500);
    EXPECT_EQ(height, 4000);
    const Difference d = Compare(Draw(jpeg, 450, 400, 24, false), pictures::Gradient(450, 400));
    EXPECT_LE(d.most, 12) << d;
    // A part of the box, at its top-left corner or cut out of it, has the
    // box's scale.
    const QtMovieRect corner{0, 0, 20, 30};
    Raster expected{30, 20, 3, Bytes(30 * 20 * 3)};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            pictures::GradientPixel(x, y, 4500, 4000, 3, &expected.pixels[std::size_t(y * 30 + x) * 3]);
    EXPECT_LE(Compare(Raster{30, 20, 4, Rgba(jpeg, &corner)}, expected).most, 12);
    QtMovie cut;
    ASSERT_TRUE(cut.OpenFile(jpeg.string()));
    Bytes rgb(30 * 20 * 3);
    ASSERT_EQ(cut.DrawFrame(0, rgb.data(), &corner, &corner, 24), rgb.size());
    EXPECT_LE(Compare(Raster{30, 20, 3, rgb}, expected).most, 12);

    // Just over the limit, a JPEG is read at half its size, no smaller: a
    // checkerboard of 4-pixel squares over a gradient, drawn at the size of
    // its half, is what djpeg decodes at half its size, within the few steps
    // by which the two decoders' reduced transforms differ. Read at a
    // quarter of its size, the squares would be single pixels, blurred
    // when scaled back up and tens of steps off.
    const int w = 4099, h = 4097;
    ASSERT_GT(std::int64_t{w} * h, limit);
    Raster checks{w, h, 1, Bytes(std::size_t(w) * std::size_t(h))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            checks.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)]
                = std::uint8_t(50 + 80 * x / (w - 1) + 50 * y / (h - 1) + ((x / 4 + y / 4) % 2 ? 35 : -35));
    const fs::path half = Jpeg("halbiert.jpg", checks, {"-grayscale"});
    const ToolResult decoded = RunTool({"djpeg", "-scale", "1/2", "-pnm", half.string()});
    ASSERT_EQ(decoded.status, 0);
    const Raster halved = pictures::ReadPnm(Bytes(decoded.output.begin(), decoded.output.end()));
    ASSERT_EQ(halved.width, (w + 1) / 2);
    ASSERT_EQ(halved.height, (h + 1) / 2);
    EXPECT_EQ(PictureProblem(half.string(), 64 << 20), L"");
    const Difference fromHalf = Compare(Draw(half, halved.width, halved.height, 24, false), halved);
    EXPECT_LE(fromHalf.most, 12) << fromHalf;
}

} // namespace
