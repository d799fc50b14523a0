// What the QuickTime tests share: a walker of QuickTime atoms written from
// the file format (sizes, types, nesting; not from our writer), movies of
// a known shape, and a way to run FFmpeg's tools on what we wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qttest {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& p, const Bytes& bytes)
{
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes Cat(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline std::uint32_t Be32(const Bytes& b, std::size_t at)
{
    return (std::uint32_t(b.at(at)) << 24) | (std::uint32_t(b.at(at + 1)) << 16) | (std::uint32_t(b.at(at + 2)) << 8)
        | std::uint32_t(b.at(at + 3));
}
inline std::uint16_t Be16(const Bytes& b, std::size_t at) { return std::uint16_t((b.at(at) << 8) | b.at(at + 1)); }

struct Atom {
    std::string type;
    std::size_t start = 0; // of the size field
    std::size_t size = 0; // header included
    std::size_t Body() const { return start + 8; }
    std::size_t End() const { return start + size; }
};

// The atoms that fill [begin, end) one after another; a size that is too
// small or runs past the end fails the test.
inline std::vector<Atom> Children(const Bytes& b, std::size_t begin, std::size_t end)
{
    std::vector<Atom> atoms;
    for (std::size_t at = begin; at < end;) {
        if (end - at < 8) {
            ADD_FAILURE() << "a stray " << end - at << " bytes at " << at;
            break;
        }
        Atom a{std::string(b.begin() + std::ptrdiff_t(at) + 4, b.begin() + std::ptrdiff_t(at) + 8), at, Be32(b, at)};
        if (a.size < 8 || a.size > end - at) {
            ADD_FAILURE() << "atom '" << a.type << "' at " << at << " has size " << a.size;
            break;
        }
        atoms.push_back(a);
        at += a.size;
    }
    return atoms;
}
inline std::vector<Atom> Children(const Bytes& b, const Atom& parent)
{
    return Children(b, parent.Body(), parent.End());
}
inline std::vector<Atom> TopLevel(const Bytes& b) { return Children(b, 0, b.size()); }

// The n-th child of that type (counting from 0).
inline std::optional<Atom> Child(const Bytes& b, const Atom& parent, const std::string& type, int n = 0)
{
    for (const Atom& a : Children(b, parent))
        if (a.type == type && n-- == 0)
            return a;
    return std::nullopt;
}

// Follows a path of types from the top level: {"moov", "trak", "mdia"}.
inline std::optional<Atom> Find(const Bytes& b, const std::vector<std::string>& path, int track = 0)
{
    std::optional<Atom> at;
    for (const Atom& a : TopLevel(b))
        if (a.type == path.at(0)) {
            at = a;
            break;
        }
    for (std::size_t i = 1; at && i < path.size(); ++i)
        at = Child(b, *at, path[i], path[i] == "trak" ? track : 0);
    return at;
}

inline std::optional<Atom> FindStbl(const Bytes& b, const std::string& leaf, int track = 0)
{
    return Find(b, {"moov", "trak", "mdia", "minf", "stbl", leaf}, track);
}

// The track's samples as stco and stsz describe them: offset and size.
inline std::vector<std::pair<std::uint32_t, std::uint32_t>> Samples(const Bytes& b, int track = 0)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> samples;
    const auto stco = FindStbl(b, "stco", track);
    const auto stsz = FindStbl(b, "stsz", track);
    if (!stco || !stsz) {
        ADD_FAILURE() << "no stco or stsz";
        return samples;
    }
    // stsz: version and flags, one size for all (or 0), count, sizes.
    const std::uint32_t common = Be32(b, stsz->Body() + 4);
    const std::uint32_t count = Be32(b, stsz->Body() + 8);
    // stco: version and flags, count, offsets (one chunk a sample here).
    EXPECT_EQ(Be32(b, stco->Body() + 4), count);
    for (std::uint32_t i = 0; i < count; ++i)
        samples.emplace_back(
            Be32(b, stco->Body() + 8 + 4 * i), common != 0 ? common : Be32(b, stsz->Body() + 12 + 4 * i));
    return samples;
}

inline Bytes Slice(const Bytes& b, std::size_t at, std::size_t length)
{
    if (at > b.size() || length > b.size() - at) {
        ADD_FAILURE() << "bytes " << at << "+" << length << " lie outside the file of " << b.size();
        return {};
    }
    return Bytes(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + length));
}

// A plain movie of that many empty frames at a rate in 8.8 form: header
// (with an empty stage rectangle), the ShowFrame tags and the end tag.
inline Bytes PlainSwf(std::uint16_t frames, std::uint16_t rate88 = 12 << 8)
{
    Bytes b = {'F', 'W', 'S', 6, 0, 0, 0, 0, 0x00, std::uint8_t(rate88 & 0xFF), std::uint8_t(rate88 >> 8),
        std::uint8_t(frames & 0xFF), std::uint8_t(frames >> 8)};
    for (int i = 0; i < frames; ++i) {
        b.push_back(0x40);
        b.push_back(0x00);
    }
    b.push_back(0);
    b.push_back(0);
    for (int i = 0; i < 4; ++i)
        b[4 + i] = std::uint8_t(b.size() >> (8 * i));
    return b;
}

// The same with a stage of width × height pixels (at most 1638 each).
inline Bytes StageSwf(std::uint16_t frames, int width, int height)
{
    const Bytes plain = PlainSwf(frames);
    // The rectangle with 15 bits a value: 0, width, 0, height in twips.
    std::vector<bool> bits;
    auto put = [&](std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits.push_back((value >> i) & 1);
    };
    put(15, 5);
    for (int v : {0, width * 20, 0, height * 20})
        put(std::uint32_t(v), 15);
    Bytes rect((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            rect[i / 8] |= std::uint8_t(0x80 >> (i % 8));
    Bytes b;
    b.reserve(plain.size() + rect.size());
    b.insert(b.end(), plain.begin(), plain.begin() + 8);
    b.insert(b.end(), rect.begin(), rect.end());
    b.insert(b.end(), plain.begin() + 9, plain.end());
    for (int i = 0; i < 4; ++i)
        b[4 + i] = std::uint8_t(b.size() >> (8 * i));
    return b;
}

struct RunResult {
    int status = -1; // exit status, or -1 when the program could not run
    std::string out; // what it wrote to its standard output
};

// Runs a program (looked up on PATH) with an argument vector, never through
// a shell; its errors are dropped.
inline RunResult Run(const std::vector<std::string>& argv)
{
    RunResult result;
    char name[] = "/tmp/qt-run-XXXXXX";
    const int out = mkstemp(name);
    if (out < 0)
        return result;
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(out, 1);
        dup2(null, 2);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    ::close(out);
    const Bytes text = ReadBytes(name);
    result.out.assign(text.begin(), text.end());
    ::unlink(name);
    return result;
}

// ffprobe's view of the movie's streams: "codec_type=data" and the like, one
// entry a line.
inline std::string Probe(const fs::path& movie)
{
    const RunResult r = Run({"ffprobe", "-v", "error", "-show_entries",
        "stream=codec_type,codec_name,pix_fmt,width,height,time_base,duration,nb_frames", "-of", "default=nw=1",
        movie.string()});
    EXPECT_EQ(r.status, 0) << "ffprobe could not read " << movie;
    return r.out;
}

// The first stream's samples copied out by ffmpeg.
inline Bytes ExtractData(const fs::path& movie, const fs::path& out)
{
    const RunResult r = Run(
        {"ffmpeg", "-v", "error", "-y", "-i", movie.string(), "-map", "0:0", "-c", "copy", "-f", "data", out.string()});
    EXPECT_EQ(r.status, 0) << "ffmpeg could not copy the data stream of " << movie;
    return ReadBytes(out);
}

// The movie's video decoded by ffmpeg into R, G, B, A bytes, frame after
// frame.
inline Bytes DecodeRgba(const fs::path& movie, const fs::path& out)
{
    const RunResult r = Run({"ffmpeg", "-v", "error", "-y", "-i", movie.string(), "-map", "0:v:0", "-f", "rawvideo",
        "-pix_fmt", "rgba", out.string()});
    EXPECT_EQ(r.status, 0) << "ffmpeg could not decode the video of " << movie;
    return ReadBytes(out);
}

} // namespace qttest
