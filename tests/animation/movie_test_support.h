// Reading built movies back in the movie tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "project_test_support.h"
#include "swf/define_sprite_tag.h"
#include "swf/do_action_tag.h"
#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

namespace {

using qltest::Bytes;

// A movie read back: its header and top-level tags.
struct ReadMovie {
    SwfReader reader;
    // Kept as a member so that the memory handed to the reader stays in place after Load returns.
    Bytes bytes;
    // Returns false for an empty file as well as for one the reader refuses, so a test should
    // assert the result before it looks at tags.
    bool Load(const std::filesystem::path& path)
    {
        bytes = qltest::ReadAll(path);
        return !bytes.empty()
            && reader.OpenMemory(bytes.data(), bytes.size(), true, static_cast<std::uint32_t>(bytes.size()), true);
    }
    std::vector<std::uint16_t> Codes() const
    {
        std::vector<std::uint16_t> codes;
        // The cast lets Codes be called on a const movie, since Tags is reached through a
        // non-const reader.
        for (const auto& t : const_cast<SwfReader&>(reader).Tags())
            codes.push_back(t->TagCode());
        return codes;
    }
    // Finds the tag of this code at position n, counted from 0. The result is null both when there
    // are too few such tags and when the tag found is not a T. The tag stays owned by the reader.
    template <typename T> const T* Nth(std::uint16_t code, int n = 0)
    {
        for (const auto& t : reader.Tags())
            if (t->TagCode() == code && n-- == 0)
                return dynamic_cast<const T*>(t.get());
        return nullptr;
    }
};

std::vector<std::uint16_t> CodesOf(const DefineSpriteTag& sprite)
{
    std::vector<std::uint16_t> codes;
    for (const SwfTag* t : sprite.Tags())
        codes.push_back(t->TagCode());
    return codes;
}

// The frame (counted from 0) of the first tag of that code in the sprite.
int FrameOf(const DefineSpriteTag& sprite, std::uint16_t code)
{
    int frame = 0;
    for (const SwfTag* t : sprite.Tags()) {
        if (t->TagCode() == code)
            return frame;
        // Code 1 is ShowFrame, which ends a frame. It is counted after the comparison, so a search
        // for code 1 itself gives 0, the frame that the tag closes.
        if (t->TagCode() == 1)
            ++frame;
    }
    return -1;
}

inline Bytes ActionBytes(const DoActionTag& tag)
{
    SwfOutStream s(5);
    tag.WriteEmbedded(s);
    return s.Bytes();
}

// A 24-bit BMP of one colour, for the media layer to read.
void WriteBmp(const std::filesystem::path& path, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // BMP rows are padded to a multiple of four bytes: a width of 1 needs 3 bytes and takes 4, a
    // width of 3 needs 9 and takes 12.
    const int stride = (w * 3 + 3) & ~3;
    // The pixels start after a 14-byte file header and a 40-byte info header, 54 bytes together.
    const std::uint32_t size = 54 + stride * h;
    Bytes out(size, 0);
    // BMP numbers are little endian, so the lowest byte goes first whatever the machine's own
    // order.
    auto put32 = [&out](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    out[26] = 1;
    out[28] = 24;
    put32(34, stride * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixels are stored as blue, green, red. Rows run bottom up in this format, which does
            // not matter with a single colour.
            out[54 + y * stride + x * 3] = b;
            out[54 + y * stride + x * 3 + 1] = g;
            out[54 + y * stride + x * 3 + 2] = r;
        }
    qltest::WriteAll(path, std::string(out.begin(), out.end()));
}

} // namespace
