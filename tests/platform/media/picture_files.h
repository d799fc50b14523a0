// Picture files the tests write themselves, with no decoder of the
// program's: PPM for cjpeg to read, PNG through zlib alone, and the PNM
// that djpeg writes read back.
#pragma once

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

// A PNG of 8-bit grey, RGB or RGBA rows (no filter), each row given by
// row(y); rows are deflated one at a time, so a large picture of a few
// distinct rows costs little memory.
inline bool WritePng(const std::filesystem::path& path, int width, int height, int channels,
    const std::function<const std::uint8_t*(int)>& row)
{
    auto put32 = [](Bytes& b, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(std::uint8_t(v >> shift));
    };
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const Bytes& data) {
        put32(file, std::uint32_t(data.size()));
        Bytes typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        file.insert(file.end(), typed.begin(), typed.end());
        put32(file, std::uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
    };
    Bytes header;
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    const std::uint8_t colour = channels == 1 ? 0 : channels == 3 ? 2 : 6;
    header.insert(header.end(), {8, colour, 0, 0, 0});
    chunk("IHDR", header);

    z_stream z{};
    if (deflateInit(&z, 1) != Z_OK)
        return false;
    Bytes data, line(1 + std::size_t(width) * std::size_t(channels)), out(1 << 16);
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
    chunk("IDAT", data);
    chunk("IEND", {});
    return WriteFile(path, file);
}

inline bool WritePng(const std::filesystem::path& path, const Raster& r)
{
    const std::size_t row = std::size_t(r.width) * std::size_t(r.channels);
    return WritePng(path, r.width, r.height, r.channels, [&](int y) { return r.pixels.data() + std::size_t(y) * row; });
}

} // namespace pictures
