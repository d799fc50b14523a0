// CompoundFile: the object through which an FLA file is written. Streams
// are collected in memory while the writers fill them in any order; Close
// lays out the whole compound file at once and puts it in place of the
// target in one step, so a failed save leaves any old file untouched.
#pragma once

#include "core/file_ops.h"
#include "core/path.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CfCore;
class CfFileOutput;

class CfStream {
public:
    // Appends count bytes; stores count through written when given. Returns
    // 0, or -1 when the stream would outgrow what the format can hold (the
    // compound file then fails to close).
    int Write(const void* bytes, std::uint32_t count, std::uint32_t* written);
    int Commit() { return 0; }

    const std::wstring& Name() const { return name_; }
    const std::vector<std::uint8_t>& Data() const { return data_; }

private:
    friend class CompoundFile;
    explicit CfStream(bool* failed)
        : failed_(failed)
    {
    }

    std::wstring name_;
    std::vector<std::uint8_t> data_;
    bool* failed_;
};

class CompoundFile {
public:
    // The largest stream we write; stream sizes are stored in 32 bits.
    static constexpr std::uint64_t kMaxStreamBytes = 0x7FFFFFFF;
    // Streams of one file together stay below this, so every sector id fits.
    static constexpr std::uint64_t kMaxTotalBytes = 0x7FFFFFFF;

    CompoundFile();
    ~CompoundFile();
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;

    // Prepares to write path as an FLA file (type 'SPA ', creator 'MFL2').
    // An existing item there makes this fail unless replace is set; the old
    // file stays in place until Close succeeds.
    bool Create(const Path& path, bool replace);

    // Adds an empty stream to the root storage. A name the format cannot
    // hold (empty, longer than 31 characters, or already used) is accepted
    // as a handle but makes Close fail without touching the target.
    CfStream* AddStream(const std::wstring& name);

    // Writes the file and releases every object of it. True when nothing
    // was open; false when any write failed or the document cannot be
    // represented, and the old file then survives.
    bool Close();

    // Abandons the file being made: its streams are dropped, the partly
    // written temporary file is removed at once and whatever stood at the
    // path stays as it was. A Close that follows reports false, as nothing
    // was written.
    void Discard();

    bool IsOpen() const { return streams_ != nullptr; }

private:
    bool WriteDocument();
    void Release();

    std::unique_ptr<CfCore> core_;
    std::unique_ptr<CfFileOutput> output_;
    AtomicFile file_;
    std::unique_ptr<std::vector<std::unique_ptr<CfStream>>> streams_;
    bool failed_ = false;
    bool discarded_ = false;
};
