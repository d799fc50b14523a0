#pragma once

#include "core/path.h"

// A compressed movie ("CWS") is the plain movie ("FWS") with everything after
// its first 8 bytes deflated as one zlib stream. Every conversion writes its
// destination beside it and renames it into place only when it succeeded.

bool IsSwfFile(const Path& path);
bool IsCompressedSwfFile(const Path& path);
bool CompressSwf(const Path& source, const Path& destination, bool replace);
bool DecompressSwf(const Path& source, const Path& destination, bool replace);
// Replaces a compressed movie by its plain form. A movie that is not
// compressed is left alone and counts as success; a compressed one that
// cannot be inflated gives false and the file stays as it was.
bool DecompressSwfInPlace(const Path& path, bool viaBackup);
