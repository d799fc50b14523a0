#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/path.h"
#include "swf/swf_header.h"

// A compressed movie ("CWS") is the plain movie ("FWS") with everything after
// its first 8 bytes deflated as one zlib stream. Every conversion writes its
// destination beside it and renames it into place only when it succeeded.

// A movie's length field is 32 bits: no limit beyond what it can say.
constexpr std::uint64_t kSwfLengthUnlimited = 0xFFFFFFFFu;

bool IsSwfFile(const Path& path);
bool IsCompressedSwfFile(const Path& path);
bool CompressSwf(const Path& source, const Path& destination, bool replace);
// The length a movie's header announces (the whole movie, header included)
// bounds what is written: data that inflates to more is refused, and so is a
// movie that announces more than maxLength. A refused or broken movie leaves
// the destination as it was and no partial file.
bool DecompressSwf(
    const Path& source, const Path& destination, bool replace, std::uint64_t maxLength = kSwfLengthUnlimited);
// Replaces a compressed movie by its plain form. A movie that is not
// compressed is left alone and counts as success; a compressed one that
// cannot be inflated gives false and the file stays as it was.
bool DecompressSwfInPlace(const Path& path, bool viaBackup);

// The header of a movie held in memory, plain or compressed; of a compressed
// movie only the start is inflated. compressed (when given) says which it
// was. False, header untouched, when the bytes do not hold a whole header.
// The first `limit` bytes of a compressed movie in memory, as the plain
// movie holds them: its 8-byte header as it stands, the rest inflated as far
// as the stream and `limit` go. Empty when the stream cannot be started.
std::vector<std::uint8_t> InflateSwfPrefix(const std::uint8_t* bytes, std::size_t size, std::size_t limit);
bool ReadSwfHeaderFromMemory(const std::uint8_t* bytes, std::size_t size, SwfHeader& header, bool* compressed);
