/*
 * Walks a payload archive from its last bytes towards its first and turns the records it meets
 * into ArchiveRecord objects. Walk takes a record's type and size off the end, makes the record
 * and hands it this reader; the record then calls back into ReadWord, ReadByte, ReadBlock and
 * ReadName, which share position_ and move it down towards floor_, the body's first byte. A failed
 * read leaves its cause in status_, which Walk checks after each record it reads. Open has to
 * succeed first, and each read starts again at the trailer with the earlier results dropped.
 */
#include "publish/archive_reader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "publish/archive_writer.h"

ArchiveReader::~ArchiveReader() { Close(); }

bool ArchiveReader::Open(const Path& archive)
{
    // Opening again gives up the earlier descriptor, which would otherwise leak. Entries already
    // read stay until the next read calls Forget.
    Close();
    std::string native;
    if (!archive.GetNativePath(native))
        return false;
    fd_ = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        Close();
        return false;
    }
    size_ = std::uint64_t(info.st_size);
    return true;
}

void ArchiveReader::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Back to -1, so that a second Close, such as the destructor's, cannot close a descriptor
    // number that has since been reused.
    fd_ = -1;
    size_ = 0;
}

void ArchiveReader::Forget()
{
    files_.clear();
    description_ = {0, nullptr};
    read_me_ = {0, nullptr};
    license_ = {0, nullptr};
    image_ = {0, nullptr};
    status_ = kStatusOk;
}

// pread may return fewer bytes than asked for, so it is repeated until the length is met. Reaching
// the end of the file early counts as a failure.
bool ArchiveReader::ReadAt(std::uint64_t at, void* bytes, std::size_t length)
{
    auto* p = static_cast<std::uint8_t*>(bytes);
    while (length > 0) {
        const ssize_t n = ::pread(fd_, p, length, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        at += std::uint64_t(n);
        length -= std::size_t(n);
    }
    return true;
}

// The first failure stands: a record that failed for another reason is not relabelled as damaged.
void ArchiveReader::SetDamaged()
{
    if (status_ == kStatusOk)
        status_ = kStatusDamaged;
}

bool ArchiveReader::EndOfBody()
{
    if (position_ != floor_)
        SetDamaged();
    return position_ == floor_;
}

bool ArchiveReader::ReadWord(std::uint32_t& value)
{
    std::uint8_t b[4];
    // The 4 is added to the floor, not taken from the position, because an unsigned position below
    // 4 would wrap. With a floor of 100, a position of 103 is refused and 104 is read.
    if (position_ < floor_ + 4 || !ReadAt(position_ - 4, b, 4)) {
        SetDamaged();
        return false;
    }
    position_ -= 4;
    value
        = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
    return true;
}

bool ArchiveReader::ReadByte(std::uint8_t& value)
{
    if (position_ < floor_ + 1 || !ReadAt(position_ - 1, &value, 1)) {
        SetDamaged();
        return false;
    }
    position_ -= 1;
    return true;
}

bool ArchiveReader::ReadBlock(std::vector<std::uint8_t>& data)
{
    // The length follows its data, so walking backwards meets it first. With the floor at 30 and
    // the position at 50, the word takes 46 to 49 and a length of up to 16 is accepted.
    std::uint32_t length = 0;
    if (!ReadWord(length))
        return false;
    // The data lies inside the record: no length can make us read, or
    // allocate, more than the record holds.
    if (length > position_ - floor_) {
        SetDamaged();
        return false;
    }
    data.resize(length);
    if (length > 0 && !ReadAt(position_ - length, data.data(), length)) {
        SetDamaged();
        return false;
    }
    position_ -= length;
    return true;
}

bool ArchiveReader::ReadName(std::wstring& name)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadBlock(bytes))
        return false;
    name.assign(bytes.begin(), bytes.end());
    return true;
}

bool ArchiveReader::Extract(const std::wstring& name, const std::uint8_t* data, std::size_t length, Path& out)
{
    if (!IsArchiveName(name)) {
        SetDamaged();
        return false;
    }
    Path file;
    std::string native;
    if (!file.MakeTempPath(name, true) || !file.GetNativePath(native)) {
        status_ = kStatusCannotExtract;
        return false;
    }
    // A file of that name from an earlier read is replaced; whatever else
    // stands there (a link, say) is never followed.
    if (::unlink(native.c_str()) != 0 && errno != ENOENT) {
        status_ = kStatusCannotExtract;
        return false;
    }
    // O_EXCL makes this fail if something took the name since the unlink, and 0600 keeps the file
    // to its owner.
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        status_ = kStatusCannotExtract;
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < length;) {
        const ssize_t n = ::write(fd, data + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure, or the loop could spin for ever.
        ok = n > 0;
        if (ok)
            done += std::size_t(n);
    }
    // close can be the call that reports a write error, so its result decides too.
    if (::close(fd) != 0)
        ok = false;
    if (!ok) {
        ::unlink(native.c_str());
        status_ = kStatusCannotExtract;
        return false;
    }
    out = file;
    return true;
}

bool ArchiveReader::ReadAll() { return Walk(Mode::kAll); }

bool ArchiveReader::ReadTexts() { return Walk(Mode::kTexts); }

bool ArchiveReader::ReadDescription() { return Walk(Mode::kDescription); }

bool ArchiveReader::Walk(Mode mode)
{
    Forget();
    std::uint8_t trailer[4];
    if (fd_ < 0 || size_ < 4 || !ReadAt(size_ - 4, trailer, 4) || !std::equal(trailer, trailer + 4, kArchiveTrailer)) {
        status_ = kStatusNoTrailer;
        return false;
    }
    position_ = size_ - 4;
    for (;;) {
        // The type and size words lie outside any body. The floor left by the record just read
        // equals the position, and ReadWord would refuse to go below it.
        floor_ = 0;
        // Whatever lies before the records (or a file of no records) ends
        // the walk as a word that is no record type does.
        if (position_ < 8)
            return true;
        std::uint32_t type = 0, size = 0;
        ReadWord(type);
        ReadWord(size);
        if (!IsArchiveRecordType(type))
            return true;
        if (size > position_) {
            SetDamaged();
            return false;
        }
        // With the position at 100 after the two words, a size of 40 puts the body at 60 to 99.
        const std::uint64_t start = position_ - size;
        const bool wanted = mode == Mode::kAll
            || (mode == Mode::kTexts
                && (type == kArchiveReadMeRecord || type == kArchiveLicenseRecord || type == kArchiveConfigRecord))
            || (mode == Mode::kDescription && type != kArchiveFileRecord);
        if (!wanted) {
            // Texts are looked for only at the archive's end, so the first record of another type
            // stops the walk. A description read instead jumps over a file's body without reading
            // it.
            if (mode == Mode::kTexts)
                return true;
            position_ = start;
            continue;
        }
        const std::uint64_t at = position_;
        // Make knows the same six types as IsArchiveRecordType, so the record is not null here.
        std::unique_ptr<ArchiveRecord> record = ArchiveRecord::Make(type);
        record->size = size;
        floor_ = start;
        record->Read(*this);
        // A body must be read to its first byte exactly, or the records
        // before it would be read from the wrong place.
        if (status_ == kStatusOk && position_ != start)
            SetDamaged();
        if (status_ != kStatusOk)
            return false;
        Entry entry{at, std::move(record)};
        // Files are collected in the reverse of the order they were written. A configuration
        // record gets no entry: its Read has already extracted the file.
        switch (type) {
        case kArchiveFileRecord: files_.push_back(std::move(entry)); break;
        case kArchiveDataRecord:
            if (mode == Mode::kAll)
                description_ = std::move(entry);
            break;
        case kArchiveReadMeRecord:
            if (mode != Mode::kDescription)
                read_me_ = std::move(entry);
            break;
        case kArchiveLicenseRecord:
            if (mode != Mode::kDescription)
                license_ = std::move(entry);
            break;
        case kArchiveImageRecord:
            if (mode != Mode::kTexts)
                image_ = std::move(entry);
            break;
        default: break;
        }
    }
}
