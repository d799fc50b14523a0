#include "publish/xml_fields.h"

#include "core/wide_string.h"
#include "core/xml_unsigned.h"
#include "core/xml_writer.h"

void XmlFieldWriter::Name(const char* name)
{
    writer_ << L" " << std::wstring(name, name + std::char_traits<char>::length(name)) << L"=\"";
}

void XmlFieldWriter::Int(const char* name, std::int32_t value)
{
    Name(name);
    writer_ << static_cast<long>(value) << L"\"";
}

void XmlFieldWriter::Unsigned(const char* name, std::uint32_t value)
{
    Name(name);
    writer_ << static_cast<unsigned long>(value) << L"\"";
}

void XmlFieldWriter::Bool(const char* name, bool value)
{
    Name(name);
    writer_ << value << L"\"";
}

void XmlFieldWriter::Word(const char* name, std::int32_t value, XmlWords words)
{
    Name(name);
    if (value >= 0 && value < words.count)
        writer_ << words.words[value];
    writer_ << L"\"";
}

void XmlFieldWriter::Text(const char* name, const std::wstring& text)
{
    Name(name);
    writer_.WriteEscaped(text) << L"\"";
}

void XmlFieldWriter::FullPath(const char* name, const Path& path)
{
    // Like the output folder: relative to the file when the writer writes
    // relative paths, else in full.
    Name(name);
    writer_.WritePath(path) << L"\"";
}

bool XmlFieldReader::Find(const char* name, XmlElement& value) const
{
    return has_ && attributes_.GetAttribute(name, value);
}

void XmlFieldReader::Int(const char* name, std::int32_t& value)
{
    if (XmlElement v; Find(name, v))
        value = v.GetInt(value);
}

void XmlFieldReader::Unsigned(const char* name, std::uint32_t& value)
{
    // Read as the unsigned number it was written as; a text that is
    // negative, out of range or no number leaves the field as it was, so
    // what was written reads back unchanged.
    if (XmlElement v; Find(name, v))
        GetUnsignedText(v, value);
}

void XmlFieldReader::Bool(const char* name, bool& value)
{
    if (XmlElement v; Find(name, v))
        value = v.GetBool();
}

void XmlFieldReader::Word(const char* name, std::int32_t& value, XmlWords words)
{
    XmlElement v;
    if (!Find(name, v))
        return;
    const std::wstring word = v.GetString();
    for (std::int32_t i = 0; i < words.count; ++i)
        if (word == words.words[i]) {
            value = i;
            return;
        }
}

void XmlFieldReader::WordOrOther(const char* name, std::int32_t& value, XmlWords words, std::int32_t other)
{
    if (XmlElement v; Find(name, v))
        value = words.count > 0 && v.GetString() == words.words[0] ? 0 : other;
}

void XmlFieldReader::Text(const char* name, std::wstring& text)
{
    if (XmlElement v; Find(name, v))
        text = v.GetString();
}

void XmlFieldReader::FullPath(const char* name, Path& path)
{
    // A relative path is taken from the folder of the file being read, like
    // the output folder, not from the program's own folder; an empty one
    // sets no path.
    XmlElement v;
    if (!Find(name, v))
        return;
    Path read;
    if (v.GetString().empty())
        path = Path();
    else if (v.GetPath(read))
        path = read;
}
