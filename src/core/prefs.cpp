/*
 * Keeps typed preference values in one in-process map for each file, and moves them between that
 * map and XML. Open loads the file unless the map holds unsaved changes, the getters and setters
 * work on the map alone, and Close writes the whole domain back. Two flags steer this: pending
 * belongs to the shared domain and stops a reload from losing changes, while dirty_ belongs to one
 * store and decides whether its Close saves. Each value is held as text with a kind, and a getter
 * accepts only its own kind.
 */
#include "core/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "core/file_ops.h"
#include "core/path.h"
#include "core/text_encoding.h"

namespace {

// These numbers index kKindNames, whose strings are written to the file, so both lists must keep
// the same order.
enum Kind { kString = 0, kInt = 1, kBool = 2, kData = 3 };
constexpr const char* kKindNames[] = {"string", "int", "bool", "data"};
// A preferences file is small; anything far larger is not ours.
constexpr size_t kMaxFileBytes = 4u * 1024 * 1024;

struct Value {
    int kind = kString;
    std::string text; // UTF-8, decimal, "true"/"false" or Base64
};

struct Domain {
    std::map<std::string, Value> values;
    bool pending = false; // changed since the file was read or written
    bool malformed = false; // the file on disk could not be read as ours
};

// Keyed by the full file path, so stores opened on the same domain and scope share one entry.
// Entries outlive the stores; there is no lock, so callers must not use stores from several
// threads at once.
std::map<std::string, Domain>& Domains()
{
    static std::map<std::string, Domain> domains;
    return domains;
}

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string EncodeBase64(const uint8_t* p, size_t n)
{
    std::string out;
    // Each 3 bytes become 4 characters, with '=' where the input ran out. The single byte 0x4D
    // gives v = 0x4D0000, whose 6-bit groups 19 and 16 are 'T' and 'Q', hence "TQ==".
    for (size_t i = 0; i < n; i += 3) {
        uint32_t v = uint32_t(p[i]) << 16;
        if (i + 1 < n)
            v |= uint32_t(p[i + 1]) << 8;
        if (i + 2 < n)
            v |= p[i + 2];
        out.push_back(kBase64[(v >> 18) & 63]);
        out.push_back(kBase64[(v >> 12) & 63]);
        out.push_back(i + 1 < n ? kBase64[(v >> 6) & 63] : '=');
        out.push_back(i + 2 < n ? kBase64[v & 63] : '=');
    }
    return out;
}

bool DecodeBase64(const std::string& text, std::vector<uint8_t>* out)
{
    out->clear();
    if (text.size() % 4 != 0)
        return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t v = 0;
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            int d;
            // Padding is accepted only in the last two places of the last group. It counts as zero
            // bits, and pad then tells how many bytes to hold back: "TQ==" gives pad 2 and one
            // byte.
            if (c == '=' && k >= 2 && i + 4 == text.size()) {
                d = 0;
                ++pad;
            } else {
                // strchr would find the terminating 0 of the alphabet and give 64, so a 0
                // character is refused first. Once a '=' has been seen, only another '=' may
                // follow.
                const char* at = (c == 0 || pad > 0) ? nullptr : std::strchr(kBase64, c);
                if (at == nullptr)
                    return false;
                d = int(at - kBase64);
            }
            v = (v << 6) | uint32_t(d);
        }
        out->push_back(uint8_t(v >> 16));
        if (pad < 2)
            out->push_back(uint8_t(v >> 8));
        if (pad < 1)
            out->push_back(uint8_t(v));
    }
    return true;
}

// NUL cannot travel through the file's text, so a key or string holding one
// is refused rather than cut short.
bool KeyText(const std::wstring& key, std::string* out)
{
    return key.find(L'\0') == std::wstring::npos && WideToUtf8(key, *out);
}

std::string HostName()
{
    char buffer[256] = {0};
    // The last byte is kept out of the call because a name cut short may come without a
    // terminating 0.
    if (gethostname(buffer, sizeof buffer - 1) != 0 || buffer[0] == 0)
        return "localhost";
    std::string host;
    for (const char* p = buffer; *p != 0; ++p) {
        const char c = *p;
        const bool plain
            = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
        // The name becomes part of a file name, so other characters are replaced: "pc/1" becomes
        // "pc_1".
        host.push_back(plain ? c : '_');
    }
    return host;
}

// Reads the domain's file into values; a missing file is an empty domain.
// False only when the file exists but cannot be read at all.
bool Load(const std::string& file, Domain* domain)
{
    domain->values.clear();
    domain->malformed = false;
    // O_NOFOLLOW makes a symbolic link in the file's place fail to open, which is reported as
    // false and not as an empty domain.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT;
    std::string data;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= kMaxFileBytes;
    if (ok) {
        char buffer[8192];
        ssize_t n;
        // The size from fstat is only a first check, since the file may grow while it is read. The
        // loop therefore stops past the limit too, and a read error leaves n at -1, which also
        // marks the file malformed.
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && data.size() <= kMaxFileBytes)
            data.append(buffer, size_t(n));
        ok = n == 0;
    }
    ::close(fd);
    if (!ok || data.size() > kMaxFileBytes) {
        domain->malformed = true;
        return true;
    }
    pugi::xml_document doc;
    // Without these two conversions, line ends in strings and tabs or line breaks in keys are read
    // back as they are instead of being normalised.
    const unsigned options
        = (pugi::parse_default | pugi::parse_escapes) & ~pugi::parse_eol & ~pugi::parse_wconv_attribute;
    pugi::xml_parse_result parsed = doc.load_buffer(data.data(), data.size(), options, pugi::encoding_utf8);
    pugi::xml_node prefs = doc.child("xml").child("prefs");
    if (!parsed || !prefs) {
        domain->malformed = true;
        return true;
    }
    for (pugi::xml_node node : prefs.children("value")) {
        Value value;
        const std::string type = node.attribute("type").value();
        // An unknown type leaves -1, which must not reach the map because Save uses the kind as an
        // index. Skipped entries are absent from the next save, and of two entries with one key
        // the later wins.
        value.kind = -1;
        for (int k = 0; k < 4; ++k)
            if (type == kKindNames[k])
                value.kind = k;
        if (value.kind < 0 || !node.attribute("key"))
            continue;
        value.text = node.text().get();
        domain->values[node.attribute("key").value()] = value;
    }
    return true;
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

bool Save(const std::string& file, Domain* domain)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("xml");
    root.append_attribute("version") = "1.0";
    root.append_attribute("encoding") = "UTF-8";
    pugi::xml_node prefs = root.append_child("prefs");
    for (const auto& [key, value] : domain->values) {
        pugi::xml_node node = prefs.append_child("value");
        node.append_attribute("key") = key.c_str();
        node.append_attribute("type") = kKindNames[value.kind];
        node.text() = value.text.c_str();
    }
    StringWriter writer;
    // The root is an ordinary element named xml, which Load looks up by that name, so pugixml is
    // told not to add a declaration of its own.
    doc.save(writer, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);

    const Path target(Utf8ToWide(file));
    const Path folder(target.GetParent(true));
    std::string folderNative;
    if (!folder.GetNativePath(folderNative))
        return false;
    // The configuration folder itself may not exist yet on a fresh account.
    std::error_code ec;
    // When the path ends in a slash, the first parent_path only removes it and the second gives
    // the folder above. The last folder is left to mkdir, so that it is created with mode 0700.
    std::filesystem::create_directories(std::filesystem::path(folderNative).parent_path().parent_path(), ec);
    ::mkdir(folderNative.c_str(), 0700);
    if (domain->malformed) {
        // Keep the unreadable file for the user instead of writing over it.
        const std::string aside = file + ".bad";
        // ENOENT is accepted because the file may have disappeared since it was loaded; there is
        // then nothing to keep.
        if (::rename(file.c_str(), aside.c_str()) != 0 && errno != ENOENT)
            return false;
        domain->malformed = false;
    }
    AtomicFile out;
    if (!out.Open(target, nullptr, true))
        return false;
    // Settings can hold the user's private data: only the user reads them.
    if (::fchmod(out.FileDescriptor(), 0600) != 0)
        out.SetFailed();
    const char* p = writer.out.data();
    size_t left = writer.out.size();
    // write may take only part of the data, so the loop moves on by what was taken and repeats
    // after an interrupting signal. A result of 0 is treated as a full disk, since retrying might
    // never end.
    while (left > 0) {
        ssize_t n = ::write(out.FileDescriptor(), p, left);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            out.SetFailed(n == 0 ? ENOSPC : errno);
            break;
        }
        p += n;
        left -= size_t(n);
    }
    if (!out.Commit())
        return false;
    ::chmod(file.c_str(), 0600);
    // Reached only after the commit, so after a failure the values stay pending and the next Open
    // uses them instead of the file.
    domain->pending = false;
    return true;
}

} // namespace

Prefs::Prefs() = default;

Prefs::~Prefs() { Close(); }

bool Prefs::Open(const wchar_t* applicationId, int32_t scope)
{
    if (IsOpen())
        Close();
    std::wstring id = applicationId != nullptr ? applicationId : kApplicationPrefsDomain;
    if (scope != 0 && scope != 1)
        return false;
    // A leading dot would make a hidden file, so such names are refused along with those that are
    // not a single component.
    if (!IsSingleComponentName(id) || id[0] == L'.')
        return false;
    std::string name;
    if (!WideToUtf8(id, name))
        return false;
    // On host "pc1" the domain "quillet" gives quillet.pc1.xml for scope 0 and quillet.xml for
    // scope 1.
    if (scope == 0)
        name += "." + HostName();
    name += ".xml";
    std::string folder;
    if (!Path::GetConfigFolder().GetNativePath(folder) || folder.empty())
        return false;
    if (folder.back() != '/')
        folder.push_back('/');
    const std::string file = folder + name;

    // A new entry starts with pending false, so the first Open of a domain reads its file.
    Domain& domain = Domains()[file];
    // Unsaved changes of another open store stay; otherwise the file is read
    // again, so changes made by another program are seen.
    if (!domain.pending && !Load(file, &domain)) {
        // Removing the entry keeps a failed load from leaving an empty domain behind.
        Domains().erase(file);
        return false;
    }
    domain_ = file;
    dirty_ = false;
    return true;
}

bool Prefs::Close()
{
    // The store's own flag is tested here, not the domain's, so a store that only read does not
    // write what another one changed.
    if (!IsOpen() || !dirty_)
        return false;
    bool ok = Save(domain_, &Domains()[domain_]);
    if (!ok)
        lastError_ = kPrefsErrorSync;
    // The store closes even if the save failed; the values remain in the shared map.
    domain_.clear();
    dirty_ = false;
    return ok;
}

bool Prefs::Store(const std::wstring& key, int32_t keyError, int kind, std::string text)
{
    std::string k;
    // The key is checked before the store's state, so a bad key sets the error code even on a
    // closed store, while a closed store alone sets none.
    if (!KeyText(key, &k)) {
        lastError_ = keyError;
        return false;
    }
    if (!IsOpen())
        return false;
    Domain& domain = Domains()[domain_];
    // Replaces kind and text together, so a key holds one value: setting an int over a string
    // makes the string unreadable.
    domain.values[k] = Value{kind, std::move(text)};
    domain.pending = true;
    dirty_ = true;
    return true;
}

namespace {

const Value* Find(const std::string& domainFile, const std::wstring& key, int kind)
{
    if (domainFile.empty())
        return nullptr;
    std::string k;
    if (!KeyText(key, &k))
        return nullptr;
    // Uses find and not operator[], so that reading never creates a domain. The pointer returned
    // is good only until the domain is reloaded or the key is set again, so the getters use it at
    // once.
    auto d = Domains().find(domainFile);
    if (d == Domains().end())
        return nullptr;
    auto v = d->second.values.find(k);
    if (v == d->second.values.end() || v->second.kind != kind)
        return nullptr;
    return &v->second;
}

} // namespace

uint32_t Prefs::GetData(const std::wstring& key, void* buffer, uint32_t capacity) const
{
    const Value* v = Find(domain_, key, kData);
    std::vector<uint8_t> bytes;
    // Copying is all or nothing: 10 stored bytes with a capacity of 8 give 0. Stored data of zero
    // length also gives 0, just like a missing key.
    if (v == nullptr || !DecodeBase64(v->text, &bytes) || bytes.size() > capacity || bytes.empty() || buffer == nullptr)
        return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return uint32_t(bytes.size());
}

bool Prefs::SetData(const std::wstring& key, const void* bytes, uint32_t length)
{
    // Null bytes with any length are stored as empty data, so the encoder never reads through the
    // pointer.
    if (bytes == nullptr)
        length = 0;
    return Store(key, kPrefsErrorDataKey, kData, EncodeBase64(static_cast<const uint8_t*>(bytes), length));
}

bool Prefs::GetBool(const std::wstring& key, bool* value) const
{
    const Value* v = Find(domain_, key, kBool);
    if (v == nullptr || value == nullptr || (v->text != "true" && v->text != "false"))
        return false;
    *value = v->text == "true";
    return true;
}

bool Prefs::SetBool(const std::wstring& key, bool value)
{
    return Store(key, kPrefsErrorBoolKey, kBool, value ? "true" : "false");
}

bool Prefs::GetInt(const std::wstring& key, int32_t* value) const
{
    const Value* v = Find(domain_, key, kInt);
    if (v == nullptr || value == nullptr)
        return false;
    // Parsing in 64 bits lets the range check refuse "2147483648" instead of wrapping it.
    // Comparing ptr with end refuses trailing text such as "12x".
    int64_t parsed = 0;
    const char* begin = v->text.data();
    const char* end = begin + v->text.size();
    auto [ptr, ec] = std::from_chars(begin, end, parsed);
    if (ec != std::errc() || ptr != end || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    *value = int32_t(parsed);
    return true;
}

bool Prefs::SetInt(const std::wstring& key, int32_t value)
{
    // The longest value, -2147483648, takes 11 characters, so the conversion always fits.
    char buffer[16];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Store(key, kPrefsErrorIntKey, kInt, std::string(buffer, ptr));
}

bool Prefs::GetString(const std::wstring& key, std::wstring* value) const
{
    const Value* v = Find(domain_, key, kString);
    if (v == nullptr || value == nullptr)
        return false;
    *value = Utf8ToWide(v->text);
    return true;
}

bool Prefs::GetString(const std::wstring& key, wchar_t* buffer, uint32_t capacity) const
{
    if (buffer == nullptr || capacity == 0)
        return false;
    std::wstring text;
    if (!GetString(key, &text))
        return false;
    // A longer string is cut, not refused: "hello" with capacity 3 gives "hel" and writes the 0 at
    // index 3.
    const size_t n = text.size() < capacity ? text.size() : capacity;
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return true;
}

bool Prefs::SetString(const std::wstring& key, const std::wstring& value)
{
    std::string k, text;
    // The key is tested here as well as in Store so that its error code comes before the one for a
    // bad value.
    if (!KeyText(key, &k)) {
        lastError_ = kPrefsErrorStringKey;
        return false;
    }
    if (value.find(L'\0') != std::wstring::npos || !WideToUtf8(value, text)) {
        lastError_ = kPrefsErrorStringValue;
        return false;
    }
    return Store(key, kPrefsErrorStringKey, kString, std::move(text));
}

// Unsaved changes are dropped too, and a store still open finds no values afterwards.
void ResetPrefsForTests() { Domains().clear(); }
