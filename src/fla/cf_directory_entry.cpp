/*
 * Keeps the 128-byte directory image of a storage, stream or root in step with its typed fields,
 * since the setters write their bytes at once. A storage also collects children while the file is
 * put together and refuses a second one of the same name. BuildTree then turns that list into
 * child and sibling ids, which it takes from Index(), so the children need their indexes before it
 * runs and the images must be written after it.
 */
#include "fla/cf_directory_entry.h"

#include <algorithm>

CfDirectoryEntry::CfDirectoryEntry()
    : image_(128, 0x00)
{
    // -1 means no neighbour; left at the zero fill, these ids would name entry 0.
    left_sibling_.Set(-1, image_);
    right_sibling_.Set(-1, image_);
    child_.Set(-1, image_);
    clsid_.Write(image_, 80);
    state_bits_.Set(0, image_);
    creation_low_.Set(0, image_);
    creation_high_.Set(0, image_);
    modification_low_.Set(0, image_);
    modification_high_.Set(0, image_);
    size_.Set(0, image_);
    // Start sector, type and colour stay 0: an entry in this state is what
    // the directory uses to fill its last sector.
    SetName(std::wstring());
}

void CfDirectoryEntry::SetRightSibling(CfDirectoryEntry* entry)
{
    right_link_ = entry;
    right_sibling_.Set(entry ? entry->Index() : -1, image_);
}

void CfDirectoryEntry::SetLeftSibling(CfDirectoryEntry* entry)
{
    left_link_ = entry;
    left_sibling_.Set(entry ? entry->Index() : -1, image_);
}

// Name() returns the text cut to 31 characters too. For "Root Entry" n is 10: bytes 0 to 19 take
// the name, 20 to 63 are cleared so that nothing of a longer earlier name remains, and the length
// field gets (10 + 1) * 2 = 22, counting the terminator.
void CfDirectoryEntry::SetName(const std::wstring& text)
{
    const std::size_t n = std::min(text.size(), kCfMaxNameLength);
    name_ = text.substr(0, n);
    for (std::size_t i = 0; i < n; ++i) {
        // Only the low 16 bits of a character fit a UTF-16 unit.
        const auto unit = static_cast<std::uint32_t>(text[i]) & 0xFFFF;
        image_[2 * i] = static_cast<std::uint8_t>(unit);
        image_[2 * i + 1] = static_cast<std::uint8_t>(unit >> 8);
    }
    CfFillRange(image_, 2 * n, 64, 0x00);
    name_length_.Set(static_cast<std::int16_t>((n + 1) * 2), image_);
}

void CfDirectoryEntry::SetClsid(const ::Clsid* clsid)
{
    if (clsid) {
        clsid_ = *clsid;
        clsid_.Write(image_, 80);
    } else {
        CfFillRange(image_, 80, 96, 0x00);
    }
}

CfStreamEntry::CfStreamEntry(const std::wstring& name, std::int32_t size)
{
    SetName(name);
    SetSize(size);
    SetColour(1);
    SetType(2);
}

CfStorageEntry::CfStorageEntry(const std::wstring& name)
{
    SetName(name);
    SetSize(0);
    SetType(1);
    SetStartSector(0);
    SetColour(1);
}

void CfStorageEntry::AddChild(CfDirectoryEntry* entry)
{
    if (!entry)
        return;
    if (std::find(child_names_.begin(), child_names_.end(), entry->Name()) != child_names_.end())
        return;
    // The two lists are not parallel: RenameChild moves a name to the end, so never use an index
    // from one in the other.
    child_names_.push_back(entry->Name());
    children_.push_back(entry);
}

bool CfStorageEntry::RemoveChild(CfDirectoryEntry* entry)
{
    auto it = std::find(children_.begin(), children_.end(), entry);
    if (it == children_.end())
        return false;
    children_.erase(it);
    // This searches for the current name, so a child must be renamed through RenameChild;
    // otherwise its old name would stay and block a later AddChild.
    auto name = std::find(child_names_.begin(), child_names_.end(), entry->Name());
    if (name != child_names_.end())
        child_names_.erase(name);
    return true;
}

bool CfStorageEntry::RenameChild(CfDirectoryEntry* entry, const std::wstring& new_name)
{
    if (!entry)
        return false;
    const std::wstring old_name = entry->Name();
    entry->SetName(new_name);
    // Read back because SetName may have cut the name: two names that differ only after the 31st
    // character collide here. On a collision the old name is restored, leaving entry and list as
    // they were.
    const std::wstring stored = entry->Name();
    if (std::find(child_names_.begin(), child_names_.end(), stored) != child_names_.end()) {
        entry->SetName(old_name);
        return false;
    }
    child_names_.push_back(stored);
    auto old = std::find(child_names_.begin(), child_names_.end(), old_name);
    if (old != child_names_.end())
        child_names_.erase(old);
    return true;
}

void CfStorageEntry::BuildTree()
{
    if (children_.empty())
        return;
    std::vector<CfDirectoryEntry*> sorted = children_;
    // Shorter names first, then code by code: the order the format asks of
    // a storage's sibling tree.
    std::stable_sort(sorted.begin(), sorted.end(), [](const CfDirectoryEntry* a, const CfDirectoryEntry* b) {
        if (a->Name().size() != b->Name().size())
            return a->Name().size() < b->Name().size();
        return a->Name() < b->Name();
    });
    const std::size_t n = sorted.size();
    // With five children k is 2: the storage points at entry 2, whose left chain is 1, 0 and right
    // chain 3, 4. With one child k is 0 and both its links end up empty.
    const std::size_t k = n / 2;
    SetChild(sorted[k]->Index());
    // Smaller names hang as a chain to the left of the middle one, larger
    // names as a chain to its right.
    sorted[0]->SetLeftSibling(nullptr);
    sorted[0]->SetRightSibling(nullptr);
    for (std::size_t i = 1; i < k; ++i) {
        sorted[i]->SetLeftSibling(sorted[i - 1]);
        sorted[i]->SetRightSibling(nullptr);
    }
    if (k > 0)
        sorted[k]->SetLeftSibling(sorted[k - 1]);
    for (std::size_t i = k; i + 1 < n; ++i)
        sorted[i]->SetRightSibling(sorted[i + 1]);
    for (std::size_t i = k + 1; i < n; ++i)
        sorted[i]->SetLeftSibling(nullptr);
    sorted[n - 1]->SetRightSibling(nullptr);
}

CfRootEntry::CfRootEntry()
    : CfStorageEntry(L"Root Entry")
{
    // The storage constructor has already run, so these calls replace its type 1 and start sector
    // 0. -2 is the end-of-chain mark, kept until CfMiniStream sets a start sector.
    SetColour(1);
    SetType(5);
    SetStartSector(-2);
}
