// Picture files the tests write themselves, with no decoder of the
// program's: PPM for cjpeg to read, PNG and animated PNG through zlib
// alone, kinds that ffmpeg writes, and the PNM that djpeg writes read back.
#pragma once

#include "../../core/run_tool.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace pictures {

using Bytes = std::vector<std::uint8_t>;

// Pixels rows from the top, each pixel `channels` bytes (1 grey, 3 RGB,
// 4 RGBA), rows without gaps.
struct Raster {
    int width = 0;
    int height = 0;
    int channels = 0;
    Bytes pixels;

    const std::uint8_t* At(int x, int y) const
    {
        return pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(channels);
    }
};

// A picture that changes slowly everywhere, so that decoders and scalers
// that differ in their rounding still agree within a few steps: red grows
// to the right, green downwards, blue along the diagonal, and alpha (when
// asked for) to the left. The pixel at (x, y) of a width × height one.
inline void GradientPixel(int x, int y, int width, int height, int channels, std::uint8_t* out)
{
    const int wx = width > 1 ? width - 1 : 1, hy = height > 1 ? height - 1 : 1;
    const std::uint8_t red = std::uint8_t(30 + 190 * x / wx), green = std::uint8_t(40 + 170 * y / hy);
    const std::uint8_t blue = std::uint8_t(200 - 150 * (x + y) / (wx + hy));
    const std::uint8_t all[4] = {red, green, blue, std::uint8_t(255 - 200 * x / wx)};
    std::copy(all, all + channels, out);
}

inline Raster Gradient(int width, int height, int channels = 3)
{
    Raster r{width, height, channels, {}};
    r.pixels.resize(std::size_t(width) * std::size_t(height) * std::size_t(channels));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            GradientPixel(x, y, width, height, channels, &r.pixels[(std::size_t(y) * width + x) * channels]);
    return r;
}

// One colour all over.
inline Raster Flat(int width, int height, const std::uint8_t (&rgb)[3])
{
    Raster r{width, height, 3, {}};
    for (int i = 0; i < width * height; ++i)
        r.pixels.insert(r.pixels.end(), rgb, rgb + 3);
    return r;
}

inline bool WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out.flush());
}

inline Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// P6 (RGB) or P5 (grey).
inline bool WritePnm(const std::filesystem::path& path, const Raster& r)
{
    const std::string head = std::string(r.channels == 1 ? "P5\n" : "P6\n") + std::to_string(r.width) + " "
        + std::to_string(r.height) + "\n255\n";
    Bytes bytes(head.begin(), head.end());
    bytes.insert(bytes.end(), r.pixels.begin(), r.pixels.end());
    return WriteFile(path, bytes);
}

// A P6 gradient written a row at a time, for pictures too large to hold
// whole without need.
inline bool WriteGradientPnm(const std::filesystem::path& path, int width, int height)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    std::vector<char> row(std::size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            GradientPixel(x, y, width, height, 3, reinterpret_cast<std::uint8_t*>(&row[std::size_t(x) * 3]));
        out.write(row.data(), std::streamsize(row.size()));
    }
    return bool(out.flush());
}

// A binary PNM of 8-bit samples as djpeg writes it; an empty raster when it
// is none.
inline Raster ReadPnm(const Bytes& bytes)
{
    Raster r;
    std::size_t at = 2;
    int fields[3] = {0, 0, 0};
    if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6'))
        return r;
    for (int& field : fields) {
        while (at < bytes.size() && std::isspace(bytes[at]))
            ++at;
        while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9')
            field = field * 10 + (bytes[at++] - '0');
    }
    ++at; // the one white space before the samples
    const int channels = bytes[1] == '5' ? 1 : 3;
    const std::size_t size = std::size_t(fields[0]) * std::size_t(fields[1]) * std::size_t(channels);
    if (fields[2] != 255 || at + size != bytes.size())
        return r;
    r.width = fields[0];
    r.height = fields[1];
    r.channels = channels;
    r.pixels.assign(bytes.begin() + std::ptrdiff_t(at), bytes.end());
    return r;
}

namespace png {

inline void Put32(Bytes& b, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(std::uint8_t(v >> shift));
}

inline void Chunk(Bytes& file, const char* type, const Bytes& data)
{
    Put32(file, std::uint32_t(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    file.insert(file.end(), typed.begin(), typed.end());
    Put32(file, std::uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

// The signature and the header of a PNG of 8-bit samples.
inline Bytes Head(int width, int height, int channels)
{
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32(header, std::uint32_t(width));
    Put32(header, std::uint32_t(height));
    const std::uint8_t colour = channels == 1 ? 0 : channels == 3 ? 2 : 6;
    header.insert(header.end(), {8, colour, 0, 0, 0});
    Chunk(file, "IHDR", header);
    return file;
}

// The rows (no filter), each given by row(y), deflated one at a time.
inline bool Deflate(
    int width, int height, int channels, const std::function<const std::uint8_t*(int)>& row, Bytes& data)
{
    z_stream z{};
    if (deflateInit(&z, 1) != Z_OK)
        return false;
    Bytes line(1 + std::size_t(width) * std::size_t(channels)), out(1 << 16);
    for (int y = 0; y <= height; ++y) {
        if (y < height) {
            const std::uint8_t* pixels = row(y);
            std::copy(pixels, pixels + line.size() - 1, line.begin() + 1);
            z.next_in = line.data();
            z.avail_in = uInt(line.size());
        }
        const int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
        int status = Z_OK;
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            status = deflate(&z, flush);
            data.insert(data.end(), out.begin(), out.end() - std::ptrdiff_t(z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }
    deflateEnd(&z);
    return true;
}

// The raster's rows, as the writers take them.
inline std::function<const std::uint8_t*(int)> Rows(const Raster& r)
{
    const std::size_t row = std::size_t(r.width) * std::size_t(r.channels);
    return [&r, row](int y) { return r.pixels.data() + std::size_t(y) * row; };
}

inline bool Deflate(const Raster& r, Bytes& data) { return Deflate(r.width, r.height, r.channels, Rows(r), data); }

} // namespace png

// A PNG of 8-bit grey, RGB or RGBA rows (no filter), each row given by
// row(y); rows are deflated one at a time, so a large picture of a few
// distinct rows costs little memory.
inline bool WritePng(const std::filesystem::path& path, int width, int height, int channels,
    const std::function<const std::uint8_t*(int)>& row)
{
    Bytes file = png::Head(width, height, channels), data;
    if (!png::Deflate(width, height, channels, row, data))
        return false;
    png::Chunk(file, "IDAT", data);
    png::Chunk(file, "IEND", {});
    return WriteFile(path, file);
}

inline bool WritePng(const std::filesystem::path& path, const Raster& r)
{
    return WritePng(path, r.width, r.height, r.channels, png::Rows(r));
}

// An animated PNG of two frames, each shown a tenth of a second, that
// every PNG reader shows as `shown`, its default image. When
// `shownIsFirstFrame`, the default image is the animation's first frame
// and `other` its second, as animation tools write them; else the default
// image stands outside the animation, whose frames are `other` and then
// `shown`. The rasters share one size and channel count.
inline bool WriteAnimatedPng(
    const std::filesystem::path& path, const Raster& shown, const Raster& other, bool shownIsFirstFrame)
{
    Bytes file = png::Head(shown.width, shown.height, shown.channels), data;
    Bytes control;
    png::Put32(control, 2); // frames
    png::Put32(control, 0); // played forever
    png::Chunk(file, "acTL", control);
    std::uint32_t sequence = 0;
    auto frame = [&](const Raster* pixels) {
        Bytes head;
        png::Put32(head, sequence++);
        png::Put32(head, std::uint32_t(shown.width));
        png::Put32(head, std::uint32_t(shown.height));
        png::Put32(head, 0); // x
        png::Put32(head, 0); // y
        head.insert(head.end(), {0, 1, 0, 10, 0, 0}); // 1/10 s; kept, and drawn in place of what was there
        png::Chunk(file, "fcTL", head);
        if (!pixels)
            return true;
        Bytes frameData;
        png::Put32(frameData, sequence++);
        if (!png::Deflate(*pixels, frameData))
            return false;
        png::Chunk(file, "fdAT", frameData);
        return true;
    };
    if (shownIsFirstFrame)
        frame(nullptr);
    if (!png::Deflate(shown, data))
        return false;
    png::Chunk(file, "IDAT", data);
    if (!frame(&other) || (!shownIsFirstFrame && !frame(&shown)))
        return false;
    png::Chunk(file, "IEND", {});
    return WriteFile(path, file);
}

// The raster as a file made by ffmpeg's encoder of that name ("jpegls",
// "qoi") from a PNM beside it, which is removed again.
inline bool WriteWithFfmpeg(const std::filesystem::path& path, const Raster& r, const std::string& encoder)
{
    std::filesystem::path pnm = path;
    pnm += ".pnm";
    if (!WritePnm(pnm, r))
        return false;
    const ToolResult made = RunTool({"ffmpeg", "-v", "error", "-y", "-i", pnm.string(), "-frames:v", "1", "-c:v",
        encoder, "-f", "image2pipe", path.string()});
    std::filesystem::remove(pnm);
    return made.status == 0;
}

} // namespace pictures
