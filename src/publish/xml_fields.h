#pragma once
// The attributes of the publish settings records, written and read from one
// list. Each record lists its fields once, in written order, as calls on a
// field visitor; XmlFieldWriter writes them into a start tag and
// XmlFieldReader reads them back, so the two can never disagree on a name or
// an order. A field that is absent from the element keeps its value.
#include <cstdint>
#include <string>

#include "core/path.h"
#include "core/xml_document.h"

class XmlWriter;

// Words of an enumeration, indexed by value.
struct XmlWords {
    const wchar_t* const* words;
    std::int32_t count;
};

template <std::size_t N> constexpr XmlWords Words(const wchar_t* const (&words)[N])
{
    return XmlWords{words, static_cast<std::int32_t>(N)};
}

class XmlFieldWriter {
public:
    explicit XmlFieldWriter(XmlWriter& writer)
        : writer_(writer)
    {
    }

    void Int(const char* name, std::int32_t value);
    void Unsigned(const char* name, std::uint32_t value);
    void Bool(const char* name, bool value);
    // A value outside the words writes an empty value.
    void Word(const char* name, std::int32_t value, XmlWords words);
    // Reading gives `other` for any word but the first; written like Word.
    void WordOrOther(const char* name, std::int32_t value, XmlWords words, std::int32_t other)
    {
        Word(name, value, words);
    }
    void Text(const char* name, const std::wstring& text);
    // The path, escaped: relative to the file when the writer writes
    // relative paths, else in full; empty when none is set.
    void FullPath(const char* name, const Path& path);

private:
    void Name(const char* name);
    XmlWriter& writer_;
};

class XmlFieldReader {
public:
    // An element without attributes reads nothing.
    explicit XmlFieldReader(const XmlElement& element) { has_ = element.GetAttributes(attributes_); }

    void Int(const char* name, std::int32_t& value);
    void Unsigned(const char* name, std::uint32_t& value);
    // "true" in any letter case is true, anything else false.
    void Bool(const char* name, bool& value);
    // Words compare exactly; one that matches none keeps the value.
    void Word(const char* name, std::int32_t& value, XmlWords words);
    // The first word gives 0, any other text `other`.
    void WordOrOther(const char* name, std::int32_t& value, XmlWords words, std::int32_t other);
    void Text(const char* name, std::wstring& text);
    void FullPath(const char* name, Path& path);

private:
    bool Find(const char* name, XmlElement& value) const;
    XmlAttributes attributes_;
    bool has_ = false;
};
