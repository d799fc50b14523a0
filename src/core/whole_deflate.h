#pragma once
// The one compressor of buffers we built whole: lossless bitmaps, QuickTime
// movie atoms, installer payloads and each piece of a compressed movie
// (core/piece_deflate.h). Every stream it makes is an ordinary zlib stream
// that any zlib inflates.
#include <cstddef>
#include <cstdint>
#include <vector>

// The level every whole buffer is deflated at. Measured on the gallery
// project at one, ten and a hundred times its size (quillet-bench --levels):
// level 5 is the fastest whose stream stays smaller than zlib level 9's
// (by about 1 %, in about a tenth of its time). Level 6 is 2 % smaller for a
// quarter more time, 10 to 12 are 7 % smaller for more than zlib 9's time,
// and the levels below 5 give larger streams than zlib 9.
constexpr int kWholeDeflateLevel = 5;

// Appends the zlib stream of the size bytes at data to out. False, with out
// as it was, when memory is refused or the input is too large for the
// compressor.
bool DeflateWhole(
    const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out, int level = kWholeDeflateLevel);
// The most bytes the zlib stream of size bytes can take (0 when the
// compressor cannot be made), and the stream written into memory of that
// capacity: its length, 0 when it does not fit or the compressor refused.
std::size_t DeflateWholeBound(std::size_t size, int level = kWholeDeflateLevel);
std::size_t DeflateWholeInto(const std::uint8_t* data, std::size_t size, std::uint8_t* out, std::size_t capacity,
    int level = kWholeDeflateLevel);
