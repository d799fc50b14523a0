// The recent project files: an ordered list of full paths, most recent
// first, of which the first `capacity` are shown and stored. Entries beyond
// the capacity stay in the list, hidden, until it is cleared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/path.h"

class Prefs;

class RecentPathList {
public:
    static constexpr int32_t kDefaultCapacity = 5;
    static constexpr int32_t kMaxCapacity = 10;

    RecentPathList() = default;
    RecentPathList(const RecentPathList&) = delete;
    RecentPathList& operator=(const RecentPathList&) = delete;

    // Puts the path's full form at the front; an equal entry among the shown
    // ones is taken out first. Paths compare exactly: two names that differ
    // only in case are two files here.
    bool Add(const Path& path);
    // Forgets every entry; the capacity goes back to 5.
    void Clear();
    // The entry at the index, null outside the list.
    const Path* At(int32_t index) const;
    // Clears, takes the other's capacity, then adds the other's entries from
    // its front to its back (so the order turns round).
    void Assign(const RecentPathList& other);

    // The capacity under "<key>_max", then entries "<key>_1" on, stopping at
    // the first absent one; an entry that names nothing on disk is skipped.
    bool Load(const Prefs& prefs, const std::wstring& key);
    // The capacity, then entry n = the (count - n)th from the front, for n up
    // to min(capacity, count).
    bool Save(Prefs& prefs, const std::wstring& key) const;

    int32_t Count() const { return int32_t(entries.size()); }
    int32_t capacity = kDefaultCapacity;

private:
    std::vector<std::unique_ptr<Path>> entries;
};
