/*
 * Loads an XML file into private memory, parses it there in place and hands out light handles for
 * reading it. Open runs Load and then takes the encoding from the first element; GetRoot gives the
 * first handle, from which children and attributes are reached, each handle passing on the
 * document's path and encoding. The readers of numbers, paths and Base64 data all start from
 * GetText, which decodes entities, and convert its wide text. Handles are raw pointers into the
 * parsed tree, so they hold only until Release, the next Load or the end of the document.
 */
#include "core/xml_document.h"

#include <cstring>
#include <fcntl.h>
#include <pugixml.hpp>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text_encoding.h"

namespace {

// Projects and presets are small; anything larger is not one of ours.
constexpr off_t kMaxDocumentSize = 256 * 1024 * 1024;

// Raw text and attribute values, as the record readers expect them:
// entities are decoded by DecodeXmlEntities, not by the parser; carriage
// returns and raw line feeds in attributes are kept as written (the reader
// removes line feeds itself); whitespace-only text between elements is
// dropped; comments and processing instructions are nodes. Document type
// declarations are skipped, never expanded.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;

// A file's bytes in memory of their own, mapped and faulted in at once
// rather than a page at a time: the tree is parsed in place and points into
// them.
class FileBytes {
public:
    FileBytes() = default;
    // Not copyable, because two owners of one mapping would both unmap it.
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes()
    {
        if (data_)
            ::munmap(data_, mapped_);
    }

    bool Read(const Path& path);
    char* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    char* data_ = nullptr;
    // Bytes actually read, which is what the parser is given. It can end up below mapped_ when the
    // file shrinks, and munmap needs the full mapped length, so the two are kept apart.
    size_t size_ = 0;
    size_t mapped_ = 0;
};

// Meant for one call on a fresh object: size_ counts up from 0 and data_ is set without freeing an
// earlier mapping. An empty file succeeds with Data() null and Size() 0.
bool FileBytes::Read(const Path& path)
{
    std::string native;
    if (!path.GetNativePath(native))
        return false;
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // The checks use the open descriptor, so they describe the very file that is read below.
    // Folders and devices are refused, and a file of exactly the maximum size still passes.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxDocumentSize) {
        ::close(fd);
        return false;
    }
    const size_t want = static_cast<size_t>(st.st_size);
    // mmap refuses a length of 0, so an empty file gets no mapping.
    if (want > 0) {
        // Writable because the parser changes the text while it works; private and anonymous, so
        // those changes never reach the file.
        void* mapped = ::mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            ::close(fd);
            return false;
        }
        data_ = static_cast<char*>(mapped);
        mapped_ = want;
#ifdef MADV_POPULATE_WRITE
        ::madvise(mapped, want, MADV_POPULATE_WRITE); // advice: the read faults in whatever this did not
#endif
    }
    while (size_ < want) {
        // One read may return fewer bytes than asked for, so the loop continues from size_ until
        // it has them all. Bytes added to the file after fstat are not read, as the mapping has no
        // room for them.
        const ssize_t n = ::read(fd, data_ + size_, want - size_);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        size_ += static_cast<size_t>(n);
    }
    ::close(fd);
    return true; // a file that shrank while read is parsed as it was
}

// The node's own string: the name of an element, declaration or
// processing instruction; the text of text, CDATA and comment nodes.
const char* NodeString(const pugi::xml_node& node)
{
    switch (node.type()) {
    case pugi::node_element:
    case pugi::node_declaration:
    case pugi::node_pi: return node.name();
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_doctype: return node.value();
    // An empty node handle lands here too, since its type is node_null; callers take null to mean
    // there is no text.
    default: return nullptr;
    }
}

// The value of one hexadecimal digit in either case; -1 tells DecodeXmlEntities that the leading
// digits have ended.
int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// The six-bit value of a Base64 character. The -1 for other characters, "=" among them, is not an
// error to Base64Decode, which uses its set bits as data.
int Base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

// Works in one pass from left to right and never looks again at what it has put out, so "&amp;lt;"
// becomes "&lt;" and not "<". Each "&" is tried as a named entity, then as a hexadecimal
// reference, and is otherwise copied.
std::wstring DecodeXmlEntities(const std::wstring& text)
{
    static const struct {
        const wchar_t* name;
        wchar_t value;
    } kNamed[] = {{L"&quot;", L'"'}, {L"&apos;", L'\''}, {L"&amp;", L'&'}, {L"&lt;", L'<'}, {L"&gt;", L'>'}};
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != L'&') {
            out += text[i++];
            continue;
        }
        bool replaced = false;
        for (const auto& entity : kNamed) {
            if (text.compare(i, std::wcslen(entity.name), entity.name) == 0) {
                out += entity.value;
                i += std::wcslen(entity.name);
                replaced = true;
                break;
            }
        }
        if (replaced)
            continue;
        if (text.compare(i, 3, L"&#x") == 0) {
            // Up to 29 hexadecimal digits and ";". The value is taken from the
            // leading digits; no digits give the character 0.
            size_t j = i + 3;
            while (j < text.size() && j - (i + 3) < 30 && text[j] != L';')
                ++j;
            if (j < text.size() && text[j] == L';' && j - (i + 3) <= 29) {
                std::uint64_t value = 0;
                // 29 digits can hold 116 bits, so value may wrap round. The flag remembers that
                // the Unicode limit was passed, and a value that wrapped to 0 is then not mistaken
                // for a character 0.
                bool huge = false;
                for (size_t k = i + 3; k < j; ++k) {
                    const int v = HexValue(text[k]);
                    if (v < 0)
                        break;
                    value = value * 16 + static_cast<unsigned>(v);
                    if (value > 0x10FFFF)
                        huge = true;
                }
                if (value == 0 && !huge)
                    break; // a decoded character 0 ends the text
                out += huge ? static_cast<wchar_t>(0xFFFD) : ValidCharacter(static_cast<std::uint32_t>(value));
                i = j + 1;
                continue;
            }
        }
        out += text[i++]; // any other "&" stays as written
    }
    return out;
}

// Turns each group of four characters into up to three bytes. "TWFu" has the values 19, 22, 5 and
// 46 and gives 77, 97 and 110, the bytes of "Man"; "TQ==" gives only 77. Characters outside the
// alphabet still take up a place in their group, so they shift nothing but do change the bytes.
// Null input leaves the output as it was.
bool Base64Decode(const char* input, std::size_t length, std::vector<std::uint8_t>& output)
{
    if (!input)
        return false;
    output.clear();
    output.reserve(length);
    auto at = [&](std::size_t k) -> std::uint32_t {
        // Past the end reads as a character outside the alphabet (all bits set).
        return static_cast<std::uint32_t>(k < length ? Base64Value(static_cast<unsigned char>(input[k])) : -1);
    };
    for (std::size_t i = 0; i < length; i += 4) {
        const std::uint32_t a = at(i), b = at(i + 1), c = at(i + 2), d = at(i + 3);
        // The casts to one byte cut off the bits that belong to the byte before: for "TWFu", b <<
        // 4 is 352, and with the 1 from c it is stored as 97.
        output.push_back(static_cast<std::uint8_t>((a << 2) | ((b >> 4) & 0x3)));
        // The second and third bytes are written only when their last character exists, so
        // unpadded data works: "TQ" gives one byte, just as "TQ==" does.
        if (i + 2 < length) {
            if (input[i + 2] == '=')
                break;
            output.push_back(static_cast<std::uint8_t>((b << 4) | ((c >> 2) & 0xF)));
        }
        if (i + 3 < length) {
            if (input[i + 3] == '=')
                break;
            output.push_back(static_cast<std::uint8_t>((c << 6) | d));
        }
    }
    return true;
}

// ---- XmlDocument

struct XmlDocument::Impl {
    // Declared before doc so that it is destroyed after it: the tree points into these bytes.
    FileBytes data;
    pugi::xml_document doc;
};

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() { Release(); }

// The old tree goes first, so a failed load leaves the document empty, though path_ already names
// the new file. The new tree is built aside and kept only once parsing has succeeded.
bool XmlDocument::Load(const Path& path)
{
    Release();
    path_ = path;
    auto impl = std::make_unique<Impl>();
    if (!impl->data.Read(path))
        return false;
    const pugi::xml_parse_result result
        = impl->doc.load_buffer_inplace(impl->data.Data(), impl->data.Size(), kParseOptions, pugi::encoding_auto);
    if (!result)
        return false;
    impl_ = std::move(impl);
    return true;
}

bool XmlDocument::Open(const Path& path)
{
    if (!Load(path))
        return false;
    XmlElement root;
    XmlAttributes attributes;
    XmlElement encoding;
    // GetAttributes accepts only elements, so the first node has to be a real <xml ...> element,
    // as XmlWriter writes it. A standard <?xml ...?> line is a declaration node and gives no
    // encoding here.
    if (GetRoot(root) && root.GetAttributes(attributes) && attributes.GetAttribute("encoding", encoding)) {
        const std::wstring name = encoding.GetString();
        // The names are compared exactly: "utf-8" in small letters counts as kXmlEncodingOther,
        // which makes GetEncodedText read its data as Mac Roman bytes.
        encoding_ = name == L"UTF-8" ? kXmlEncodingUTF8 : name == L"UTF-16" ? kXmlEncodingUTF16 : kXmlEncodingOther;
    }
    return true;
}

bool XmlDocument::GetRoot(XmlElement& element) const
{
    if (!impl_ || element.node_)
        return false;
    pugi::xml_node first = impl_->doc.first_child();
    if (!first)
        return false;
    element.node_ = first.internal_object();
    element.attribute_ = nullptr;
    element.path_ = path_;
    element.encoding_ = encoding_;
    return true;
}

void XmlDocument::Release() { impl_.reset(); }

// ---- XmlElement

bool XmlElement::GetName(WString& name) const
{
    if (!node_)
        return false;
    const char* s = NodeString(pugi::xml_node(node_));
    if (!s)
        return false;
    return name.Assign(Utf8ToWide(s).c_str());
}

// The node is tested before the attribute, so a handle must refer to just one of them. An element
// without children gives false and does not use the default, which serves only an empty handle;
// the result is false even when the default was assigned.
bool XmlElement::GetText(WString& text, const wchar_t* defaultText) const
{
    if (node_) {
        pugi::xml_node child = pugi::xml_node(node_).first_child();
        const char* s = child ? NodeString(child) : nullptr;
        if (!s)
            return false;
        return text.Assign(DecodeXmlEntities(Utf8ToWide(s)).c_str());
    }
    if (attribute_) {
        std::wstring value = DecodeXmlEntities(Utf8ToWide(pugi::xml_attribute(attribute_).value()));
        // Done after decoding, so a line feed written as "&#x0a;" is removed as well as a raw one.
        std::erase(value, L'\n');
        return text.Assign(value.c_str());
    }
    if (defaultText)
        text.Assign(defaultText);
    return false;
}

// The default stands in only for a missing text; a text that is present goes to the number parser
// whatever it holds. Values beyond 32 bits are clamped: "3000000000" gives 2147483647.
std::int32_t XmlElement::GetInt(std::int32_t defaultValue) const
{
    WString text;
    if (!GetText(text))
        return defaultValue;
    const long v = WideToLong(text.Get(), 10);
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(v);
}

double XmlElement::GetDouble(double defaultValue) const
{
    WString text;
    if (!GetText(text))
        return defaultValue;
    return WideToDouble(text.Get());
}

bool XmlElement::GetBool() const
{
    WString text;
    return GetText(text) && CompareNoCase(text.Get(), L"true") == 0;
}

std::wstring XmlElement::GetString() const
{
    WString text;
    return GetText(text) ? std::wstring(text.Get()) : std::wstring();
}

bool XmlElement::GetPath(Path& path) const
{
    WString text;
    if (!GetText(text))
        return false;
    Path read(text.Get());
    // A relative path is resolved against the path the document was loaded from, not the working
    // directory.
    if (read.IsRelative()) {
        Path absolute(Path::MakeAbsolute(read, path_));
        path.Assign(absolute.GetFullPath());
    } else {
        path = read;
    }
    return true;
}

// Decodes into a vector first, so the size is known before the caller's buffer is written. A null
// buffer is accepted only for empty data, and length is set only on success.
bool XmlElement::GetBytes(void* buffer, std::int32_t capacity, std::int32_t* length) const
{
    WString text;
    if (!GetText(text))
        return false;
    std::string narrow;
    for (const wchar_t* p = text.Get(); *p; ++p)
        narrow.push_back(static_cast<char>(*p & 0xFF));
    std::vector<std::uint8_t> data;
    if (!Base64Decode(narrow.data(), narrow.size(), data))
        return false;
    if (capacity < 0 || data.size() > static_cast<size_t>(capacity) || (!buffer && !data.empty()))
        return false;
    if (!data.empty())
        std::memcpy(buffer, data.data(), data.size());
    if (length)
        *length = static_cast<std::int32_t>(data.size());
    return true;
}

// The declared encoding decides how the decoded bytes are cut into characters, so this relies on
// the handle coming from a document read with Open; Load alone does not take the encoding.
bool XmlElement::GetEncodedText(WString& text, const wchar_t* defaultText) const
{
    WString raw;
    if (!GetText(raw)) {
        if (defaultText)
            text.Assign(defaultText);
        return false;
    }
    const std::string narrow = WideToNarrow(raw.Get());
    std::vector<std::uint8_t> data;
    Base64Decode(narrow.data(), narrow.size(), data);
    std::wstring decoded;
    if (encoding_ == kXmlEncodingUTF8 || encoding_ == kXmlEncodingUTF16) {
        // Stops before an incomplete last character: 10 bytes give two characters and the last 2
        // are ignored.
        for (size_t i = 0; i + 4 <= data.size(); i += 4) {
            std::uint32_t c;
            // Copied rather than read through a cast pointer, since the byte vector promises no
            // alignment for 32-bit access.
            std::memcpy(&c, data.data() + i, 4); // host byte order
            if (c == 0)
                break;
            decoded += ValidCharacter(c);
        }
    } else {
        std::string bytes(data.begin(), data.end());
        bytes = bytes.substr(0, bytes.find('\0'));
        decoded = NarrowToWide(bytes);
    }
    return text.Assign(decoded.c_str());
}

bool XmlElement::GetAttributes(XmlAttributes& attributes) const
{
    if (!node_ || pugi::xml_node(node_).type() != pugi::node_element)
        return false;
    attributes.node_ = node_;
    attributes.path_ = path_;
    attributes.encoding_ = encoding_;
    return true;
}

bool XmlElement::GetChildren(XmlChildren& children) const
{
    // A handle without a node succeeds and leaves children untouched, so a fresh list then counts
    // 0.
    if (!node_)
        return true;
    children.node_ = node_;
    children.path_ = path_;
    children.encoding_ = encoding_;
    // A reused list would otherwise go on serving the children of its former parent.
    children.cache_.clear();
    return true;
}

// ---- XmlAttributes

bool XmlAttributes::GetAttribute(const char* name, XmlElement& value) const
{
    if (!node_ || !name)
        return false;
    // Names arrive in the system encoding; the parsed names are UTF-8.
    std::string utf8;
    if (!WideToUtf8(NarrowToWide(name), utf8))
        return false;
    for (pugi::xml_attribute a : pugi::xml_node(node_).attributes()) {
        if (utf8 == a.name()) {
            // Cleared because GetText looks at the node first: a reused handle would go on reading
            // its old node. Unlike GetRoot and At, this method therefore overwrites a handle
            // already in use.
            value.node_ = nullptr;
            value.attribute_ = a.internal_object();
            value.path_ = path_;
            value.encoding_ = encoding_;
            return true;
        }
    }
    return false;
}

// ---- XmlChildren

std::int32_t XmlChildren::Count() const
{
    if (!node_)
        return 0;
    // Siblings form a linked list, so their pointers are gathered once and At can index them
    // directly. Filling the cache changes the object inside a const method, so one list must not
    // be used from two threads at once without a lock.
    if (cache_.empty())
        for (pugi::xml_node c : pugi::xml_node(node_).children())
            cache_.push_back(c.internal_object());
    return static_cast<std::int32_t>(cache_.size());
}

bool XmlChildren::At(std::int32_t index, XmlElement& element) const
{
    // Count also fills cache_, which the indexing below depends on.
    if (index < 0 || index >= Count())
        return false;
    // Loops need a new element for each index; a reused one keeps its first child while the call
    // still reports true.
    if (element.node_)
        return true;
    element.node_ = cache_[static_cast<size_t>(index)];
    element.attribute_ = nullptr;
    element.path_ = path_;
    element.encoding_ = encoding_;
    return true;
}
