// Shared by the writer tests: a fixture that starts every test as a fresh
// export, and small byte helpers.
#pragma once

#include "fla/fla_archive.h"
#include "fla/fla_class_tags.h"
#include "fla_writers/fla_writer_status.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace wtest {

using test::Bytes;
using test::Cat;
using test::Hex;

// A derived fixture with a SetUp of its own must call this one, or counters and writer status
// carry over from the test before.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFlaCounters();
        ResetFlaWriterStatus();
    }
};

// Runs the given write on a fresh archive and checks that the count it returns matches the bytes
// that came out.
template <class F> Bytes Written(F&& write)
{
    FlaArchive archive;
    const std::uint32_t n = write(archive);
    Bytes bytes = archive.TakeBuffer(true);
    EXPECT_EQ(n, bytes.size());
    return bytes;
}

// Low byte first with a zero high byte, so right for ASCII only: "Hi" gives 48 00 69 00.
inline Bytes Utf16(const std::string& ascii)
{
    Bytes out;
    for (char c : ascii) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(0);
    }
    return out;
}

inline Bytes Slice(const Bytes& bytes, std::size_t at, std::size_t n)
{
    // Checked before the subtraction below, which would wrap round for an offset past the end.
    if (at > bytes.size())
        return {};
    n = std::min(n, bytes.size() - at);
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// Bytes shorter than the head give a shorter slice, hence false.
inline bool StartsWith(const Bytes& bytes, const Bytes& head) { return Slice(bytes, 0, head.size()) == head; }

// Where needle first occurs at or after from; npos when it does not.
inline std::size_t Find(const Bytes& bytes, const Bytes& needle, std::size_t from = 0)
{
    auto it = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(from, bytes.size())), bytes.end(),
        needle.begin(), needle.end());
    return it == bytes.end() ? std::string::npos : static_cast<std::size_t>(it - bytes.begin());
}

// The length is two bytes with the high one fixed at 0, so a name may have at most 255 characters.
// "CPicPage" starts with 08 00.
inline Bytes ClassName(const std::string& name)
{
    return Cat({Bytes{static_cast<std::uint8_t>(name.size()), 0}, test::Ascii(name)});
}

inline Bytes NewClass(const std::string& name) { return Cat({Hex("FF FF 01 00"), ClassName(name)}); }

} // namespace wtest
