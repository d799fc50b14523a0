/*
 * Collects a compound file's directory entries and streams in memory and writes them out in one
 * pass. Writing first numbers the entries and cuts the directory into sectors, then gives each
 * piece its chain of sectors, and only then emits bytes, in the same order as the chains were
 * given. A change to one of these two orders has to be made in the other as well.
 */
#include "fla/cf_core.h"

#include "fla/cf_storage.h"

#include <algorithm>

std::wstring CfNamePath::ToText() const
{
    // The separator goes between names only: "a" and "b" give "a/b", and an empty path gives an
    // empty text.
    std::wstring text;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (i > 0)
            text += L'/';
        text += names_[i];
    }
    return text;
}

CfDirectoryTable::CfDirectoryTable()
    : root_(CfNew<CfRootEntry>())
{
    entries_.push_back(root_);
}

// An entry that is not listed is ignored. Later entries move up one place, so indexes already
// given are stale until the next Build.
void CfDirectoryTable::RemoveEntry(CfDirectoryEntry* entry)
{
    auto it = std::find(entries_.begin(), entries_.end(), entry);
    if (it != entries_.end())
        entries_.erase(it);
}

void CfDirectoryTable::Build()
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_[i]->SetIndex(static_cast<std::int32_t>(i));
    // Four entries fill a sector: five entries are padded to eight and give two sectors.
    std::vector<CfDirectoryEntry*> working = entries_;
    // Unused entries complete the last sector; they stay out of the entry
    // list and keep index -1.
    while (working.size() % 4 != 0)
        working.push_back(CfNew<CfDirectoryEntry>());
    sectors_.clear();
    for (std::size_t j = 0; j < working.size(); j += 4)
        sectors_.push_back(CfNew<CfDirectorySector>(working, j));
    for (CfDirectoryEntry* entry : entries_)
        entry->BuildTree();
}

void CfDirectoryTable::WriteSectors(CfOutput& output)
{
    for (CfDirectorySector* sector : sectors_)
        sector->WriteTo(output);
}

CfStorageNode* CfCore::RootNode()
{
    if (!root_)
        root_ = CfNew<CfStorageNode>(directory_.RootEntry(), this, nullptr);
    return root_;
}

CfStreamNode* CfCore::CreateStream(const std::wstring& name, CfInput& input)
{
    return RootNode()->CreateStream(name, input);
}

void CfCore::AddStreamData(CfStreamData* data)
{
    streams_.push_back(data);
    directory_.AddEntry(data->Entry());
}

void CfCore::RemoveEntry(CfEntryNode* node)
{
    directory_.RemoveEntry(node->DirectoryEntry());
    if (node->IsStream()) {
        auto* data = static_cast<CfStreamNode*>(node)->StreamData();
        auto it = std::find(streams_.begin(), streams_.end(), data);
        if (it != streams_.end())
            streams_.erase(it);
    }
}

void CfCore::WriteDocument(CfOutput& output)
{
    // Must come before allocation: until Build has run, the directory reports the sector count of
    // the previous build, or zero.
    directory_.Build();
    CfMiniStream mini_stream(streams_, directory_.RootEntry());
    CfAllocationTable fat;

    // Sectors are handed out in the order the pieces are written below, so
    // each piece lands where its sector numbers say.
    auto allocate = [&fat](CfSectorUser& piece) {
        // A piece with no sectors takes no chain and keeps the start sector it had.
        const std::uint32_t n = piece.SectorCount();
        if (n != 0)
            piece.SetStartSector(fat.AllocateChain(n));
    };
    for (CfStreamData* stream : streams_)
        allocate(*stream);
    allocate(directory_);
    allocate(mini_stream);
    allocate(mini_stream.MiniFat());
    // Comes after all the chains, since the table's own sectors are written behind those pieces.
    const std::int32_t first_fat = fat.AllocateTableSectors();

    CfHeader header;
    const std::vector<CfTableSector*> difat = header.SetFatSectors(fat.SectorCount(), first_fat);
    header.SetFirstDirectorySector(directory_.StartSector());
    header.SetFirstMiniFatSector(mini_stream.MiniFat().StartSector());
    header.SetMiniFatSectorCount(static_cast<std::int32_t>(mini_stream.MiniFatSectorCount()));

    header.WriteTo(output);
    for (CfStreamData* stream : streams_)
        stream->WriteSectors(output);
    directory_.WriteSectors(output);
    mini_stream.WriteSectors(output);
    mini_stream.MiniFat().WriteSectors(output);
    fat.WriteSectors(output);
    for (CfTableSector* sector : difat)
        sector->WriteTo(output);
}
