/*
 * Writes XML text either to an atomically saved file or to a string in memory. Number, path and
 * escaped output all end in the wide-text operator<<, the one place that chooses between the two
 * targets. For a file, Open writes the head and Close the tail; a memory writer has neither, and
 * both kinds use the same output encoding.
 */
#include "core/xml_writer.h"

#include <charconv>

#include "core/wide_string.h"

namespace {

std::wstring HexReference(std::uint32_t value)
{
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, 16);
    std::wstring out = L"&#x";
    if (end - digits < 2)
        out += L'0';
    out.append(digits, end);
    out += L';';
    return out;
}

} // namespace

// Null gives an empty text. Line breaks go out as references because XML parsers may turn raw ones
// in attributes into spaces. The default case tests a single bit, not the size: U+00E9 becomes
// "&#xe9;", while U+0100 has bit 7 clear and goes out as itself.
std::wstring EscapeXmlText(const wchar_t* text)
{
    std::wstring out;
    if (!text)
        return out;
    for (const wchar_t* p = text; *p; ++p) {
        const std::uint32_t c = static_cast<std::uint32_t>(*p);
        switch (c) {
        case '"': out += L"&quot;"; break;
        case '\'': out += L"&apos;"; break;
        case '&': out += L"&amp;"; break;
        case '<': out += L"&lt;"; break;
        case '>': out += L"&gt;"; break;
        case '\n': out += L"&#x0a;"; break;
        case '\r': out += L"&#x0d;"; break;
        default:
            // Characters with bit 7 set go out as references; the others reach
            // the file as UTF-8. Characters beyond U+FFFF keep their whole code
            // point so they survive a round trip.
            if (c & 0x80)
                out += HexReference(c > 0xFFFF ? c : (c & 0xFFFF));
            else
                out += *p;
        }
    }
    return out;
}

XmlWriter::XmlWriter()
    : stream_(GetOutputTextEncoding())
{
}

// Only the address is kept, so the string must outlive the writer.
XmlWriter::XmlWriter(std::string& memory)
    : stream_(GetOutputTextEncoding())
    , memory_(&memory)
{
}

// The result is lost here, so a caller that must know whether the save worked calls Close itself.
XmlWriter::~XmlWriter() { Close(); }

bool XmlWriter::Open(const Path& path, const XmlWriterOptions& options, bool replace)
{
    if (IsOpen())
        return false;
    documentPath_ = path;
    relativePaths_ = options.relativePaths;
    FileTypeInfo info;
    info.creator = options.creator;
    info.type = options.type;
    if (!stream_.OpenAtomic(Path(path.GetFullPath()), &info, replace, GetOutputTextEncoding()))
        return false;
    *this << L"<xml version=\"1.0\" encoding=\"" << GetXmlEncodingName() << L"\">\n";
    return true;
}

bool XmlWriter::Close()
{
    // Nothing is closed in memory: the writer stays open, and the answer covers all text written
    // so far.
    if (memory_)
        return !memoryFailed_;
    if (!IsOpen())
        return true;
    *this << L"\n</xml>\n";
    return stream_.Flush();
}

XmlWriter& XmlWriter::operator<<(const wchar_t* text)
{
    if (!memory_)
        stream_.WriteText(text);
    else if (!ForkStream::AppendEncoded(text, stream_.GetEncoding(), *memory_))
        memoryFailed_ = true;
    return *this;
}

// Text must be wide: a narrow char pointer would convert to bool and come out as "true".
XmlWriter& XmlWriter::operator<<(bool value) { return *this << (value ? L"true" : L"false"); }
XmlWriter& XmlWriter::operator<<(int value) { return *this << IntToWideString(value); }
XmlWriter& XmlWriter::operator<<(unsigned value) { return *this << UnsignedToWideString(value); }
XmlWriter& XmlWriter::operator<<(unsigned short value) { return *this << UnsignedToWideString(value); }
XmlWriter& XmlWriter::operator<<(long value) { return *this << IntToWideString(value); }
XmlWriter& XmlWriter::operator<<(unsigned long value) { return *this << UnsignedToWideString(value); }
XmlWriter& XmlWriter::operator<<(long long value) { return *this << IntToWideString(value); }
XmlWriter& XmlWriter::operator<<(unsigned long long value) { return *this << UnsignedToWideString(value); }

// The formatted number is plain ASCII, so each char widens directly; 1234567.0 is written as
// "1.23457e+06".
XmlWriter& XmlWriter::operator<<(double value)
{
    const std::string digits = FormatDoubleG(value);
    return *this << std::wstring(digits.begin(), digits.end());
}

XmlWriter& XmlWriter::WriteEscaped(const wchar_t* text) { return *this << EscapeXmlText(text); }

XmlWriter& XmlWriter::WritePath(const Path& path)
{
    // Relative to the path given to Open. A memory writer never passes through Open, so it writes
    // full paths.
    if (relativePaths_)
        return WriteEscaped(Path::MakeRelative(documentPath_, path));
    return WriteEscaped(path.GetFullPath(0));
}
