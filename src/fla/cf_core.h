// The core of a compound file: the directory, the streams in the order of
// their creation and the root of the storage tree; it writes the whole
// document in one pass once every size is known.
#pragma once

#include "fla/cf_directory_entry.h"
#include "fla/cf_object.h"
#include "fla/cf_sectors.h"

#include <string>
#include <vector>

class CfEntryNode;
class CfStorageNode;
class CfStreamData;
class CfStreamNode;

class CfNamePath : public CfObject {
public:
    CfNamePath() = default;
    CfNamePath(const CfNamePath& other) = default;
    void Add(const std::wstring& name) { names_.push_back(name); }
    std::size_t Count() const { return names_.size(); }
    // Throws std::out_of_range when index is not below Count().
    std::wstring Item(std::size_t index) const { return names_.at(index); }
    std::wstring ToText() const override;

private:
    std::vector<std::wstring> names_;
};

// Build turns the entry list into sectors. The sector count comes from the last build, so entries
// added later do not show in it until Build runs again.
class CfDirectoryTable : public CfSectorUser, public CfSectorSource {
public:
    CfDirectoryTable();

    std::uint32_t SectorCount() const override { return static_cast<std::uint32_t>(sectors_.size()); }
    void SetStartSector(std::int32_t sector) override { start_sector_ = sector; }
    std::int32_t StartSector() const { return start_sector_; }
    CfRootEntry* RootEntry() const { return root_; }
    void AddEntry(CfDirectoryEntry* entry) { entries_.push_back(entry); }
    void RemoveEntry(CfDirectoryEntry* entry);
    const std::vector<CfDirectoryEntry*>& Entries() const { return entries_; }
    void Build();
    void WriteSectors(CfOutput& output) override;

private:
    // Stays at the end-of-chain mark until a chain is allocated.
    std::int32_t start_sector_ = kCfEndOfChain;
    // The constructor puts it first in entries_, so Build gives it index 0.
    CfRootEntry* root_;
    std::vector<CfDirectoryEntry*> entries_;
    // Made anew from entries_ by each Build, with the padding entries included.
    std::vector<CfDirectorySector*> sectors_;
};

class CfCore : public CfObject {
public:
    CfStorageNode* RootNode();
    CfStreamNode* CreateStream(const std::wstring& name, CfInput& input);
    // Lists the stream for writing and its entry in the directory. AddEntry does the directory
    // part alone, so stream data added that way would not be written.
    void AddStreamData(CfStreamData* data);
    void AddEntry(CfDirectoryEntry* entry) { directory_.AddEntry(entry); }
    void RemoveEntry(CfEntryNode* node);
    void WriteDocument(CfOutput& output);

    CfDirectoryTable& Directory() { return directory_; }
    const std::vector<CfStreamData*>& Streams() const { return streams_; }

private:
    CfDirectoryTable directory_;
    // Their order fixes both the sector allocation and the order of writing, so it must not change
    // between the two.
    std::vector<CfStreamData*> streams_;
    // Null until RootNode is first called.
    CfStorageNode* root_ = nullptr;
};
