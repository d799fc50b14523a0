// The fixed-size pieces of a compound file (header, table, data, directory
// and mini sectors) and the allocation tables and mini stream made of them.
#pragma once

#include "fla/cf_directory_entry.h"
#include "fla/cf_field.h"
#include "fla/cf_object.h"

#include <cstdint>
#include <vector>

constexpr std::size_t kCfSectorSize = 512;
constexpr std::size_t kCfMiniSectorSize = 64;
constexpr std::int32_t kCfFreeSector = -1;
constexpr std::int32_t kCfEndOfChain = -2;
constexpr std::uint32_t kCfHeaderDifatSlots = 109;
constexpr std::uint32_t kCfIdsPerSector = 128;
constexpr std::uint32_t kCfIdsPerDifatSector = 127;

// A piece of fixed size; it writes itself through WriteTo.
class CfBlock : public CfSectorSource {
public:
    void WriteSectors(CfOutput& output) override { WriteTo(output); }
    virtual void WriteTo(CfOutput& output) const = 0;
};

class CfTableSector;

class CfHeader : public CfBlock {
public:
    CfHeader();
    void SetFirstDirectorySector(std::int32_t sector) { first_directory_.Set(sector, image_); }
    void SetFirstMiniFatSector(std::int32_t sector) { first_mini_fat_.Set(sector, image_); }
    void SetMiniFatSectorCount(std::int32_t count) { mini_fat_count_.Set(count, image_); }
    // Names the FAT sectors (f of them from s) and returns the DIFAT
    // sectors that list those beyond the header's 109 slots.
    std::vector<CfTableSector*> SetFatSectors(std::uint32_t f, std::int32_t s);
    void WriteTo(CfOutput& output) const override { output.Write(image_); }
    const CfBytes& Image() const { return image_; }

private:
    CfBytes image_;
    CfIntField fat_count_{44};
    CfIntField first_directory_{48};
    CfIntField first_mini_fat_{60};
    CfIntField mini_fat_count_{64};
    CfIntField first_difat_{68};
    CfIntField difat_count_{72};
};

// 128 sector ids: a sector of the FAT, the mini FAT or the DIFAT. Slots
// never written read -1 (free).
class CfTableSector : public CfBlock {
public:
    CfTableSector();
    CfTableSector(const std::vector<std::int32_t>& ids, std::size_t from, std::size_t to);
    void Fill(const std::vector<std::int32_t>& ids, std::size_t from, std::size_t to);
    void SetNext(std::int32_t id);
    void WriteTo(CfOutput& output) const override { output.Write(image_); }

private:
    CfBytes image_;
};

// Up to 512 bytes of a stream; the unused tail stays 0xFF.
class CfDataSector : public CfBlock {
public:
    explicit CfDataSector(CfInput& input);
    bool IsPartial() const { return byte_count_ != kCfSectorSize; }
    std::uint32_t ByteCount() const { return byte_count_; }
    void WriteTo(CfOutput& output) const override { output.Write(image_); }

private:
    CfBytes image_;
    std::uint32_t byte_count_ = 0;
};

class CfDirectorySector : public CfBlock {
public:
    CfDirectorySector(const std::vector<CfDirectoryEntry*>& entries, std::size_t first);
    void WriteTo(CfOutput& output) const override;

private:
    CfDirectoryEntry* entries_[4];
};

class CfMiniSector : public CfBlock {
public:
    CfMiniSector();
    CfMiniSector(const CfBytes& bytes, std::size_t index);
    static CfMiniSector* NewPadding();
    void WriteTo(CfOutput& output) const override { output.Write(image_); }
    const CfBytes& Bytes() const { return image_; }

private:
    CfBytes image_;
};

class CfIdList : public CfObject {
public:
    CfIdList() { ids_.reserve(128); }
    void Append(std::int32_t id) { ids_.push_back(id); }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(ids_.size()); }
    std::vector<std::int32_t> ToVector() const { return ids_; }

private:
    std::vector<std::int32_t> ids_;
};

// The FAT or the mini FAT: entry n is the successor of (mini) sector n.
class CfAllocationTable : public CfSectorSource, public CfSectorUser {
public:
    std::int32_t AllocateChain(std::int64_t n);
    std::int32_t AllocateTableSectors();
    void BuildSectors();
    std::uint32_t SectorCount() const override { return static_cast<std::uint32_t>(sectors_.size()); }
    void SetStartSector(std::int32_t sector) override { start_sector_ = sector; }
    std::int32_t StartSector() const { return start_sector_; }
    void WriteSectors(CfOutput& output) override;
    std::uint32_t IdCount() const { return ids_.Count(); }
    std::uint32_t DifatSectorCount() const { return difat_count_; }

private:
    CfIdList ids_;
    std::vector<CfTableSector*> sectors_;
    std::int32_t start_sector_ = kCfEndOfChain;
    std::uint32_t difat_count_ = 0;
};

class CfStreamData;

class CfMiniStream : public CfSectorSource, public CfSectorUser {
public:
    CfMiniStream(const std::vector<CfStreamData*>& streams, CfRootEntry* root);
    std::uint32_t SectorCount() const override { return sector_count_; }
    void SetStartSector(std::int32_t sector) override;
    CfAllocationTable& MiniFat() { return mini_fat_; }
    std::uint32_t MiniFatSectorCount() const { return (sector_count_ + 15) / 16; }
    void WriteSectors(CfOutput& output) override;

private:
    CfAllocationTable mini_fat_;
    std::vector<CfMiniSector*> mini_sectors_;
    std::uint32_t sector_count_ = 0;
    CfRootEntry* root_;
};

// The FAT and DIFAT sizes for u sectors of everything else: f and d grow
// together until the tables have room for themselves.
void CfTableSizes(std::uint64_t u, std::uint64_t& f, std::uint64_t& d);
