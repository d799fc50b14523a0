/*
 * Writes the tags that introduce objects in a stream and holds the global counters that choose
 * their form. A class whose counter is zero is named in full; after that, WriteTag refers back to
 * it by the caller's index base plus a fixed offset. A count left over from an earlier stream
 * would make the first tag refer to a class the new stream has not named, so the resets must run
 * at the right boundaries.
 */
#include "fla/fla_class_tags.h"

#include <algorithm>

FlaClassCounters flaClassCounters;
std::uint32_t leadingEmptyLayers = 0;
bool layerContentSeen = false;
std::uint32_t leadingEmptyFrames = 0;
bool frameContentSeen = false;
std::uint32_t nextBitmapInstanceId = 1;
std::uint32_t nextSymbolId = 1;
std::uint32_t nextBitmapMediaNumber = 1;
std::uint32_t nextLayerNumber = 1;

namespace {
// Index of a class in the stream's map, after the objects the caller
// counted in the index base.
constexpr std::uint32_t kFrameClassOffset = 5;
// Sprite, text and button tags share this offset, so the index base passed in must tell their
// classes apart.
constexpr std::uint32_t kElementClassOffset = 7;
} // namespace

// Index 12 gives the word 0x800C, stored as 0C 80. Any index from 0x7FFE up gives 0xFFFE, one
// short of the 0xFFFF that announces a new class.
std::uint32_t WriteFlaClassIndex(FlaArchive& archive, std::uint32_t index)
{
    const std::uint32_t before = archive.Size();
    // Past the largest index the writer has already refused the stream; the
    // largest one stands in until the file is dropped, never a word that
    // would read as another tag.
    archive.WriteU16(static_cast<std::uint16_t>(0x8000 + std::min(index, kFlaMaxClassIndex)));
    return archive.Size() - before;
}

FlaPageTag::~FlaPageTag() { delete layer_tag; }

// Needs no counter, as the name is always written in full. With no bits pending the tag takes 1 +
// 2 + 2 + (2 + 8) + 2 = 17 bytes.
std::uint32_t FlaPageTag::Write(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    archive.WriteU8(0x01);
    archive.WriteU16(0xFFFF);
    archive.WriteU16(0x0001);
    archive.WriteString(L"CPicPage");
    archive.WriteU16(0x0001);
    return archive.Size() - before;
}

std::uint32_t FlaObjectTag::WriteTag(FlaArchive& archive, std::uint32_t index_base, const wchar_t* class_name,
    std::uint32_t class_offset, std::uint32_t& counter)
{
    const std::uint32_t before = archive.Size();
    // For CPicFrame the full form takes 2 + 2 + (2 + 9) + 2 = 17 bytes and a back reference 2 + 2
    // = 4.
    if (counter == 0) {
        archive.WriteU16(0xFFFF); // new class
        archive.WriteU16(0x0001); // schema
        archive.WriteString(class_name);
    } else {
        WriteFlaClassIndex(archive, index_base + class_offset);
    }
    archive.WriteU16(0x0001);
    // Counted after the test above, so the counter there covers earlier objects alone.
    ++counter;
    return archive.Size() - before;
}

std::uint32_t FlaFrameTag::Write(FlaArchive& archive, std::uint32_t index_base)
{
    return WriteTag(archive, index_base, L"CPicFrame", kFrameClassOffset, flaClassCounters.frame);
}

std::uint32_t FlaSpriteTag::Write(FlaArchive& archive, std::uint32_t index_base)
{
    return WriteTag(archive, index_base, L"CPicSprite", kElementClassOffset, flaClassCounters.sprite);
}

std::uint32_t FlaTextTag::Write(FlaArchive& archive, std::uint32_t index_base)
{
    return WriteTag(archive, index_base, L"CPicText", kElementClassOffset, flaClassCounters.text);
}

std::uint32_t FlaButtonTag::Write(FlaArchive& archive, std::uint32_t index_base)
{
    return WriteTag(archive, index_base, L"CPicButton", kElementClassOffset, flaClassCounters.button);
}

// Writes just the length-prefixed name, without the new-class word, the schema or any counter.
std::uint32_t WriteColorDefClassName(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    archive.WriteString(L"CColorDef");
    return archive.Size() - before;
}

// Leaves layer and button alone: the layer count belongs to the whole stream and the button count
// to the whole export.
void ResetFrameClassCounters()
{
    flaClassCounters.frame = 0;
    flaClassCounters.text = 0;
    flaClassCounters.bitmap = 0;
    flaClassCounters.sprite = 0;
}

void ResetFrameBookkeeping()
{
    leadingEmptyFrames = 0;
    frameContentSeen = false;
}

void ResetStreamClassCounters()
{
    flaClassCounters.layer = 0;
    ResetFrameClassCounters();
    ResetFrameBookkeeping();
}

void ResetLayerBookkeeping()
{
    leadingEmptyLayers = 0;
    layerContentSeen = false;
}

void ResetFlaCounters()
{
    nextBitmapInstanceId = 1;
    nextSymbolId = 1;
    nextBitmapMediaNumber = 1;
    nextLayerNumber = 1;
    ResetLayerBookkeeping();
    ResetStreamClassCounters();
    // The stream reset above does not clear this one, so later streams of an export keep referring
    // back to CPicButton.
    flaClassCounters.button = 0;
    flaClassCounters.sprite = 0;
}
