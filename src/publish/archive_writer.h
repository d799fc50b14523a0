#pragma once
// Writes a payload archive: records one after another, then the trailer.
// The archive is written beside its target and takes the target's place at
// Finish, only when every record was written whole.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/file_ops.h"
#include "core/path.h"

class ArchiveRecord;

// The four bytes that end every archive.
inline constexpr std::uint8_t kArchiveTrailer[4] = {0xFF, 0xEE, 'Q', 'L'};

class ArchiveWriter {
public:
    ArchiveWriter() = default;
    // An archive that was not finished is given up.
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // False when the target is a folder, or exists and replace is off.
    bool Open(const Path& target, bool replace);
    // Appends the trailer and puts the archive in the target's place; false
    // (the target as it was) when any write failed.
    bool Finish();

    bool WriteBytes(const void* bytes, std::size_t length);
    bool WriteU32(std::uint32_t value);
    bool WriteByte(std::uint8_t value);
    // The data, then its length; false for data of 4 GiB or more.
    bool WriteBlock(const std::uint8_t* bytes, std::size_t length);
    // A name as a block of one byte a character; names IsArchiveName
    // refuses are not written.
    bool WriteName(const std::wstring& name);

    void SetFailed() { failed_ = true; }
    bool Failed() const { return failed_; }
    bool IsOpen() const { return file_.IsOpen(); }

private:
    AtomicFile file_;
    bool failed_ = false;
};

// Writes the record (deleting it afterwards when asked); the bytes written,
// 0 for no record or a record that could not be written.
std::uint32_t WriteArchiveRecord(ArchiveWriter& writer, ArchiveRecord* record, bool deleteRecord);
