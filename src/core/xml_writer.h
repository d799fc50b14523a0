#pragma once
// The one writer of every XML file the program produces. Callers write the
// markup themselves; the writer adds the head and tail, escapes free text,
// formats numbers without the process locale and writes paths. The file is
// saved atomically: it replaces its target only when Close succeeds.
#include <cstdint>
#include <string>

#include "core/file_ops.h"
#include "core/fork_stream.h"
#include "core/path.h"

struct XmlWriterOptions {
    std::uint32_t type = FourCC("????");
    std::uint32_t creator = FourCC("????");
    bool relativePaths = false;
};

class XmlWriter {
public:
    XmlWriter();
    // A writer into memory: what is written is appended to `memory`, as
    // the bytes a file gets between its head and its tail, so that what a
    // save would write can be compared without a file. It is open from the
    // start; Open is refused.
    explicit XmlWriter(std::string& memory);
    ~XmlWriter();
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;

    // False (nothing written) when the item exists and replace is false, the
    // item is a folder, or the file cannot be made.
    bool Open(const Path& path, const XmlWriterOptions& options = XmlWriterOptions(), bool replace = false);
    // Writes the tail and finishes the save; false when any write failed, in
    // which case the old file (if any) is left as it was. A writer that is
    // not open reports true.
    bool Close();
    bool IsOpen() const { return memory_ || stream_.IsOpen(); }

    // Markup, as it stands (no escaping).
    XmlWriter& operator<<(const wchar_t* text);
    XmlWriter& operator<<(const std::wstring& text) { return *this << text.c_str(); }
    XmlWriter& operator<<(bool value);
    XmlWriter& operator<<(int value);
    XmlWriter& operator<<(unsigned value);
    XmlWriter& operator<<(unsigned short value);
    XmlWriter& operator<<(long value);
    XmlWriter& operator<<(unsigned long value);
    XmlWriter& operator<<(long long value);
    XmlWriter& operator<<(unsigned long long value);
    XmlWriter& operator<<(double value); // %g with 6 significant digits
    XmlWriter& operator<<(float value) { return *this << static_cast<double>(value); }

    XmlWriter& WriteEscaped(const wchar_t* text);
    XmlWriter& WriteEscaped(const std::wstring& text) { return WriteEscaped(text.c_str()); }
    // Relative to the document ("../" steps) when the options ask for it,
    // else the full path; escaped.
    XmlWriter& WritePath(const Path& path);

    const Path& GetDocumentPath() const { return documentPath_; }

private:
    ForkStream stream_;
    std::string* memory_ = nullptr;
    // Text the output encoding cannot carry went to memory: as a file's
    // save fails then, Close answers false.
    bool memoryFailed_ = false;
    Path documentPath_;
    bool relativePaths_ = false;
};

// The escaped form of a text as the writer writes it.
std::wstring EscapeXmlText(const wchar_t* text);
