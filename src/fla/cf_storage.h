// The tree of storages and streams of a compound file, and the contents of
// a stream cut into 512-byte sectors or 64-byte mini sectors.
#pragma once

#include "fla/cf_directory_entry.h"
#include "fla/cf_object.h"
#include "fla/cf_sectors.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CfCore;
class CfNamePath;
class CfStorageNode;
class CfStreamNode;

// Would supply the bytes of a stream made from a size alone. Nothing in the
// application creates such streams; a list made this way writes nothing.
using CfProducer = std::function<void(CfOutput&)>;

class CfSectorList : public CfSectorUser, public CfSectorSource {
public:
    std::uint32_t SectorCount() const override;
    void SetStartSector(std::int32_t) override { }
    void WriteSectors(CfOutput& output) override;

    std::vector<CfDataSector*> items_;
    CfNamePath* path_ = nullptr;
    std::wstring name_;
    std::int32_t size_ = -1;
    CfProducer producer_;
};

class CfMiniSectorList : public CfObject {
public:
    std::vector<CfMiniSector*> items_;
    CfNamePath* path_ = nullptr;
    std::wstring name_;
    std::int32_t size_ = -1;
    CfProducer producer_;
};

class CfStreamData : public CfSectorUser, public CfSectorSource {
public:
    // Reads the input to its end into data sectors, then keeps them as
    // sectors or, below the cut-off, as mini sectors.
    CfStreamData(const std::wstring& name, CfInput& input);
    CfStreamData(CfNamePath* path, const std::wstring& name, std::int32_t size, CfProducer producer);

    std::uint32_t SectorCount() const override { return sectors_.SectorCount(); }
    void SetStartSector(std::int32_t sector) override { entry_->SetStartSector(sector); }
    void WriteSectors(CfOutput& output) override { sectors_.WriteSectors(output); }
    std::vector<CfMiniSector*> MiniSectors() const { return mini_sectors_.items_; }
    CfStreamEntry* Entry() const { return entry_; }
    std::int32_t Size() const { return size_; }

private:
    CfStreamEntry* entry_ = nullptr;
    std::int32_t size_ = 0;
    CfMiniSectorList mini_sectors_;
    CfSectorList sectors_;
};

// Cuts the data sectors of a small stream into its ceil(size / 64) mini
// sectors.
std::vector<CfMiniSector*> BuildMiniSectors(const std::vector<CfDataSector*>& sectors, std::int32_t size);

class CfEntryNode : public CfEntry {
public:
    CfEntryNode(CfDirectoryEntry* entry, CfStorageNode* parent)
        : entry_(entry)
        , parent_(parent)
    {
    }

    virtual std::wstring Name() const { return entry_->Name(); }
    virtual bool IsStorage() const { return false; }
    virtual bool IsStream() const { return false; }
    virtual CfStorageNode* Parent() const { return parent_; }
    virtual bool Delete();
    virtual bool Rename(const std::wstring& new_name);
    virtual CfDirectoryEntry* DirectoryEntry() const { return entry_; }
    virtual bool IsRoot() const { return parent_ == nullptr; }
    virtual bool MayDelete() const { return false; }

protected:
    CfDirectoryEntry* entry_;
    CfStorageNode* parent_;
};

class CfStreamNode : public CfEntryNode {
public:
    CfStreamNode(CfStreamEntry* entry, CfStorageNode* parent);
    bool IsStream() const override { return true; }
    bool MayDelete() const override { return true; }
    std::int32_t Size() const { return entry_->Size(); }
    CfStreamData* StreamData() const { return stream_data_; }

private:
    CfStreamData* stream_data_;
};

class CfStorageNode : public CfEntryNode {
public:
    // Builds the whole subtree of the entry's children at once.
    CfStorageNode(CfStorageEntry* entry, CfCore* file, CfStorageNode* parent);
    ~CfStorageNode() override;

    bool IsStorage() const override { return true; }
    // Only an empty storage may go, so nothing is left hanging under it.
    bool MayDelete() const override { return children_.empty(); }

    virtual bool HasChildren() const { return !children_.empty(); }
    virtual std::size_t EntryCount() const { return children_.size(); }
    virtual CfEntryNode* FindEntry(const std::wstring* name) const;
    CfEntryNode* FindEntry(const std::wstring& name) const { return FindEntry(&name); }
    virtual CfStreamNode* CreateStream(const std::wstring& name, CfInput& input);
    virtual CfStreamNode* CreateStream(const std::wstring& name, std::int32_t size, CfProducer producer);
    virtual CfStorageNode* CreateStorage(const std::wstring& name);
    virtual const ::Clsid& StorageClsid() const { return entry_->Clsid(); }
    virtual void SetStorageClsid(const ::Clsid* clsid) { entry_->SetClsid(clsid); }

    CfStreamNode* AddStreamData(CfStreamData* data);
    bool DeleteEntry(CfEntryNode* node);
    bool RenameEntry(const std::wstring& old_name, const std::wstring& new_name);
    const CfNamePath& Path() const { return *path_; }

private:
    CfStorageEntry* StorageEntry() const { return static_cast<CfStorageEntry*>(entry_); }

    std::map<std::wstring, CfEntryNode*> children_;
    CfCore* file_;
    CfNamePath* path_;
};
