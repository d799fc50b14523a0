/*
 * Cuts content into fixed-size sectors and builds the tables that chain them together. Small
 * streams are gathered into one mini stream with its own mini FAT, and the root entry records that
 * stream's size and start. Sector ids are handed out in order by AllocateChain, so sectors must be
 * written in the order of their allocation. The FAT reserves room for itself and the DIFAT last,
 * once the other chains are known, and the header is then told where they lie.
 */
#include "fla/cf_sectors.h"

#include "fla/cf_storage.h"

#include <algorithm>

namespace {
// The field is a temporary: its constructor writes the bytes and nothing needs to outlive the
// call.
void PutInt(CfBytes& image, std::size_t offset, std::int32_t value) { CfIntField(offset, value, image); }
void PutShort(CfBytes& image, std::size_t offset, std::int16_t value) { CfShortField(offset, value, image); }
} // namespace

// The 0xFF fill makes the 109 FAT slots from offset 76 to the end read -1, free. The bytes before
// 76 are therefore all set explicitly, zeros included.
CfHeader::CfHeader()
    : image_(kCfSectorSize, 0xFF)
{
    static const std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(std::begin(kSignature), std::end(kSignature), image_.begin());
    for (std::size_t offset : {8, 12, 16, 20})
        PutInt(image_, offset, 0);
    PutShort(image_, 24, 59); // minor version as our files have always carried it
    PutShort(image_, 26, 3);
    PutShort(image_, 28, static_cast<std::int16_t>(0xFFFE));
    // 1 << 9 is kCfSectorSize, and 1 << 6 from the next field is kCfMiniSectorSize; shift and
    // constant must change together.
    PutShort(image_, 30, 9);
    PutInt(image_, 32, 6); // mini sector shift, then two reserved zero bytes
    PutInt(image_, 36, 0);
    PutInt(image_, 40, 0);
    fat_count_.Set(0, image_);
    first_directory_.Set(kCfEndOfChain, image_);
    PutInt(image_, 52, 0);
    PutInt(image_, 56, static_cast<std::int32_t>(kCfMiniStreamCutoff));
    first_mini_fat_.Set(kCfEndOfChain, image_);
    mini_fat_count_.Set(0, image_);
    first_difat_.Set(kCfEndOfChain, image_);
    difat_count_.Set(0, image_);
}

// With f = 240, the header lists 109 sectors and 131 remain. They need two DIFAT sectors, holding
// 127 and 4 ids, at s + 240 and s + 241; the first links to the second, which ends the chain. This
// relies on the caller having allocated the DIFAT right behind the FAT.
std::vector<CfTableSector*> CfHeader::SetFatSectors(std::uint32_t f, std::int32_t s)
{
    fat_count_.Set(static_cast<std::int32_t>(f), image_);
    const std::uint32_t in_header = std::min(f, kCfHeaderDifatSlots);
    for (std::uint32_t i = 0; i < in_header; ++i)
        PutInt(image_, 76 + 4 * i, s + static_cast<std::int32_t>(i));
    std::vector<CfTableSector*> difat;
    if (f <= kCfHeaderDifatSlots)
        return difat;

    std::vector<std::int32_t> ids;
    for (std::uint32_t i = kCfHeaderDifatSlots; i < f; ++i)
        ids.push_back(s + static_cast<std::int32_t>(i));
    const std::size_t count = (ids.size() + kCfIdsPerDifatSector - 1) / kCfIdsPerDifatSector;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t from = k * kCfIdsPerDifatSector;
        const std::size_t to = std::min(ids.size(), from + kCfIdsPerDifatSector);
        CfTableSector* sector = CfNew<CfTableSector>(ids, from, to);
        // The DIFAT sectors follow the FAT directly, so the next one is the
        // next sector id.
        sector->SetNext(k + 1 < count ? s + static_cast<std::int32_t>(f + k + 1) : kCfEndOfChain);
        difat.push_back(sector);
    }
    first_difat_.Set(s + static_cast<std::int32_t>(f), image_);
    difat_count_.Set(static_cast<std::int32_t>(count), image_);
    return difat;
}

CfTableSector::CfTableSector()
    : image_(kCfSectorSize, 0xFF)
{
}

CfTableSector::CfTableSector(const std::vector<std::int32_t>& ids, std::size_t from, std::size_t to)
    : image_(kCfSectorSize, 0xFF)
{
    Fill(ids, from, to);
}

void CfTableSector::Fill(const std::vector<std::int32_t>& ids, std::size_t from, std::size_t to)
{
    for (std::size_t i = from, slot = 0; i < to && slot < kCfIdsPerSector; ++i, ++slot)
        PutInt(image_, 4 * slot, ids[i]);
}

// 508 is the last of the 128 slots. DIFAT sectors take at most 127 ids, which keeps it free for
// this link.
void CfTableSector::SetNext(std::int32_t id) { PutInt(image_, 508, id); }

CfDataSector::CfDataSector(CfInput& input)
    : image_(kCfSectorSize, 0xFF)
{
    // A read may return less than asked for, so it is repeated until the sector is full or the
    // input ends.
    while (byte_count_ < kCfSectorSize) {
        const std::int32_t n = input.Read(
            image_, static_cast<std::int32_t>(byte_count_), static_cast<std::int32_t>(kCfSectorSize - byte_count_));
        if (n <= 0)
            break;
        byte_count_ += static_cast<std::uint32_t>(n);
    }
}

// Four 128-byte entries fill a sector, so entries must reach first + 3. Pointers are kept, not
// images, and changes made to an entry before WriteTo still reach the output.
CfDirectorySector::CfDirectorySector(const std::vector<CfDirectoryEntry*>& entries, std::size_t first)
{
    for (std::size_t i = 0; i < 4; ++i)
        entries_[i] = entries[first + i];
}

void CfDirectorySector::WriteTo(CfOutput& output) const
{
    for (const CfDirectoryEntry* entry : entries_)
        entry->WriteTo(output);
}

CfMiniSector::CfMiniSector()
    : image_(kCfMiniSectorSize, 0x00)
{
}

// Always copies 64 bytes, so the caller must supply bytes padded to a whole number of mini
// sectors.
CfMiniSector::CfMiniSector(const CfBytes& bytes, std::size_t index)
    : image_(kCfMiniSectorSize, 0x00)
{
    CfCopyBytes(bytes, index * kCfMiniSectorSize, image_, 0, kCfMiniSectorSize);
}

CfMiniSector* CfMiniSector::NewPadding()
{
    CfMiniSector* sector = CfNew<CfMiniSector>();
    CfFill(sector->image_, 0xFF);
    return sector;
}

// With 5 ids present and n = 3, it appends 6, 7 and -2 and returns 5. For n below 1 it returns the
// next id without reserving it.
std::int32_t CfAllocationTable::AllocateChain(std::int64_t n)
{
    const auto first = static_cast<std::int32_t>(ids_.Count());
    if (n < 1)
        return first;
    for (std::int64_t i = 1; i < n; ++i)
        ids_.Append(first + static_cast<std::int32_t>(i));
    ids_.Append(kCfEndOfChain);
    return first;
}

// Starts from zero and repeats until nothing changes; the sizes only grow, so it stops at the
// smallest fit. For u = 14000 the first pass gives f = 110, d = 1. Those 111 sectors need entries
// too, so the second gives f = 111, d = 1, and the third confirms it.
void CfTableSizes(std::uint64_t u, std::uint64_t& f, std::uint64_t& d)
{
    f = 0;
    d = 0;
    for (;;) {
        const std::uint64_t f2 = (u + f + d + kCfIdsPerSector - 1) / kCfIdsPerSector;
        const std::uint64_t d2 = f2 <= kCfHeaderDifatSlots
            ? 0
            : (f2 - kCfHeaderDifatSlots + kCfIdsPerDifatSector - 1) / kCfIdsPerDifatSector;
        if (f2 == f && d2 == d)
            return;
        f = f2;
        d = d2;
    }
}

std::int32_t CfAllocationTable::AllocateTableSectors()
{
    std::uint64_t f = 0;
    std::uint64_t d = 0;
    // Must follow the allocation of every other chain: the count taken here fixes the table size,
    // and the ids added next fill exactly f sectors.
    CfTableSizes(ids_.Count(), f, d);
    const std::int32_t first = AllocateChain(static_cast<std::int64_t>(f));
    AllocateChain(static_cast<std::int64_t>(d));
    difat_count_ = static_cast<std::uint32_t>(d);
    BuildSectors();
    return first;
}

// Works on a snapshot, so ids appended later need another call. Unused slots of the last sector
// stay -1.
void CfAllocationTable::BuildSectors()
{
    const std::vector<std::int32_t> ids = ids_.ToVector();
    sectors_.clear();
    for (std::size_t from = 0; from < ids.size(); from += kCfIdsPerSector)
        sectors_.push_back(CfNew<CfTableSector>(ids, from, std::min(ids.size(), from + kCfIdsPerSector)));
}

void CfAllocationTable::WriteSectors(CfOutput& output)
{
    for (CfTableSector* sector : sectors_)
        sector->WriteTo(output);
}

CfMiniStream::CfMiniStream(const std::vector<CfStreamData*>& streams, CfRootEntry* root)
    : root_(root)
{
    for (CfStreamData* stream : streams) {
        std::vector<CfMiniSector*> sectors = stream->MiniSectors();
        if (sectors.empty())
            continue;
        // The mini FAT and mini_sectors_ grow by the same number for each stream, so a mini
        // sector's id is also its position in the list.
        stream->SetStartSector(mini_fat_.AllocateChain(static_cast<std::int64_t>(sectors.size())));
        mini_sectors_.insert(mini_sectors_.end(), sectors.begin(), sectors.end());
    }
    mini_fat_.BuildSectors();
    // Set before padding, so the root's size counts stream data alone. Ten mini sectors give 640
    // bytes, then six of padding bring them to 16, or two full sectors.
    root_->SetSize(static_cast<std::int32_t>(kCfMiniSectorSize * mini_sectors_.size()));
    while (mini_sectors_.size() % 8 != 0)
        mini_sectors_.push_back(CfMiniSector::NewPadding());
    sector_count_ = static_cast<std::uint32_t>(mini_sectors_.size() / 8);
}

void CfMiniStream::SetStartSector(std::int32_t sector) { root_->SetStartSector(sector); }

void CfMiniStream::WriteSectors(CfOutput& output)
{
    for (CfMiniSector* sector : mini_sectors_)
        sector->WriteTo(output);
}
