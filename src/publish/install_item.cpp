/*
 * Models what an installer puts on disk as a tree of items, folders and files, and carries that
 * tree through packing and its XML description. A tree starts either from paths, through the
 * InitFromPath methods, or from a description, through ReadXml; ReadXml and ReadChildren call each
 * other down the levels. For packing, WritePayloads must run before WriteXml, because it settles
 * the cmp flag that WriteXml puts in the description. Names read from XML pass IsInstallName
 * first, and one that fails is recorded in refused. The word tables serve both reading and
 * writing, so the two directions agree on the text.
 */
#include "publish/install_item.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <memory>
#include <unistd.h>

#include "core/crc32.h"
#include "core/file_ops.h"
#include "core/text_encoding.h"
#include "core/wide_string.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"
#include "publish/archive_records.h"
#include "publish/archive_writer.h"
#include "publish/installer_package.h"

namespace {

// The index of a word is the value of its enumerator, so the order must follow InstallDomain:
// "network" at index 3 is kDomainNetwork. The next two tables follow InstallLocation and
// InstallReplace in the same way.
constexpr std::array<const wchar_t*, 5> kDomains = {L"system", L"all_users", L"current_user", L"network", L"classic"};
constexpr std::array<const wchar_t*, 6> kLocations
    = {L"custom", L"application", L"desktop", L"screensaver", L"startup", L"shutdown"};
constexpr std::array<const wchar_t*, 3> kReplaces = {L"never", L"always", L"if_newer"};

// Forks packed into payloads: a 32-bit length goes into the compressor.
constexpr std::int64_t kMaxForkBytes = std::int64_t{1} << 30;

template <std::size_t N> const wchar_t* Word(const std::array<const wchar_t*, N>& words, std::int32_t value)
{
    // The sign is tested before the cast, since -1 as an unsigned size would be huge. With the
    // three replace words, 2 gives "if_newer" while 3 and -1 give null.
    return value >= 0 && std::size_t(value) < N ? words[std::size_t(value)] : nullptr;
}

// Sets the field when the attribute is one of the words; any other text
// leaves it.
template <std::size_t N>
void ReadWord(
    const XmlAttributes& attributes, const char* name, const std::array<const wchar_t*, N>& words, std::int32_t& field)
{
    XmlElement value;
    if (!attributes.GetAttribute(name, value))
        return;
    // The match is exact, capitals included: for a location, "desktop" stores 2 and "Desktop"
    // leaves the field as it was.
    const std::wstring text = value.GetString();
    for (std::size_t i = 0; i < N; ++i)
        if (text == words[i])
            field = static_cast<std::int32_t>(i);
}

template <class T> void ReadUnsigned(const XmlAttributes& attributes, const char* name, T& field)
{
    XmlElement value;
    if (!attributes.GetAttribute(name, value))
        return;
    const std::string text = WideToUtf8Lossy(value.GetString());
    T parsed = 0;
    // from_chars takes no leading blank, plus or minus sign here, and reports a value too large
    // for T as an error. The end test turns away trailing text, so for a 16-bit field "1024" is
    // stored, while "12a", "-1" and "65536" leave the old value.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error == std::errc() && end == text.data() + text.size() && !text.empty())
        field = parsed;
}

// A name that is there but not taken is noted in `refused`, so that the
// object is never installed without it.
bool ReadName(const XmlAttributes& attributes, const char* name, std::wstring& field, std::wstring& refused)
{
    XmlElement value;
    if (!attributes.GetAttribute(name, value))
        return false;
    const std::wstring text = value.GetString();
    if (!IsInstallName(text)) {
        // The first refusal is kept and later ones add nothing; the quoted text is cut to 64
        // characters so the message stays short however long the attribute is.
        if (refused.empty())
            refused
                = L"the " + Utf8ToWide(name) + L" \u201C" + text.substr(0, 64) + L"\u201D is not the name of one item";
        return false;
    }
    field = text;
    return true;
}

void Attribute(XmlWriter& w, const wchar_t* name, const wchar_t* word)
{
    // A value outside the enumeration has no word and is written as an empty attribute; ReadWord
    // matches that to none of its words and leaves its field alone.
    w << L" " << name << L"=\"" << (word ? word : L"") << L"\"";
}

void EscapedAttribute(XmlWriter& w, const wchar_t* name, const std::wstring& text)
{
    w << L" " << name << L"=\"";
    w.WriteEscaped(text);
    w << L"\"";
}

void NumberAttribute(XmlWriter& w, const wchar_t* name, std::uint32_t value)
{
    w << L" " << name << L"=\"" << static_cast<unsigned long>(value) << L"\"";
}

// The payload file, whole or not at all.
bool WritePayload(const Path& folder, const std::wstring& name, const std::uint8_t* bytes, std::size_t length)
{
    if (!IsInstallName(name))
        return false;
    Path target;
    if (!target.Combine(name, folder))
        return false;
    AtomicFile file;
    if (!file.Open(target, nullptr, true))
        return false;
    if (!file.Write(bytes, length)) {
        file.Abort();
        return false;
    }
    return file.Commit();
}

std::uint8_t* Compress(const std::vector<std::uint8_t>& bytes, std::uint32_t& length)
{
    // Returns an array that the caller owns, or null when compression fails, with its size in
    // length. The cast to 32 bits loses nothing because the data was read with the cap
    // kMaxForkBytes, 1,073,741,824 bytes.
    return ZCompressBuffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &length);
}

} // namespace

bool IsInstallName(const std::wstring& name)
{
    std::string bytes;
    // The length 2 is given because the literal would otherwise end at its NUL, and NUL would not
    // be looked for. Two bytes of the 255 are kept for the "._" prefix, so a name of 253 bytes in
    // UTF-8 passes and one of 254 fails.
    return !name.empty() && name != L"." && name != L".."
        && name.find_first_of(std::wstring(L"/\0", 2)) == std::wstring::npos && WideToUtf8(name, bytes)
        && bytes.size() + 2 <= kMaxFileNameBytes;
}

const wchar_t* InstallDomainWord(std::int32_t domain) { return Word(kDomains, domain); }
const wchar_t* InstallLocationWord(std::int32_t location) { return Word(kLocations, location); }
const wchar_t* InstallReplaceWord(std::int32_t replace) { return Word(kReplaces, replace); }

bool install_item::WritePayloads(const Path& folder)
{
    bool ok = true;
    // The child is called before ok is tested: with the operands turned round, the first failure
    // would keep the remaining children from being written.
    for (auto& child : children)
        ok = child->WritePayloads(folder) && ok;
    return ok;
}

bool install_item::AddToArchive(ArchiveWriter& archive)
{
    bool ok = true;
    for (auto& child : children)
        ok = child->AddToArchive(archive) && ok;
    return ok;
}

void install_item::ReadXml(const XmlElement& element, int depth)
{
    XmlAttributes attributes;
    if (element.GetAttributes(attributes)) {
        ReadWord(attributes, "location", kLocations, location);
        ReadWord(attributes, "domain", kDomains, domain);
        ReadWord(attributes, "replace", kReplaces, replace);
    }
    ReadChildren(element, depth);
}

void install_item::ReadChildren(const XmlElement& element, int depth)
{
    XmlChildren list;
    if (!element.GetChildren(list))
        return;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        XmlElement child;
        WString childName;
        if (!list.At(i, child) || !child.GetName(childName))
            continue;
        const std::wstring name = childName.Get() ? childName.Get() : L"";
        std::unique_ptr<install_item> made;
        if (name == L"install_file")
            made = std::make_unique<install_file>();
        else if (name == L"install_folder")
            made = std::make_unique<install_folder>();
        else
            continue;
        // With the limit of 32, an element at depth 31 may still have children, and those, read at
        // depth 32, may not. The refusal is stored on the object that holds the too-deep child,
        // not on the root, and siblings already read stay in the list.
        if (depth >= kMaxDepth) {
            refused = L"its folders are nested deeper than " + std::to_wstring(kMaxDepth) + L" levels";
            return;
        }
        made->ReadXml(child, depth + 1);
        children.push_back(std::move(made));
    }
}

bool install_item::WriteChildren(XmlWriter& writer) const
{
    bool ok = true;
    for (const auto& child : children)
        ok = child->WriteXml(writer) && ok;
    return ok;
}

bool install_item::WriteXml(XmlWriter& writer) const
{
    writer << L"<install_item";
    Attribute(writer, L"location", InstallLocationWord(location));
    Attribute(writer, L"domain", InstallDomainWord(domain));
    Attribute(writer, L"replace", InstallReplaceWord(replace));
    writer << L">\n";
    const bool ok = WriteChildren(writer);
    writer << L"</install_item>\n";
    return ok;
}

void install_folder::InitFromPath(const Path& path)
{
    name = path.GetFileName();
    ForkRef fork;
    FolderFinderInfo info;
    if (fork.SetPath(path) && GetFolderFinderInfo(fork, info))
        finder_flags = info.finderFlags;
}

void install_folder::ReadXml(const XmlElement& element, int depth)
{
    XmlAttributes attributes;
    if (element.GetAttributes(attributes)) {
        ReadName(attributes, "name", name, refused);
        ReadUnsigned(attributes, "fdflags", finder_flags);
    }
    ReadChildren(element, depth);
}

bool install_folder::WriteXml(XmlWriter& writer) const
{
    writer << L"<install_folder";
    EscapedAttribute(writer, L"name", name);
    NumberAttribute(writer, L"fdflags", finder_flags);
    writer << L" >\n";
    const bool ok = WriteChildren(writer);
    writer << L"</install_folder>\n";
    return ok;
}

// The forks are read here only to learn whether they hold bytes; the contents are dropped and
// WritePayloads reads them again from source. An empty fork gets no payload name.
void install_file::InitFromPath(const Path& path, InstallerPackage& package)
{
    source = path;
    name = path.GetFileName();
    ForkRef fork;
    FileFinderInfo info;
    if (fork.SetPath(path) && GetFileFinderInfo(fork, info)) {
        file_type = info.type;
        creator_type = info.creator;
        finder_flags = info.finderFlags;
    }
    std::string native;
    std::vector<std::uint8_t> data;
    has_data_payload = path.GetNativePath(native) && ReadRegularFile(native, kMaxForkBytes, &data) && !data.empty();
    if (has_data_payload)
        data_payload = package.NextDataFileName();
    std::string resource;
    has_resource_payload = ReadResourceFork(path, resource) && !resource.empty();
    if (has_resource_payload)
        resource_payload = package.NextDataFileName();
    cmp = true;
}

bool install_file::WritePayloads(const Path& folder)
{
    // An earlier call may have fallen back to storing raw bytes, so the flag starts over.
    cmp = true;
    bool ok = true;
    if (has_data_payload) {
        std::string native;
        std::vector<std::uint8_t> data;
        // A fork named in the description must be there: a package without
        // it would install a file cut short.
        if (!source.GetNativePath(native) || !ReadRegularFile(native, kMaxForkBytes, &data) || data.empty()) {
            ok = false;
        } else {
            std::uint32_t length = 0;
            std::unique_ptr<std::uint8_t[]> packed(Compress(data, length));
            // A failed compression is tried once more before the bytes are stored as they are and
            // cmp is cleared to say so.
            if (!packed)
                packed.reset(Compress(data, length));
            if (packed) {
                ok = WritePayload(folder, data_payload, packed.get(), length);
            } else {
                cmp = false;
                ok = WritePayload(folder, data_payload, data.data(), data.size());
            }
        }
    }
    if (has_resource_payload) {
        std::string resource;
        std::uint32_t length = 0;
        std::unique_ptr<std::uint8_t[]> packed;
        if (ReadResourceFork(source, resource) && !resource.empty())
            packed.reset(ZCompressBuffer(resource.data(), static_cast<std::uint32_t>(resource.size()), &length));
        // The resource payload has no raw fallback, because cmp speaks only for the data payload.
        // It is attempted even after a data failure, and ok comes last so that the earlier failure
        // is kept.
        ok = packed && WritePayload(folder, resource_payload, packed.get(), length) && ok;
    }
    return ok;
}

bool install_file::AddToArchive(ArchiveWriter& archive)
{
    auto* record = new ArchiveFileRecord;
    // The archive takes the file itself from source, not a payload. ReadXml does not set source,
    // so the object must have been set up by InitFromPath.
    record->SetPath(source);
    return WriteArchiveRecord(archive, record, true) > 0;
}

void install_file::ReadXml(const XmlElement& element, int depth)
{
    // Set before the attribute is looked for, so a description without cmp means a compressed data
    // payload.
    cmp = true;
    XmlAttributes attributes;
    if (element.GetAttributes(attributes)) {
        ReadName(attributes, "name", name, refused);
        ReadUnsigned(attributes, "file_type", file_type);
        ReadUnsigned(attributes, "creator_type", creator_type);
        ReadUnsigned(attributes, "fdflags", finder_flags);
        if (ReadName(attributes, "dname", data_payload, refused))
            has_data_payload = true;
        if (ReadName(attributes, "rname", resource_payload, refused))
            has_resource_payload = true;
        XmlElement value;
        if (attributes.GetAttribute("cmp", value))
            cmp = value.GetBool();
    }
    ReadChildren(element, depth);
}

bool install_file::WriteXml(XmlWriter& writer) const
{
    writer << L"<install_file";
    EscapedAttribute(writer, L"name", name);
    NumberAttribute(writer, L"file_type", file_type);
    NumberAttribute(writer, L"creator_type", creator_type);
    NumberAttribute(writer, L"fdflags", finder_flags);
    // A fork without a payload gets no attribute at all, and its absence is what tells ReadXml
    // that there is none.
    if (has_data_payload)
        EscapedAttribute(writer, L"dname", data_payload);
    if (has_resource_payload)
        EscapedAttribute(writer, L"rname", resource_payload);
    writer << L" cmp=\"" << (cmp ? L"true" : L"false") << L"\" />\n";
    return true;
}
