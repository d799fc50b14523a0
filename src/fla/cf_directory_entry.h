// Directory entries: the 128-byte image of one storage or stream, kept up to
// date by typed fields. A storage entry also keeps its children and links
// them into the sibling tree just before the file is written.
#pragma once

#include "fla/cf_field.h"
#include "fla/cf_object.h"

#include <string>
#include <vector>

class CfStreamData;

// Streams shorter than this live in the mini stream.
constexpr std::uint32_t kCfMiniStreamCutoff = 4096;
// The name field holds 31 UTF-16 units and a terminator.
constexpr std::size_t kCfMaxNameLength = 31;

class CfDirectoryEntry : public virtual CfObject {
public:
    CfDirectoryEntry();

    virtual CfDirectoryEntry* RightSibling() const { return right_link_; }
    virtual CfDirectoryEntry* LeftSibling() const { return left_link_; }
    virtual void SetRightSibling(CfDirectoryEntry* entry);
    virtual void SetLeftSibling(CfDirectoryEntry* entry);
    virtual bool IsStorage() const { return false; }
    virtual void BuildTree() { }

    const std::wstring& Name() const { return name_; }
    void SetName(const std::wstring& text);
    std::int32_t Size() const { return size_.Get(); }
    void SetSize(std::int32_t bytes) { size_.Set(bytes, image_); }
    std::int32_t StartSector() const { return start_sector_.Get(); }
    void SetStartSector(std::int32_t sector) { start_sector_.Set(sector, image_); }
    void SetType(std::uint8_t code) { object_type_.Set(code, image_); }
    void SetColour(std::uint8_t code) { colour_.Set(code, image_); }
    void SetChild(std::int32_t id) { child_.Set(id, image_); }
    std::int32_t Index() const { return index_; }
    void SetIndex(std::int32_t id) { index_ = id; }
    const ::Clsid& Clsid() const { return clsid_; }
    void SetClsid(const ::Clsid* clsid);
    bool IsSmall() const { return static_cast<std::uint32_t>(size_.Get()) < kCfMiniStreamCutoff; }
    void WriteTo(CfOutput& output) const { output.Write(image_); }
    const CfBytes& Image() const { return image_; }

private:
    std::wstring name_;
    CfBytes image_; // first, so the fields below can write into it
    CfShortField name_length_{64};
    CfByteField object_type_{66};
    CfByteField colour_{67};
    CfIntField left_sibling_{68};
    CfIntField right_sibling_{72};
    CfIntField child_{76};
    ::Clsid clsid_;
    CfIntField state_bits_{96};
    CfIntField creation_low_{100};
    CfIntField creation_high_{104};
    CfIntField modification_low_{108};
    CfIntField modification_high_{112};
    CfIntField start_sector_{116};
    CfIntField size_{120};
    std::int32_t index_ = -1;
    CfDirectoryEntry* right_link_ = nullptr;
    CfDirectoryEntry* left_link_ = nullptr;
};

class CfStreamEntry : public CfDirectoryEntry {
public:
    CfStreamEntry(const std::wstring& name, std::int32_t size);
    CfStreamData* stream_data_ = nullptr;
};

class CfStorageEntry : public CfDirectoryEntry {
public:
    explicit CfStorageEntry(const std::wstring& name);

    bool IsStorage() const override { return true; }
    void BuildTree() override;

    void AddChild(CfDirectoryEntry* entry);
    bool RemoveChild(CfDirectoryEntry* entry);
    bool RenameChild(CfDirectoryEntry* entry, const std::wstring& new_name);
    const std::vector<CfDirectoryEntry*>& Children() const { return children_; }

private:
    std::vector<CfDirectoryEntry*> children_;
    std::vector<std::wstring> child_names_;
};

class CfRootEntry : public CfStorageEntry {
public:
    CfRootEntry();
};
