#pragma once
// The XML reader: a parsed file and light handles into it. Handles own
// nothing; the XmlDocument must outlive them. Each handle carries the
// document's path (relative paths in the file are resolved against it) and
// the document's declared encoding.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/path.h"
#include "core/wide_string.h"

namespace pugi {
struct xml_node_struct;
struct xml_attribute_struct;
} // namespace pugi

// Declared encodings of a document's pseudo-root.
enum XmlEncoding : std::int32_t { kXmlEncodingOther = 0, kXmlEncodingUTF8 = 1, kXmlEncodingUTF16 = 2 };

class XmlElement;

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Reads and parses the whole file; false (nothing kept) when it cannot
    // be read, is larger than the reader accepts, or does not parse.
    bool Load(const Path& path);
    // Load, then take the encoding declared by the first element.
    bool Open(const Path& path);
    // The first top-level node; false when there is none, and false without
    // change when the element already refers to a node.
    bool GetRoot(XmlElement& element) const;
    void Release();

    std::int32_t GetEncoding() const { return encoding_; }
    const Path& GetPath() const { return path_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Path path_;
    std::int32_t encoding_ = kXmlEncodingOther;
};

class XmlAttributes;
class XmlChildren;

class XmlElement {
public:
    XmlElement() = default;

    bool GetName(WString& name) const;
    // Element: the string of its first child node (text with entities
    // decoded, or a child element's name). Attribute: its value decoded, with
    // every line feed removed. Neither: the default (if any) and false.
    bool GetText(WString& text, const wchar_t* defaultText = nullptr) const;
    std::int32_t GetInt(std::int32_t defaultValue) const;
    double GetDouble(double defaultValue) const;
    bool GetBool() const; // "true" in any letter case
    std::wstring GetString() const;
    bool GetPath(Path& path) const;
    // Base64 data into the buffer when it fits; false (buffer untouched)
    // when it does not.
    bool GetBytes(void* buffer, std::int32_t capacity, std::int32_t* length = nullptr) const;
    // Base64 text: 4-byte characters for UTF-8/UTF-16 documents, else Mac
    // Roman bytes.
    bool GetEncodedText(WString& text, const wchar_t* defaultText = nullptr) const;
    bool GetAttributes(XmlAttributes& attributes) const;
    bool GetChildren(XmlChildren& children) const;

    bool IsEmpty() const { return !node_ && !attribute_; }

private:
    friend class XmlDocument;
    friend class XmlAttributes;
    friend class XmlChildren;
    pugi::xml_node_struct* node_ = nullptr;
    pugi::xml_attribute_struct* attribute_ = nullptr;
    Path path_;
    std::int32_t encoding_ = kXmlEncodingOther;
};

class XmlAttributes {
public:
    // Names compare exactly. False when the element has no attribute of that
    // name.
    bool GetAttribute(const char* name, XmlElement& value) const;

private:
    friend class XmlElement;
    pugi::xml_node_struct* node_ = nullptr;
    Path path_;
    std::int32_t encoding_ = kXmlEncodingOther;
};

class XmlChildren {
public:
    std::int32_t Count() const;
    // The child at the index into a fresh element (one that already refers
    // to a node is left as it is); false when out of range.
    bool At(std::int32_t index, XmlElement& element) const;

private:
    friend class XmlElement;
    pugi::xml_node_struct* node_ = nullptr;
    Path path_;
    std::int32_t encoding_ = kXmlEncodingOther;
    mutable std::vector<pugi::xml_node_struct*> cache_;
};

// Replaces the five named entities and hexadecimal character references;
// anything else after "&" stays as written. A decoded character 0 ends the
// text.
std::wstring DecodeXmlEntities(const std::wstring& text);
// Standard-alphabet Base64 as the reader has always read it: characters
// outside the alphabet are not rejected, "=" ends the data. False only for
// null input.
bool Base64Decode(const char* input, std::size_t length, std::vector<std::uint8_t>& output);
