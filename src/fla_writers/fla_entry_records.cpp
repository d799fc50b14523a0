/*
 * Writes the small records that "Contents" entries are built from and refuses values their fields
 * cannot hold.
 */
#include "fla_writers/fla_entry_records.h"

#include "fla/fla_class_tags.h"
#include "fla_writers/fla_writer_status.h"

void WriteFlaZeros(FlaArchive& archive, int count)
{
    for (int i = 0; i < count; ++i)
        archive.WriteU8(0x00);
}

void WriteFlaNewClass(FlaArchive& archive, const wchar_t* name)
{
    archive.WriteU16(0xFFFF);
    archive.WriteU16(0x0001);
    archive.WriteString(name);
}

void WriteFlaClassReference(FlaArchive& archive, std::uint32_t index)
{
    CheckFlaClassIndex(index);
    WriteFlaClassIndex(archive, index);
}

std::uint32_t FlaColorDefIndex(std::size_t symbols, std::size_t bitmaps, std::size_t sounds)
{
    // With 2 symbols, 3 bitmaps and 1 sound this is 5, then 9, then 11; an empty media group adds
    // nothing, not even its class.
    std::size_t index = symbols + 3;
    if (bitmaps > 0)
        index += bitmaps + 1;
    if (sounds > 0)
        index += sounds + 1;
    return index > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<std::uint32_t>(index);
}

void WriteFlaEntryCount(FlaArchive& archive, std::size_t count)
{
    // The largest count that passes is 65534, written as 0xFFFF.
    if (count + 1 > 0xFFFF)
        FlaWriterFail("too many library entries for one document");
    archive.WriteU16(static_cast<std::uint16_t>(count + 1));
}
