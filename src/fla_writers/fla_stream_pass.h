// The pass both generations make over a document: one stream per page,
// symbol and medium, and "Contents" describing them all. Every stream is
// rendered in memory first, so a document that cannot be represented
// leaves no stream behind.
#pragma once

#include "fla/compound_file.h"
#include "fla/fla_archive.h"
#include "fla/fla_document.h"

#include <cstdint>
#include <functional>

struct FlaGeneration {
    // The tag that opens every page and symbol stream.
    std::function<void(FlaArchive&)> write_page_tag;
    // The whole "Contents" stream; runs after every other stream, so the
    // media entries see the data lengths their streams recorded.
    std::function<void(FlaDocument&, FlaArchive&)> write_contents;
};

// Adds "Contents", "Page %d", "Symbol %d" and "Media %d" (bitmaps first,
// then sounds) in that order. False, with the file discarded (nothing left
// at or beside the path, an old file unchanged), when a record cannot be
// represented (FlaWriterError says why) or a stream refused its bytes.
bool WriteFlaStreams(CompoundFile& file, FlaDocument& document, const FlaGeneration& generation);
