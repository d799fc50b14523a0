/*
 * Keeps recent paths in a vector with the newest at the front. Save numbers the entries from the
 * back, and Load passes them to Add in rising number, each going to the front, so a list within
 * its capacity comes back in the order it had.
 */
#include "recent_path_list.h"

#include <algorithm>

#include "core/prefs.h"

namespace {

// Longer stored paths are not ours (the store holds at most 256 characters).
constexpr size_t kMaxStoredPath = 256;

// The cut to 32 characters can take off the number: a key needs to be at most 29 long for "_10" to
// survive.
std::wstring EntryKey(const std::wstring& key, int32_t n) { return (key + L"_" + std::to_wstring(n)).substr(0, 32); }

} // namespace

bool RecentPathList::Add(const Path& path)
{
    // Copied out first, so `path` may refer to the very entry erased below.
    const std::wstring full = path.GetFullPath();
    // With 8 entries and a capacity of 5 only the first 5 are compared; a negative capacity counts
    // as 0.
    const size_t shown = std::min(entries.size(), size_t(std::max(capacity, 0)));
    for (size_t i = 0; i < shown; ++i) {
        if (entries[i]->GetFullPath() == full) {
            entries.erase(entries.begin() + std::ptrdiff_t(i));
            break;
        }
    }
    entries.insert(entries.begin(), std::make_unique<Path>(full));
    return true;
}

void RecentPathList::Clear()
{
    entries.clear();
    capacity = kDefaultCapacity;
}

const Path* RecentPathList::At(int32_t index) const
{
    if (index < 0 || size_t(index) >= entries.size())
        return nullptr;
    return entries[size_t(index)].get();
}

void RecentPathList::Assign(const RecentPathList& other)
{
    // Clearing first would empty the source too.
    if (&other == this)
        return;
    Clear();
    capacity = other.capacity;
    for (const auto& entry : other.entries)
        Add(*entry);
}

bool RecentPathList::Load(const Prefs& prefs, const std::wstring& key)
{
    int32_t stored = 0;
    // A capacity the preferences dialog could not have set is not used.
    if (prefs.GetInt(key + L"_max", &stored) && stored >= 0 && stored <= kMaxCapacity)
        capacity = stored;
    for (int32_t n = 1; n <= capacity; ++n) {
        std::wstring value;
        if (!prefs.GetString(EntryKey(key, n), &value))
            break;
        if (value.empty() || value.size() > kMaxStoredPath || value[0] != L'/'
            || value.find(L'\0') != std::wstring::npos)
            continue;
        Path path(value);
        if (path.Exists())
            Add(path);
    }
    return true;
}

bool RecentPathList::Save(Prefs& prefs, const std::wstring& key) const
{
    prefs.SetInt(key + L"_max", capacity);
    const int32_t count = std::min(std::max(capacity, 0), Count());
    // With 3 entries and a capacity of 5, number 1 holds entries[2] and number 3 holds entries[0],
    // the newest.
    for (int32_t n = 1; n <= count; ++n)
        prefs.SetString(EntryKey(key, n), entries[size_t(Count() - n)]->GetFullPath());
    return true;
}
