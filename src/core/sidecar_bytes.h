#pragma once
// The bytes of an item's AppleDouble sidecar, for a caller that writes the
// sidecar itself (through a folder's descriptor, under a name of its own)
// rather than through the file layer's path operations.
#include <string>

#include "core/file_ops.h"

// A sidecar holding the whole Finder information given (the mask is not
// consulted) and the resource fork; empty when both say nothing, as an item
// that needs no sidecar has none.
std::string FileSidecarBytes(const FileFinderInfo& info, const std::string& resourceFork);
std::string FolderSidecarBytes(const FolderFinderInfo& info);
