#pragma once
// Whole-buffer checksums and zlib compression.
#include <cstdint>

// The CRC-32 of zlib and PNG. False (out untouched) for null input; a
// length of 0 or less gives 0.
bool Crc32(const void* bytes, std::int32_t length, std::uint32_t* crc);
// The CRC-32 of the low byte of each character, up to the terminator.
bool Crc32(const wchar_t* text, std::uint32_t* crc);

// A new[] buffer holding the zlib stream of the input (caller delete[]s),
// deflated as every whole buffer is (core/whole_deflate.h), or null when
// memory is refused.
std::uint8_t* ZCompressBuffer(const void* bytes, std::uint32_t length, std::uint32_t* compressedLength);
// A new[] buffer holding the expanded data, or null for bad data or data
// expanding to more than 64 times its compressed length.
std::uint8_t* ZUncompressBuffer(const void* bytes, std::uint32_t length, std::uint32_t* expandedLength);
