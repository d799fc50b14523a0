#pragma once
// The records of the installer's payload archive. An archive is records one
// after another and a four-byte trailer; each record is its body, then the
// body's size and the record's type as 32-bit little-endian words, so that
// a reader walks it backwards from the end. Inside a body a block is its
// data followed by its length; a name is a block of one byte a character.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/image.h"
#include "core/path.h"

class ArchiveWriter;
class ArchiveReader;

enum ArchiveRecordType : std::uint32_t {
    kArchiveDataRecord = 1, // the description, "installer.dat"
    kArchiveFileRecord = 2, // a file to install, under its own name
    kArchiveReadMeRecord = 4, // "ReadMe.txt"
    kArchiveLicenseRecord = 5, // "License.txt"
    kArchiveConfigRecord = 6, // "icd0.dat"
    kArchiveImageRecord = 7, // the splash picture, in memory
};

// Every other word (0, 3, above 7) ends the records.
bool IsArchiveRecordType(std::uint32_t type);

// A name a record may carry and a reader may create: one path component of
// 1 to 255 characters, none above 255, neither "." nor "..", no "/" and no
// NUL.
bool IsArchiveName(const std::wstring& name);

// The text with every line end (CR LF, a lone CR, a lone LF) as CR LF.
std::vector<std::uint8_t> ToCrLf(std::vector<std::uint8_t> bytes);

class ArchiveRecord {
public:
    explicit ArchiveRecord(std::uint32_t type)
        : type(type)
    {
    }
    virtual ~ArchiveRecord() = default;
    ArchiveRecord(const ArchiveRecord&) = delete;
    ArchiveRecord& operator=(const ArchiveRecord&) = delete;

    // Appends the record; the bytes written, 0 (and the writer failed) when
    // the record cannot be written whole.
    virtual std::uint32_t Write(ArchiveWriter& writer) = 0;
    // Reads the record's body, which ends where the reader stands; the data
    // bytes it read, or 0 with the reader's status set when the body is not
    // what its record says.
    virtual std::uint32_t Read(ArchiveReader& reader) = 0;

    // Makes an empty record of a record type; null for any other word.
    static std::unique_ptr<ArchiveRecord> Make(std::uint32_t type);

    std::uint32_t type;
    std::uint32_t size = 0; // the body's size at the last write or read
};

// Types 1 and 6: the whole file as one block, extracted under a fixed name.
class ArchiveDataRecord : public ArchiveRecord {
public:
    ArchiveDataRecord()
        : ArchiveDataRecord(kArchiveDataRecord, L"installer.dat")
    {
    }
    void SetPath(const Path& p) { path = p; }
    std::uint32_t Write(ArchiveWriter& writer) override;
    std::uint32_t Read(ArchiveReader& reader) override;

    std::wstring name;
    Path path; // the file packed, or the file extracted

protected:
    ArchiveDataRecord(std::uint32_t t, const wchar_t* n)
        : ArchiveRecord(t)
        , name(n)
    {
    }
};

class ArchiveConfigRecord : public ArchiveDataRecord {
public:
    ArchiveConfigRecord()
        : ArchiveDataRecord(kArchiveConfigRecord, L"icd0.dat")
    {
    }
};

// Types 2, 4 and 5: the file's bytes, zlib-compressed when the flag is on,
// the flag byte and the name.
class ArchiveFileRecord : public ArchiveRecord {
public:
    ArchiveFileRecord()
        : ArchiveRecord(kArchiveFileRecord)
    {
    }
    void SetPath(const Path& p) { path = p; }
    std::uint32_t Write(ArchiveWriter& writer) override;
    std::uint32_t Read(ArchiveReader& reader) override;
    // The bytes that are compressed: the file's own for a file.
    virtual std::vector<std::uint8_t> Transform(std::vector<std::uint8_t> bytes) { return bytes; }
    // The name a reader extracts to, in place of the one stored.
    virtual void SetDefaultName() { }

    bool compress = true;
    Path path;
    std::wstring name;

protected:
    explicit ArchiveFileRecord(std::uint32_t t)
        : ArchiveRecord(t)
    {
    }
};

// Texts, stored with CR LF line ends.
class ArchiveReadMeRecord : public ArchiveFileRecord {
public:
    ArchiveReadMeRecord()
        : ArchiveFileRecord(kArchiveReadMeRecord)
    {
    }
    std::vector<std::uint8_t> Transform(std::vector<std::uint8_t> bytes) override { return ToCrLf(std::move(bytes)); }
    void SetDefaultName() override { name = L"ReadMe.txt"; }
};

class ArchiveLicenseRecord : public ArchiveFileRecord {
public:
    ArchiveLicenseRecord()
        : ArchiveFileRecord(kArchiveLicenseRecord)
    {
    }
    std::vector<std::uint8_t> Transform(std::vector<std::uint8_t> bytes) override { return ToCrLf(std::move(bytes)); }
    void SetDefaultName() override { name = L"License.txt"; }
};

// Type 7: a picture's pixels, bits per pixel, height and width.
class ArchiveImageRecord : public ArchiveRecord {
public:
    ArchiveImageRecord()
        : ArchiveRecord(kArchiveImageRecord)
    {
    }
    bool SetImage(const Image& picture) { return image.CopyFrom(picture); }
    std::uint32_t Write(ArchiveWriter& writer) override;
    std::uint32_t Read(ArchiveReader& reader) override;

    Image image;
};
