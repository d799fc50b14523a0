/*
 * Appends an archive's bytes to an AtomicFile and decides at the end whether they replace the
 * target. The writes all pass through WriteBytes; a failure sets failed_, which turns later writes
 * away and makes Finish abort, so a lost result still counts. Open comes first and Finish last.
 */
#include "publish/archive_writer.h"

#include <cerrno>
#include <unistd.h>

#include "publish/archive_records.h"

ArchiveWriter::~ArchiveWriter()
{
    if (file_.IsOpen())
        file_.Abort();
}

bool ArchiveWriter::Open(const Path& target, bool replace)
{
    // A failure from an earlier archive must not spoil this one.
    failed_ = false;
    return file_.Open(target, nullptr, replace);
}

bool ArchiveWriter::Finish()
{
    if (!file_.IsOpen())
        return false;
    // The result can be ignored, because a failure sets failed_, tested next.
    WriteBytes(kArchiveTrailer, sizeof kArchiveTrailer);
    if (failed_) {
        file_.Abort();
        return false;
    }
    return file_.Commit();
}

bool ArchiveWriter::WriteBytes(const void* bytes, std::size_t length)
{
    if (failed_ || !file_.IsOpen()) {
        failed_ = true;
        return false;
    }
    if (!file_.Write(bytes, length)) {
        failed_ = true;
        return false;
    }
    return true;
}

bool ArchiveWriter::WriteU32(std::uint32_t value)
{
    // Little-endian, whatever machine writes it.
    const std::uint8_t bytes[4]
        = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16), std::uint8_t(value >> 24)};
    return WriteBytes(bytes, sizeof bytes);
}

bool ArchiveWriter::WriteByte(std::uint8_t value) { return WriteBytes(&value, 1); }

bool ArchiveWriter::WriteBlock(const std::uint8_t* bytes, std::size_t length)
{
    // The margin of 8 lets a record add its length, size or type words without overflowing 32
    // bits.
    if (length > 0xFFFFFFFFu - 8) {
        failed_ = true;
        return false;
    }
    // Empty data may come with a null pointer, so only its length word, 0, is written.
    return (length == 0 || WriteBytes(bytes, length)) && WriteU32(static_cast<std::uint32_t>(length));
}

bool ArchiveWriter::WriteName(const std::wstring& name)
{
    // A longer name would be stored with its length cut to 8 bits.
    if (!IsArchiveName(name)) {
        failed_ = true;
        return false;
    }
    std::string bytes;
    for (wchar_t c : name)
        bytes.push_back(static_cast<char>(static_cast<std::uint8_t>(c)));
    return WriteBlock(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::uint32_t WriteArchiveRecord(ArchiveWriter& writer, ArchiveRecord* record, bool deleteRecord)
{
    if (!record)
        return 0;
    const std::uint32_t written = record->Write(writer);
    if (deleteRecord)
        delete record;
    return written;
}
