/*
 * Finds the outside players and template folders that publishing needs, and words the message when
 * one is missing. Each request picks a row of one table by its enum value and tries the same two
 * places in order. A player counts as found only when its resource really loads, while a template
 * needs only its folder to exist. When both places fail, a player's message first looks for a file
 * that is present but unusable, and falls back to naming what was expected and where.
 */
#include "publish/publish_components.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

#include "core/file_ops.h"
#include "core/resource_limits.h"
#include "core/system_reason.h"
#include "core/text_encoding.h"

namespace {

struct ComponentInfo {
    const wchar_t* title;
    std::uint32_t type; // 0: a folder
    std::int16_t id;
    const wchar_t* folder;
};

// Rows are indexed directly by PublishComponent, so their order must follow the enum. A row has
// either a type and id or a folder name, and the zero type decides which branch the lookups take.
const ComponentInfo kComponents[kPublishComponentCount] = {
    {L"Mac player", FourCC("SAfp"), 2200, nullptr},
    {L"Mac player resources", FourCC("SAfp"), 2201, nullptr},
    {L"Windows player", FourCC("SAfp"), 2202, nullptr},
    {L"screen saver template", 0, 0, L"ss_tmp"},
    {L"installer template", 0, 0, L"ssin_tmp"},
};

const wchar_t kWhereToChoose[] = L"The components folder is chosen in Preferences \u2192 Components.";

// The two places, in the order they are searched; either may be empty.
struct Places {
    Path places[2];
};

Places SearchPlaces(const Path& setting) { return Places{{PublishComponentsFolder(setting), GetResourceRoot()}}; }

std::wstring Expected(const ComponentInfo& info, const Places& where)
{
    // The Windows player gives "rsrc/SAfp/2202.*", the screen saver template "ss_tmp/".
    std::wstring item = info.type ? L"rsrc/SAfp/" + std::to_wstring(info.id) + L".*" : std::wstring(info.folder) + L"/";
    std::wstring text = std::wstring(L"The ") + info.title + L" was not found: expected " + item + L" in ";
    bool first = true;
    for (const Path& place : where.places) {
        if (place.IsEmpty())
            continue;
        if (!first)
            text += L" or in ";
        text += place.GetFullPath();
        first = false;
    }
    // Still true only when both places were empty, so the sentence would otherwise end in "in".
    if (first)
        text += L"the components folder";
    // Where the user can do something about it.
    return text + L"\n" + kWhereToChoose;
}

// What is wrong with a player that stands in the place but could not be
// taken (not a plain file, too large, unreadable); empty when there is
// none. The file of the id itself comes first, then "<id>.*" in name order,
// as the lookup takes them.
std::wstring PlayerProblem(const ComponentInfo& info, const Path& place)
{
    std::string folder;
    if (place.IsEmpty() || !place.GetNativePath(folder))
        return {};
    // Unpacks the code from its high byte down into the four letters of the folder name.
    char type[5] = {char(info.type >> 24), char(info.type >> 16), char(info.type >> 8), char(info.type), 0};
    folder += "/rsrc/" + std::string(type);
    const std::string stem = std::to_string(info.id);
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code passed, a folder that cannot be opened gives an empty range instead of
    // throwing, and so no problem to report.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // For id 2202 this takes "2202" and "2202.exe", but not "22021.exe" or a bare "2202.".
        if (name == stem
            || (name.size() > stem.size() + 1 && name.compare(0, stem.size(), stem) == 0 && name[stem.size()] == '.'))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
        [&stem](const std::string& a, const std::string& b) { return (a == stem) != (b == stem) ? a == stem : a < b; });
    for (const std::string& name : names) {
        const std::string native = folder + "/" + name;
        const std::wstring shown = std::wstring(L"The ") + info.title + L" \u201C" + Utf8ToWide(native) + L"\u201D";
        struct stat st;
        // stat follows links, so a link to a plain file passes and a dangling one is reported as
        // unreadable.
        if (::stat(native.c_str(), &st) != 0)
            return WithSystemReason(shown + L" could not be read.", errno);
        if (!S_ISREG(st.st_mode))
            return shown + L" is not a plain file.";
        if (st.st_size > kMaxAppResourceBytes)
            return shown + L" is larger than " + std::to_wstring(kMaxAppResourceBytes / (1024 * 1024))
                + L" MB, the most a player may be.";
        if (const int error = ReadProblem(native))
            return WithSystemReason(shown + L" could not be read.", error);
    }
    return {};
}

} // namespace

const wchar_t* PublishComponentTitle(PublishComponent which)
{
    return which >= 0 && which < kPublishComponentCount ? kComponents[which].title : L"";
}

Path PublishComponentsFolder(const Path& setting)
{
    if (!setting.IsEmpty())
        return Path(setting.GetFullPath());
    const Path data = Path::GetUserDataFolder();
    // The text is joined without adding a separator, so the data folder must already end in one.
    return data.IsEmpty() ? Path() : Path(data.GetText() + L"components/");
}

// A player is loaded and released at once, so asking costs a full load. An out-of-range value
// returns with nothing found and no message.
PublishComponentLookup FindPublishComponent(PublishComponent which, const Path& setting)
{
    PublishComponentLookup lookup;
    if (which < 0 || which >= kPublishComponentCount)
        return lookup;
    const ComponentInfo& info = kComponents[which];
    if (info.type) {
        AppResourceHandle handle = LoadPublishComponent(which, setting, &lookup);
        ReleaseAppResource(handle);
        return lookup;
    }
    const Places where = SearchPlaces(setting);
    for (const Path& place : where.places) {
        Path folder;
        if (!place.IsEmpty() && place.IsFolder() && folder.Combine(info.folder, place) && folder.IsFolder()) {
            lookup.found = true;
            lookup.location = folder;
            return lookup;
        }
    }
    lookup.expected = Expected(info, where);
    return lookup;
}

// The caller owns the returned handle. The lookup is reset first, so old results never survive; a
// folder component leaves it blank, without a message.
AppResourceHandle LoadPublishComponent(PublishComponent which, const Path& setting, PublishComponentLookup* lookup)
{
    PublishComponentLookup local;
    PublishComponentLookup& answer = lookup ? *lookup : local;
    answer = PublishComponentLookup();
    if (which < 0 || which >= kPublishComponentCount || !kComponents[which].type)
        return nullptr;
    const ComponentInfo& info = kComponents[which];
    const Places where = SearchPlaces(setting);
    // An unusable player in the first place does not end the search: the second may still supply
    // one.
    for (const Path& place : where.places) {
        ResourceFile file;
        AppResourceHandle handle = nullptr;
        if (!place.IsEmpty() && OpenResourceFile(place, &file) && GetResourceFrom(file, info.type, info.id, &handle)) {
            answer.found = true;
            answer.location = place;
            return handle;
        }
    }
    // A player that is there but unusable is named with what is wrong
    // with it: "not found" would send the user looking for a file they see.
    for (const Path& place : where.places) {
        // The first place with a problem wins, and an empty answer is simply overwritten by the
        // next.
        answer.expected = PlayerProblem(info, place);
        if (!answer.expected.empty())
            return nullptr;
    }
    answer.expected = Expected(info, where);
    return nullptr;
}
