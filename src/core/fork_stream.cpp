/*
 * Writes encoded text to files through a stream buffer over a POSIX descriptor. Text passes from
 * TextFileStream to ForkStream::WriteText, is encoded by AppendEncoded, and collects in the put
 * area of ForkStreamBuf until FlushPut writes it out. The buffer owns its descriptor after Open
 * and borrows one from an AtomicFile after Attach. Errors gather in the stream state, and
 * ForkStream::Flush turns them into one result, closing the buffer before it commits the atomic
 * file. The destructors drop that result, so a caller that needs it must call Flush or Close
 * itself.
 */
#include "core/fork_stream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_ops.h"
#include "core/system_info.h"

ForkStreamBuf::ForkStreamBuf() { setp(nullptr, nullptr); }

ForkStreamBuf::~ForkStreamBuf()
{
    if (IsOpen())
        Close();
}

ForkStreamBuf* ForkStreamBuf::Open(const std::wstring& path, std::ios_base::openmode mode)
{
    if (IsOpen())
        return nullptr;
    std::string native;
    if (!Path(path).GetNativePath(native))
        return nullptr;
    const bool in = mode & std::ios_base::in;
    const bool out = mode & (std::ios_base::out | std::ios_base::app);
    const int flags = (in && out) ? O_RDWR : out ? O_WRONLY : O_RDONLY;
    // O_NOFOLLOW refuses a path whose last part is a symbolic link. Without O_TRUNC, old bytes
    // beyond the last one written stay in the file.
    const int fd = ::open(native.c_str(), flags | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    fd_ = fd;
    ownsFd_ = true;
    lastWasWrite_ = false;
    // With buffering off the put area is empty, which sends every character straight to overflow.
    setp(buffer_.get(), buffer_.get() + (buffered_ ? kBufferBytes : 0));
    setg(nullptr, nullptr, nullptr);
    return this;
}

ForkStreamBuf* ForkStreamBuf::Attach(int fd)
{
    if (IsOpen() || fd < 0)
        return nullptr;
    // The descriptor is not repositioned: writing starts wherever it stands now.
    fd_ = fd;
    ownsFd_ = false;
    lastWasWrite_ = false;
    setp(buffer_.get(), buffer_.get() + (buffered_ ? kBufferBytes : 0));
    setg(nullptr, nullptr, nullptr);
    return this;
}

// Loops because write may take only part of the data. If 60 of 100 bytes go out and the next write
// fails, the other 40 move to the front and stay pending.
bool ForkStreamBuf::FlushPut()
{
    char* p = pbase();
    const char* end = pptr();
    while (p < end) {
        const ssize_t n = ::write(fd_, p, static_cast<size_t>(end - p));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk.
            NoteWriteError(n == 0 ? ENOSPC : errno);
            // Keep what was not written at the front of the put area.
            const std::ptrdiff_t left = end - p;
            std::memmove(pbase(), p, static_cast<size_t>(left));
            setp(pbase(), epptr());
            pbump(static_cast<int>(left));
            return false;
        }
        p += n;
    }
    setp(pbase(), epptr());
    return true;
}

bool ForkStreamBuf::Close()
{
    if (!IsOpen())
        return false;
    bool ok = true;
    if (pptr() != pbase())
        ok = FlushPut();
    // The descriptor is closed even when the flush failed, and the pending bytes are then dropped.
    // A borrowed one is left open for its owner.
    if (ownsFd_ && ::close(fd_) != 0)
        ok = false;
    fd_ = -1;
    ownsFd_ = false;
    lastWasWrite_ = false;
    setp(nullptr, nullptr);
    setg(nullptr, nullptr, nullptr);
    return ok;
}

ForkStreamBuf::int_type ForkStreamBuf::overflow(int_type c)
{
    if (!IsOpen())
        return traits_type::eof();
    lastWasWrite_ = true;
    if (pptr() != pbase() && !FlushPut())
        return traits_type::eof();
    // An eof argument asks only for a flush; not_eof turns it into a value that signals success.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    if (epptr() > pbase()) {
        *pptr() = ch;
        pbump(1);
        return c;
    }
    for (;;) {
        const ssize_t n = ::write(fd_, &ch, 1);
        if (n == 1)
            return c;
        if (n < 0 && errno == EINTR)
            continue;
        NoteWriteError(n == 0 ? ENOSPC : errno);
        return traits_type::eof();
    }
}

// Reached through std::flush and std::endl as well, each of which then waits for the disk.
// ForkStream::Flush does not come through here.
int ForkStreamBuf::sync()
{
    if (!IsOpen())
        return -1;
    if (pptr() != pbase() && !FlushPut())
        return -1;
    return ::fdatasync(fd_) == 0 ? 0 : -1;
}

ForkStreamBuf::int_type ForkStreamBuf::underflow()
{
    if (!IsOpen())
        return traits_type::eof();
    if (lastWasWrite_ && pptr() != pbase() && !FlushPut())
        return traits_type::eof();
    lastWasWrite_ = false;
    for (;;) {
        const ssize_t n = ::read(fd_, &getByte_, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != 1)
            return traits_type::eof();
        setg(&getByte_, &getByte_, &getByte_ + 1);
        // to_int_type makes the byte 0xFF into 255, so it is not mistaken for eof.
        return traits_type::to_int_type(getByte_);
    }
}

std::streamsize ForkStreamBuf::showmanyc()
{
    if (!IsOpen())
        return -1;
    struct stat st;
    const off_t here = ::lseek(fd_, 0, SEEK_CUR);
    if (here < 0 || fstat(fd_, &st) != 0)
        return 0;
    return st.st_size > here ? st.st_size - here : 0;
}

// Pending output goes out first, since lseek knows only the descriptor's position: with 10 bytes
// buffered at the start of a file, tellp flushes them and returns 10. Reading and writing share
// that one position, so the open mode is ignored.
ForkStreamBuf::pos_type ForkStreamBuf::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode)
{
    if (!IsOpen())
        return pos_type(off_type(-1));
    if (pptr() != pbase() && !FlushPut())
        return pos_type(off_type(-1));
    // A byte read ahead but not consumed belongs before the current position.
    if (dir == std::ios_base::cur && gptr() < egptr())
        off -= egptr() - gptr();
    setg(nullptr, nullptr, nullptr);
    lastWasWrite_ = false;
    const int whence = dir == std::ios_base::beg ? SEEK_SET : dir == std::ios_base::cur ? SEEK_CUR : SEEK_END;
    const off_t at = ::lseek(fd_, off, whence);
    return at < 0 ? pos_type(off_type(-1)) : pos_type(off_type(at));
}

ForkStreamBuf::pos_type ForkStreamBuf::seekpos(pos_type pos, std::ios_base::openmode which)
{
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

std::streambuf* ForkStreamBuf::setbuf(char_type*, std::streamsize n)
{
    // The caller's buffer is not used; only a size of zero matters, and it turns buffering off.
    // With output pending the put area stays as it is, and the new setting takes hold at the next
    // Open or Attach.
    buffered_ = n != 0;
    if (IsOpen() && pptr() == pbase())
        setp(buffer_.get(), buffer_.get() + (buffered_ ? kBufferBytes : 0));
    return this;
}

// ---- ForkStream

ForkStream::ForkStream(TextEncoding encoding)
    : std::ostream(nullptr)
    , encoding_(encoding)
{
    // The base class is constructed before buf_, so it starts with a null buffer and badbit set.
    // Setting the buffer here also clears that state.
    rdbuf(&buf_);
}

ForkStream::~ForkStream()
{
    if (IsOpen())
        Flush();
}

bool ForkStream::Open(const std::wstring& path, std::ios_base::openmode mode, TextEncoding encoding)
{
    if (!buf_.Open(path, mode | std::ios_base::out)) {
        setstate(std::ios_base::failbit);
        return false;
    }
    encoding_ = encoding;
    clear();
    return true;
}

bool ForkStream::OpenAtomic(const Path& target, const FileTypeInfo* info, bool replace, TextEncoding encoding)
{
    auto file = std::make_unique<AtomicFile>();
    if (IsOpen() || !file->Open(target, info, replace) || !buf_.Attach(file->FileDescriptor())) {
        setstate(std::ios_base::failbit);
        return false;
    }
    // The AtomicFile owns the descriptor that buf_ writes to, so it has to be kept until Flush has
    // closed the buffer.
    atomic_ = std::move(file);
    encoding_ = encoding;
    clear();
    return true;
}

bool ForkStream::AppendEncoded(const wchar_t* text, TextEncoding encoding, std::string& bytes)
{
    if (!text || !*text)
        return true;
    std::wstring converted(text);
    // Line feeds end lines on every system this program runs on now; only the
    // classic system wanted carriage returns.
    if (!IsMacOSX())
        for (wchar_t& c : converted)
            if (c == L'\n')
                c = L'\r';
    // When bytes already holds data, the new text is encoded into a separate string, so a failure
    // leaves the earlier bytes untouched.
    if (bytes.empty())
        return EncodeUtf16(WideToUtf16(converted), encoding, bytes);
    std::string encoded;
    if (!EncodeUtf16(WideToUtf16(converted), encoding, encoded))
        return false;
    bytes += encoded;
    return true;
}

// The whole text is encoded before the first byte is written, so text that cannot be encoded
// leaves no partial output.
ForkStream& ForkStream::WriteText(const wchar_t* text)
{
    std::string bytes;
    if (!AppendEncoded(text, encoding_, bytes)) {
        setstate(std::ios_base::failbit);
        return *this;
    }
    if (!bytes.empty())
        write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return *this;
}

bool ForkStream::Flush()
{
    // Takes in every earlier failure, including text that could not be encoded. A stream that is
    // not open also ends in failure, because the buffer's Close then returns false.
    bool ok = good();
    if (!buf_.Close())
        ok = false;
    if (atomic_) {
        if (!ok)
            atomic_->SetFailed();
        if (!atomic_->Commit())
            ok = false;
        atomic_.reset();
    }
    if (!ok)
        setstate(std::ios_base::failbit);
    return ok;
}

// ---- TextFileStream

TextFileStream::TextFileStream()
    : stream_(GetOutputTextEncoding())
{
}

// A virtual call in a destructor runs this class's Close, not an override in a derived class.
TextFileStream::~TextFileStream() { Close(); }

bool TextFileStream::Open(const Path& path, const FileTypeInfo* info, bool replace)
{
    // A plain text file needs no type on this system: its extension says what
    // it is, so no sidecar is written unless the caller asks for one.
    return stream_.OpenAtomic(Path(path.GetFullPath()), info, replace, GetOutputTextEncoding());
}

bool TextFileStream::Close()
{
    // Makes a repeated Close harmless, where Flush on a closed stream would report failure.
    if (!stream_.IsOpen())
        return true;
    return stream_.Flush();
}

// Gives no sign of failure here; it stays in the stream state until Close returns it.
TextFileStream& TextFileStream::operator<<(const wchar_t* text)
{
    stream_.WriteText(text);
    return *this;
}
