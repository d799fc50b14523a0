/*
 * Reads the string file at the first lookup and answers later ones from memory. The public
 * functions both take the same mutex around the one shared table, and Load runs with it already
 * held. A reset puts back an unloaded table, so the next lookup reads the file again.
 */
#include "core/localized_strings.h"

#include <map>
#include <mutex>
#include <pugixml.hpp>

#include "core/path.h"
#include "core/text_encoding.h"
#include "core/wide_string.h"

namespace {

struct Table {
    bool loaded = false;
    std::map<std::int32_t, std::wstring> texts;
};

Table& TheTable()
{
    static Table table;
    return table;
}

std::mutex& TableMutex()
{
    static std::mutex m;
    return m;
}

// <strings><string key="10000">text</string>...</strings>, optionally inside
// the pseudo-root <xml> our other files use.
void Load(Table& table)
{
    // Set before anything can fail, so a missing or broken file is tried once and not at every
    // lookup.
    table.loaded = true;
    Path file = GetResourceRoot();
    if (file.IsEmpty())
        return;
    file.AddTrailingSlash();
    file.Assign(file.GetText() + L"strings/en.xml");
    std::string native;
    if (!file.GetNativePath(native) || !file.IsRegularFile())
        return;
    pugi::xml_document doc;
    if (!doc.load_file(native.c_str(), pugi::parse_default, pugi::encoding_utf8))
        return;
    pugi::xml_node strings = doc.child("strings");
    if (!strings)
        strings = doc.child("xml").child("strings");
    for (pugi::xml_node s : strings.children("string")) {
        const std::wstring key = Utf8ToWide(s.attribute("key").value());
        const wchar_t* end = nullptr;
        const long id = WideToLong(key.c_str(), 10, &end);
        // The whole key must be a number in range: an empty key or "12a" is skipped.
        if (end == key.c_str() || *end != 0 || id < INT32_MIN || id > INT32_MAX)
            continue;
        // A later entry with the same key replaces the earlier one.
        table.texts[static_cast<std::int32_t>(id)] = Utf8ToWide(s.text().get());
    }
}

} // namespace

std::optional<std::wstring> LookupLocalizedString(std::int32_t id)
{
    std::lock_guard<std::mutex> lock(TableMutex());
    Table& table = TheTable();
    if (!table.loaded)
        Load(table);
    auto it = table.texts.find(id);
    if (it == table.texts.end())
        return std::nullopt;
    // Returned as a copy, so it outlives a reset.
    return it->second;
}

void ResetLocalizedStrings()
{
    std::lock_guard<std::mutex> lock(TableMutex());
    TheTable() = Table();
}
