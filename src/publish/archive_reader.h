#pragma once
// Reads a payload archive backwards from its end. Nothing the archive says
// is trusted: every step back stays inside the record being read and after
// the archive's start, names are checked before any file is made, extracted
// files are created afresh in the private temporary folder, and inflating
// is capped.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/path.h"
#include "publish/archive_records.h"

class ArchiveReader {
public:
    enum : int {
        kStatusOk = 0,
        kStatusNoTrailer = 102, // the file does not end with the trailer
        kStatusDamaged = 103, // a record is not what its size and type say
        kStatusCannotExtract = 104, // a file could not be made
    };

    struct Entry {
        std::uint64_t position; // where the record's size word ends
        std::unique_ptr<ArchiveRecord> record;
    };

    ArchiveReader() = default;
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    bool Open(const Path& archive);
    void Close();

    // Every record. False with the status when the archive is not one or a
    // record is damaged.
    bool ReadAll();
    // The read-me, licence and configuration records at the end.
    bool ReadTexts();
    // Every record but the files to install.
    bool ReadDescription();

    int Status() const { return status_; }
    const std::vector<Entry>& Files() const { return files_; }
    const Entry& Description() const { return description_; }
    const Entry& ReadMe() const { return read_me_; }
    const Entry& License() const { return license_; }
    const Entry& Picture() const { return image_; }

    // What the records read with: each leaves the position at the start of
    // what it read, and fails (the status set) rather than step outside the
    // record.
    bool ReadWord(std::uint32_t& value);
    bool ReadByte(std::uint8_t& value);
    bool ReadBlock(std::vector<std::uint8_t>& data);
    bool ReadName(std::wstring& name);
    // Creates the file of that name in the private temporary folder with
    // the data; out receives its path.
    bool Extract(const std::wstring& name, const std::uint8_t* data, std::size_t length, Path& out);
    void SetDamaged();
    // True when the record's body has been read to its first byte; a record
    // checks it before it makes any file, and fails (damaged) otherwise.
    bool EndOfBody();

private:
    enum class Mode { kAll, kTexts, kDescription };
    bool Walk(Mode mode);
    void Forget();
    bool ReadAt(std::uint64_t at, void* bytes, std::size_t length);

    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
    std::uint64_t floor_ = 0; // where the record being read starts
    int status_ = kStatusOk;
    std::vector<Entry> files_;
    Entry description_{0, nullptr};
    Entry read_me_{0, nullptr};
    Entry license_{0, nullptr};
    Entry image_{0, nullptr};
};
