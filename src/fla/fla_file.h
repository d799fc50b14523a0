// FlaFile: the output file of an FLA export, a thin owner of one compound
// file. The writer generations derive from it and add the streams; the
// file is laid out and put in place when it is closed.
#pragma once

#include "core/path.h"
#include "fla/compound_file.h"

class FlaFile {
public:
    FlaFile() = default;
    FlaFile(const FlaFile&) = delete;
    FlaFile& operator=(const FlaFile&) = delete;
    // Closes the file when Close was not called.
    virtual ~FlaFile();

    bool Open(const Path& path, bool replace) { return compound_file.Create(path, replace); }
    // Writes the whole file; false when it could not be written, and the
    // old file at the path is then unchanged.
    bool Close() { return compound_file.Close(); }
    // Drops the export: no file and no partial file is left, and any old
    // file at the path is unchanged.
    void Discard() { compound_file.Discard(); }

    CompoundFile compound_file;
};
