/*
 * Supplies what the rest of the writer stands on: the pool that deletes registered objects, byte
 * outputs to a stream, a descriptor or memory, a memory input, array helpers and the class id. The
 * block forms of Write clip a range to the vector they are given, while the copy helpers leave
 * range checks to the caller. File output is buffered, so errors surface when the buffer is
 * flushed, and Good() is conclusive only after Close.
 */
#include "fla/cf_object.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

#include "core/file_ops.h"

namespace {
// A threshold, not a cap: a large block is appended whole and the buffer is flushed afterwards.
constexpr std::size_t kBufferSize = 64 * 1024;
} // namespace

CfObject* CfObject::NewObject() const { return new CfObject(); }

CfObjectPool::~CfObjectPool() { DeleteAll(); }

CfObjectPool& CfObjectPool::Instance()
{
    static CfObjectPool pool;
    return pool;
}

// There is no check for duplicates, so an object must be registered once only, or DeleteAll would
// delete it twice.
bool CfObjectPool::Register(CfObject* object)
{
    if (!object)
        return false;
    objects_.push_back(object);
    return true;
}

void CfObjectPool::DeleteAll()
{
    // First registered, first deleted; no pooled destructor touches another
    // pooled object, so the order only matters for readability.
    std::vector<CfObject*> objects;
    // Emptying the member first means a repeated call, such as the one from the destructor, finds
    // nothing left to delete.
    objects.swap(objects_);
    for (CfObject* object : objects)
        delete object;
}

void CfOutput::Flush()
{
    if (target_)
        target_->flush();
}

void CfOutput::Write(const CfBytes& bytes) { Write(bytes, 0, bytes.size()); }

// Each byte goes through the virtual single-byte Write, so a subclass that overrides just that one
// still receives whole blocks.
void CfOutput::Write(const CfBytes& bytes, std::size_t offset, std::size_t count)
{
    for (std::size_t i = 0; i < count && offset + i < bytes.size(); ++i)
        Write(bytes[offset + i]);
}

void CfOutput::Write(std::uint8_t byte)
{
    if (target_)
        target_->put(static_cast<char>(byte));
}

// Nothing is flushed here; bytes still in the buffer are lost unless Close or Flush ran before.
CfFileOutput::~CfFileOutput() = default;

void CfFileOutput::Close() { Flush(); }

// One write may take part of the buffer: if 40000 of 65536 bytes go out, the next call starts at
// 40000 with 25536 left. An interrupted call is repeated. After another failure failed_ stays set,
// so later flushes write nothing and drop their bytes until SetTarget resets it.
void CfFileOutput::Flush()
{
    std::size_t done = 0;
    while (fd_ >= 0 && !failed_ && done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A return of 0 does not set errno, so ENOSPC stands in for it.
            NoteWriteError(n == 0 ? ENOSPC : errno);
            failed_ = true;
        } else
            done += static_cast<std::size_t>(n);
    }
    if (fd_ < 0)
        failed_ = true;
    buffer_.clear();
}

void CfFileOutput::Write(const CfBytes& bytes) { Write(bytes, 0, bytes.size()); }

void CfFileOutput::Write(const CfBytes& bytes, std::size_t offset, std::size_t count)
{
    // Without this test the unsigned subtraction below would wrap round. With 10 bytes, offset 8
    // and count 5, the count becomes 2.
    if (offset > bytes.size())
        return;
    count = std::min(count, bytes.size() - offset);
    buffer_.insert(buffer_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
        bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
    if (buffer_.size() >= kBufferSize)
        Flush();
}

void CfFileOutput::Write(std::uint8_t byte)
{
    buffer_.push_back(byte);
    if (buffer_.size() >= kBufferSize)
        Flush();
}

void CfFileOutput::SetTarget(int fd)
{
    fd_ = fd;
    failed_ = false;
    // Bytes buffered for the previous descriptor are discarded, so flush before switching.
    buffer_.clear();
}

void CfMemoryOutput::Write(const CfBytes& bytes) { Write(bytes, 0, bytes.size()); }

void CfMemoryOutput::Write(const CfBytes& bytes, std::size_t offset, std::size_t count)
{
    if (offset > bytes.size())
        return;
    count = std::min(count, bytes.size() - offset);
    bytes_.insert(bytes_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
        bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
    count_written_ += static_cast<std::uint32_t>(count);
}

void CfMemoryOutput::Write(std::uint8_t byte)
{
    bytes_.push_back(byte);
    ++count_written_;
}

std::wstring CfMemoryOutput::ToText() const
{
    std::wstring text;
    text.reserve(bytes_.size());
    for (std::uint8_t b : bytes_)
        text.push_back(static_cast<wchar_t>(b));
    return text;
}

CfMemoryInput::CfMemoryInput(const CfBytes& source)
    : data_(source)
    , size_(static_cast<std::int32_t>(source.size()))
{
}

// The end of input reads as 0, just like a real zero byte; use Available() to tell them apart.
// Integer fields rely on this for missing bytes.
std::int32_t CfMemoryInput::ReadByte()
{
    if (position_ >= size_)
        return 0;
    return data_[static_cast<std::size_t>(position_++)];
}

// Returns -1 at the end of input, 0 for an unusable range, and otherwise the count copied, limited
// by both the remaining input and the room in the buffer. The buffer is never enlarged.
std::int32_t CfMemoryInput::Read(CfBytes& buffer, std::int32_t offset, std::int32_t count)
{
    if (position_ >= size_)
        return -1;
    if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) > buffer.size())
        return 0;
    std::int32_t n = std::min(size_ - position_, count);
    n = std::min<std::int32_t>(n, static_cast<std::int32_t>(buffer.size()) - offset);
    std::copy_n(data_.begin() + position_, n, buffer.begin() + offset);
    position_ += n;
    return n;
}

std::int32_t CfMemoryInput::Skip(std::int32_t n)
{
    position_ += n;
    return position_;
}

// No bounds are checked: both vectors must already hold count elements from their offsets.
void CfCopyBytes(const CfBytes& source, std::size_t source_offset, CfBytes& destination, std::size_t destination_offset,
    std::size_t count)
{
    std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(source_offset), count,
        destination.begin() + static_cast<std::ptrdiff_t>(destination_offset));
}

void CfCopyWords(const std::vector<std::int32_t>& source, std::size_t source_offset,
    std::vector<std::int32_t>& destination, std::size_t destination_offset, std::size_t count)
{
    std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(source_offset), count,
        destination.begin() + static_cast<std::ptrdiff_t>(destination_offset));
}

// The range excludes to, and nothing happens when from is not below it.
void CfFillRange(CfBytes& bytes, std::size_t from, std::size_t to, std::uint8_t value)
{
    to = std::min(to, bytes.size());
    for (std::size_t i = from; i < to; ++i)
        bytes[i] = value;
}

void CfFill(CfBytes& bytes, std::uint8_t value) { std::fill(bytes.begin(), bytes.end(), value); }

namespace {
// File position of each held byte: the first three groups are little-endian.
constexpr int kFileOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
} // namespace

void Clsid::Read(const CfBytes& buffer, std::size_t offset)
{
    for (int i = 0; i < 16; ++i)
        bytes_[i] = buffer[offset + static_cast<std::size_t>(kFileOrder[i])];
}

// The table is its own inverse, so Read and Write share it. A text form starting 01020304 is
// stored as 04 03 02 01. The buffer must have 16 bytes from offset on.
void Clsid::Write(CfBytes& buffer, std::size_t offset) const
{
    for (int i = 0; i < 16; ++i)
        buffer[offset + static_cast<std::size_t>(i)] = bytes_[kFileOrder[i]];
}

std::wstring Clsid::ToText() const
{
    static const wchar_t kHex[] = L"0123456789abcdef";
    std::wstring text = L"{";
    for (int i = 0; i < 16; ++i) {
        text.push_back(kHex[bytes_[i] >> 4]);
        text.push_back(kHex[bytes_[i] & 0x0F]);
        // Dashes after these bytes give the usual 8-4-4-4-12 digit groups.
        if (i == 3 || i == 5 || i == 7 || i == 9)
            text.push_back(L'-');
    }
    text.push_back(L'}');
    return text;
}
