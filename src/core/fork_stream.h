#pragma once
// Standard output streams over a file's data fork. Every text file the
// program writes goes through one; a stream opened with OpenAtomic writes a
// temporary file beside the target and replaces the target only when the
// whole file was written, so a failed save leaves the old file intact.
#include <cstdint>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "core/file_ops.h"
#include "core/path.h"
#include "core/text_encoding.h"

class ForkStreamBuf : public std::streambuf {
public:
    ForkStreamBuf();
    ~ForkStreamBuf() override;

    // Opens the data fork of the existing file (callers create it first);
    // no truncation, writing starts at position 0. Null when a fork is
    // already open or the file cannot be opened.
    ForkStreamBuf* Open(const std::wstring& path, std::ios_base::openmode mode);
    // Writes into a descriptor that someone else owns and closes.
    ForkStreamBuf* Attach(int fd);
    // Writes pending output and closes the fork; false when a write or the
    // close failed, or nothing was open.
    bool Close();
    bool IsOpen() const { return fd_ >= 0; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    int_type underflow() override;
    std::streamsize showmanyc() override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
    std::streambuf* setbuf(char_type* s, std::streamsize n) override;

private:
    bool FlushPut();

    int fd_ = -1;
    bool ownsFd_ = false;
    bool lastWasWrite_ = false;
    bool buffered_ = true;
    // A project of thousands of texts is megabytes of XML: it goes out in
    // writes of this size, not a system call every few characters.
    static constexpr std::size_t kBufferBytes = 64 * 1024;
    std::unique_ptr<char[]> buffer_{new char[kBufferBytes]};
    char getByte_ = 0;
};

class ForkStream : public std::ostream {
public:
    explicit ForkStream(TextEncoding encoding = GetOutputTextEncoding());
    ~ForkStream() override;

    bool Open(const std::wstring& path, std::ios_base::openmode mode, TextEncoding encoding);
    // Creates a temporary file beside the target; Flush replaces the target.
    bool OpenAtomic(const Path& target, const FileTypeInfo* info, bool replace, TextEncoding encoding);
    // Wide text converted to the stream's encoding; null or empty writes
    // nothing, and so does text the encoding cannot carry (the stream is then
    // marked failed, so an atomic save does not complete).
    ForkStream& WriteText(const wchar_t* text);
    ForkStream& WriteText(const std::wstring& text) { return WriteText(text.c_str()); }
    // The bytes WriteText writes for the text in the encoding, appended to
    // `bytes`; false (nothing appended) when the encoding cannot carry it.
    static bool AppendEncoded(const wchar_t* text, TextEncoding encoding, std::string& bytes);
    bool IsOpen() const { return buf_.IsOpen(); }
    // Flushes and closes; for an atomic stream, replaces the target. False
    // (and the failure state) when any write, the close or the rename failed.
    bool Flush();
    TextEncoding GetEncoding() const { return encoding_; }

private:
    ForkStreamBuf buf_;
    TextEncoding encoding_;
    std::unique_ptr<AtomicFile> atomic_;
};

class TextFileStream {
public:
    TextFileStream();
    virtual ~TextFileStream();

    // Creates the file (an existing one only with replace) and opens it for
    // UTF-8 text. Without a record the file gets no type information.
    virtual bool Open(const Path& path, const FileTypeInfo* info = nullptr, bool replace = false);
    // Finishes the file; false when the save failed (the old file is kept).
    virtual bool Close();
    TextFileStream& operator<<(const wchar_t* text);
    TextFileStream& operator<<(const std::wstring& text) { return *this << text.c_str(); }
    ForkStream& Stream() { return stream_; }

private:
    ForkStream stream_;
};
