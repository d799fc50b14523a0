/*
 * Keeps a compound file's storages and streams as a tree of nodes and cuts stream contents into
 * sectors. A new stream is first gathered by CfStreamData, which makes its directory entry and
 * files the bytes as normal or mini sectors; AddStreamData then links it into the parent entry,
 * the CfCore and the node's name map. The map and the directory entry describe the same children,
 * so nodes pass Delete and Rename to their parent storage, which changes the entry first and the
 * map after it.
 */
#include "fla/cf_storage.h"

#include "fla/cf_core.h"

std::uint32_t CfSectorList::SectorCount() const
{
    // Widening to 64 bits keeps size_ + 511 from overflowing for sizes near the 32-bit limit; 513
    // bytes give 1024 / 512 = 2 sectors.
    if (producer_)
        return static_cast<std::uint32_t>((static_cast<std::int64_t>(size_) + 511) / 512);
    return static_cast<std::uint32_t>(items_.size());
}

void CfSectorList::WriteSectors(CfOutput& output)
{
    if (producer_)
        return;
    for (CfDataSector* sector : items_)
        sector->WriteTo(output);
}

std::vector<CfMiniSector*> BuildMiniSectors(const std::vector<CfDataSector*>& sectors, std::int32_t size)
{
    CfMemoryOutput output;
    for (CfDataSector* sector : sectors)
        sector->WriteTo(output);
    const CfBytes bytes = output.ToBytes();
    std::vector<CfMiniSector*> mini;
    // The count follows size, not the length of bytes, so anything the sectors write beyond the
    // data adds no mini sector. For 100 bytes it is 163 / 64 = 2.
    const std::size_t count = (static_cast<std::size_t>(size) + kCfMiniSectorSize - 1) / kCfMiniSectorSize;
    for (std::size_t i = 0; i < count; ++i)
        mini.push_back(CfNew<CfMiniSector>(bytes, i));
    return mini;
}

CfStreamData::CfStreamData(const std::wstring& name, CfInput& input)
{
    std::vector<CfDataSector*> read;
    // Only a sector that reports itself partial ends the loop, and that one may be empty; it is
    // then neither kept nor counted.
    for (;;) {
        CfDataSector* sector = CfNew<CfDataSector>(input);
        if (sector->ByteCount() > 0) {
            read.push_back(sector);
            size_ += static_cast<std::int32_t>(sector->ByteCount());
        }
        if (sector->IsPartial())
            break;
    }
    entry_ = CfNew<CfStreamEntry>(name, size_);
    // CfStreamNode's constructor copies this link out of the entry, so it must be set before a
    // node is made.
    entry_->stream_data_ = this;
    // Only one of the two lists is filled. For a small stream sectors_ stays empty, so
    // SectorCount() gives 0 and the contents are reached through MiniSectors().
    if (entry_->IsSmall()) {
        mini_sectors_.items_ = BuildMiniSectors(read, size_);
        mini_sectors_.size_ = -1;
    } else {
        sectors_.items_ = read;
        sectors_.size_ = -1;
    }
}

CfStreamData::CfStreamData(CfNamePath* path, const std::wstring& name, std::int32_t size, CfProducer producer)
    : size_(size)
{
    entry_ = CfNew<CfStreamEntry>(name, size);
    entry_->stream_data_ = this;
    if (entry_->IsSmall()) {
        mini_sectors_.path_ = path;
        mini_sectors_.name_ = name;
        mini_sectors_.size_ = size;
        mini_sectors_.producer_ = std::move(producer);
    } else {
        sectors_.path_ = path;
        sectors_.name_ = name;
        sectors_.size_ = size;
        sectors_.producer_ = std::move(producer);
    }
}

bool CfEntryNode::Delete()
{
    // The root test comes first because the root has no parent_ to call below.
    if (IsRoot() || !MayDelete())
        return false;
    return parent_->DeleteEntry(this);
}

bool CfEntryNode::Rename(const std::wstring& new_name)
{
    if (IsRoot())
        return false;
    return parent_->RenameEntry(Name(), new_name);
}

CfStreamNode::CfStreamNode(CfStreamEntry* entry, CfStorageNode* parent)
    : CfEntryNode(entry, parent)
    , stream_data_(entry->stream_data_)
{
}

CfStorageNode::CfStorageNode(CfStorageEntry* entry, CfCore* file, CfStorageNode* parent)
    : CfEntryNode(entry, parent)
    , file_(file)
{
    // The path must exist before the children are built, since each child storage copies it
    // through parent->Path(). The root's own name is not added, so paths start below the root.
    path_ = parent ? new CfNamePath(parent->Path()) : new CfNamePath();
    if (parent)
        path_->Add(entry->Name());
    for (CfDirectoryEntry* child : entry->Children()) {
        CfEntryNode* node;
        if (child->IsStorage())
            node = CfNew<CfStorageNode>(static_cast<CfStorageEntry*>(child), file, this);
        else
            node = CfNew<CfStreamNode>(static_cast<CfStreamEntry*>(child), this);
        children_[child->Name()] = node;
    }
}

// path_ comes from plain new, unlike the nodes made through CfNew, so it is deleted here while the
// children are not.
CfStorageNode::~CfStorageNode() { delete path_; }

CfEntryNode* CfStorageNode::FindEntry(const std::wstring* name) const
{
    if (!name)
        return nullptr;
    auto it = children_.find(*name);
    return it == children_.end() ? nullptr : it->second;
}

CfStreamNode* CfStorageNode::CreateStream(const std::wstring& name, CfInput& input)
{
    return AddStreamData(CfNew<CfStreamData>(name, input));
}

CfStreamNode* CfStorageNode::CreateStream(const std::wstring& name, std::int32_t size, CfProducer producer)
{
    return AddStreamData(CfNew<CfStreamData>(path_, name, size, std::move(producer)));
}

CfStorageNode* CfStorageNode::CreateStorage(const std::wstring& name)
{
    CfStorageEntry* entry = CfNew<CfStorageEntry>(name);
    CfStorageNode* child = CfNew<CfStorageNode>(entry, file_, this);
    StorageEntry()->AddChild(entry);
    file_->AddEntry(entry);
    children_[entry->Name()] = child;
    return child;
}

CfStreamNode* CfStorageNode::AddStreamData(CfStreamData* data)
{
    CfStreamNode* node = CfNew<CfStreamNode>(data->Entry(), this);
    StorageEntry()->AddChild(data->Entry());
    file_->AddStreamData(data);
    children_[data->Entry()->Name()] = node;
    return node;
}

bool CfStorageNode::DeleteEntry(CfEntryNode* node)
{
    // A refusal by the directory entry leaves the map and the file as they were.
    if (!node || !StorageEntry()->RemoveChild(node->DirectoryEntry()))
        return false;
    children_.erase(node->Name());
    file_->RemoveEntry(node);
    return true;
}

bool CfStorageNode::RenameEntry(const std::wstring& old_name, const std::wstring& new_name)
{
    auto it = children_.find(old_name);
    if (it == children_.end())
        return false;
    CfEntryNode* node = it->second;
    if (!StorageEntry()->RenameChild(node->DirectoryEntry(), new_name))
        return false;
    // A map key cannot change in place, so the node is taken out and put back under the name its
    // entry now holds. A refused rename has already returned with the old key intact.
    children_.erase(it);
    children_[node->Name()] = node;
    return true;
}
