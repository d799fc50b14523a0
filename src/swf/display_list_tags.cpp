/*
 * Reads and writes the tags that place, change and remove objects on the display list, along with
 * ShowFrame, which is written with no body. Read fills the fields from the reader and Write puts
 * them back in the same layout, so the two have to change together. The placements first build
 * their body in a stream of its own and then hand it to WriteWithBody. In PlaceObject2 a leading
 * flag byte says which optional fields follow, in a fixed order. ShiftIds moves character ids and
 * depths by given deltas.
 */
#include "swf/display_list_tags.h"

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

namespace {

// Depths saturate rather than wrap: a shifted placement stays on the top
// depth instead of jumping under everything else.
void ShiftDepth(std::uint16_t& depth, std::uint16_t delta)
{
    // The sum is taken in 32 bits because a 16-bit one would wrap: 0xFFF0 + 0x20 is 0x10010, which
    // becomes 0xFFFF here and not 0x0010.
    const std::uint32_t sum = std::uint32_t{depth} + delta;
    depth = static_cast<std::uint16_t>(sum > 0xFFFF ? 0xFFFF : sum);
}

} // namespace

// ---- ShowFrame, FreeCharacter, RemoveObject, RemoveObject2

std::uint32_t ShowFrameTag::Write(SwfOutStream& stream) const
{
    WriteHeader(stream, 0, false);
    return 2;
}

std::uint32_t FreeCharacterTag::Read(SwfReader& reader)
{
    characterId = reader.ReadU16();
    return 2;
}

std::uint32_t FreeCharacterTag::Write(SwfOutStream& stream) const
{
    WriteHeader(stream, 2, false);
    stream.WriteU16(characterId);
    return 2;
}

bool FreeCharacterTag::ShiftIds(std::uint16_t idDelta, std::uint16_t, std::uint16_t)
{
    return SwfShiftU16(characterId, idDelta);
}

std::uint32_t RemoveObjectTag::Read(SwfReader& reader)
{
    characterId = reader.ReadU16();
    depth = reader.ReadU16();
    return 4;
}

std::uint32_t RemoveObjectTag::Write(SwfOutStream& stream) const
{
    WriteHeader(stream, 4, false);
    stream.WriteU16(characterId);
    stream.WriteU16(depth);
    return 4;
}

bool RemoveObjectTag::ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t)
{
    // The depth saturates and so cannot fail; the id alone decides the result.
    ShiftDepth(depth, depthDelta);
    return SwfShiftU16(characterId, idDelta);
}

std::uint32_t RemoveObject2Tag::Read(SwfReader& reader)
{
    // The body holds no character id, so characterId is left as it was.
    depth = reader.ReadU16();
    return 2;
}

std::uint32_t RemoveObject2Tag::Write(SwfOutStream& stream) const
{
    WriteHeader(stream, 2, false);
    stream.WriteU16(depth);
    return 2;
}

// ---- PlaceObject

void PlaceObjectTag::SetCharacterId(std::uint16_t id) { characterId = id; }

void PlaceObjectTag::Clear()
{
    cxform.reset();
    matrix.reset();
}

bool PlaceObjectTag::ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t)
{
    ShiftDepth(depth, depthDelta);
    return SwfShiftU16(characterId, idDelta);
}

std::uint32_t PlaceObjectTag::Write(SwfOutStream& stream) const
{
    SwfOutStream body(4);
    body.WriteU16(characterId);
    body.WriteU16(depth);
    body.WriteRecord(matrix.get());
    // The matrix is packed in bits, so its last byte is filled up here; Read aligns at the same
    // point before it looks for the transform.
    body.FlushBits();
    if (cxform) {
        cxform->Write(body);
        body.FlushBits();
    }
    return WriteWithBody(stream, body);
}

std::uint32_t PlaceObjectTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    // Without this an old transform would survive when the new body has none.
    Clear();
    SetCharacterId(reader.ReadU16());
    depth = reader.ReadU16();
    matrix = std::make_unique<SwfMatrix>();
    matrix->Read(reader);
    reader.AlignByte();
    // No flag announces the transform: it is present when the body has bytes left. Id and depth
    // take 4 bytes; if the matrix takes 1, a tag length of 5 ends here, while 8 leaves 3 bytes for
    // a transform.
    if (reader.Position() - before < reader.currentTagLength) {
        cxform = std::make_unique<SwfCxform>();
        cxform->Read(reader);
        reader.AlignByte();
    }
    return reader.Position() - before;
}

// ---- clip actions

SwfClipAction::SwfClipAction(std::uint32_t flags)
    : eventFlags(flags)
    , actions(std::make_unique<DoActionTag>())
{
}

// The list must not be null, since PlaceObject2Tag::Write calls it unchecked.
void SwfClipAction::SetActions(std::unique_ptr<DoActionTag> list) { actions = std::move(list); }

// ---- PlaceObject2

PlaceObject2Tag::PlaceObject2Tag() { PlaceObject2Tag::Reset(); }

// Turns every flag off but leaves depth, name and clipActions alone. A name or actions still held
// are not written until their flag is set again.
void PlaceObject2Tag::Reset()
{
    characterId = 0;
    ratio = 0;
    clipDepth = 0;
    matrix.reset();
    cxformWithAlpha.reset();
    version = 4;
    hasClipActions = hasClipDepth = hasName = hasRatio = hasCharacter = move = false;
}

// Sets the flag that ShiftIds tests. An id stored straight into the field would be written but not
// shifted.
void PlaceObject2Tag::SetCharacterId(std::uint16_t id)
{
    characterId = id;
    hasCharacter = true;
}

// Drops owned data ahead of a Read. The id, depth, ratio, clipDepth and remaining flags stay,
// because Read assigns each of them whether or not its field is present.
void PlaceObject2Tag::Clear()
{
    cxformWithAlpha.reset();
    name.clear();
    clipActions.clear();
    hasClipActions = false;
    PlaceObjectTag::Clear();
}

void PlaceObject2Tag::SetMatrix(std::unique_ptr<SwfMatrix> m) { matrix = std::move(m); }

void PlaceObject2Tag::SetColorTransform(std::unique_ptr<SwfCxformWithAlpha> c) { cxformWithAlpha = std::move(c); }

void PlaceObject2Tag::AddClipAction(std::unique_ptr<SwfClipAction> action)
{
    if (!action)
        return;
    hasClipActions = true;
    clipActions.push_back(std::move(action));
}

bool PlaceObject2Tag::ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t)
{
    ShiftDepth(depth, depthDelta);
    if (hasClipDepth)
        ShiftDepth(clipDepth, depthDelta);
    // Without a character there is no id to shift, which counts as success.
    if (hasCharacter)
        return SwfShiftU16(characterId, idDelta);
    return true;
}

std::uint32_t PlaceObject2Tag::Write(SwfOutStream& stream) const
{
    // The higher of the two versions sets the width of the event flags, 16 bits below version 6
    // and 32 from there on. A tag read from a version 5 movie and written to a version 6 stream
    // gets 32-bit flags.
    const std::uint8_t v = version > stream.version ? version : stream.version;
    const bool wide = v >= 6;
    SwfOutStream body(4);
    // The first bit written is the highest, so these eight calls must match the masks in Read,
    // from 0x80 down to 0x01. A move with only a matrix gives 0x05.
    body.WriteBits(hasClipActions ? 1 : 0, 1);
    body.WriteBits(hasClipDepth ? 1 : 0, 1);
    body.WriteBits(hasName ? 1 : 0, 1);
    body.WriteBits(hasRatio ? 1 : 0, 1);
    body.WriteBits(cxformWithAlpha ? 1 : 0, 1);
    body.WriteBits(matrix ? 1 : 0, 1);
    // The id itself decides this bit, not hasCharacter; id 0 means that no character is written.
    body.WriteBits(characterId != 0 ? 1 : 0, 1);
    body.WriteBits(move ? 1 : 0, 1);
    body.WriteU16(depth);
    if (characterId != 0)
        body.WriteU16(characterId);
    if (matrix) {
        matrix->Write(body);
        body.FlushBits();
    }
    if (cxformWithAlpha) {
        cxformWithAlpha->Write(body);
        body.FlushBits();
    }
    if (hasRatio)
        body.WriteU16(ratio);
    if (hasName) {
        body.WriteWideString(name);
        body.WriteU8(0);
    }
    if (hasClipDepth)
        body.WriteU16(clipDepth);
    if (hasClipActions) {
        auto flagsOut = [&body, wide](std::uint32_t flags) {
            if (wide)
                body.WriteU32(flags);
            else
                body.WriteU16(static_cast<std::uint16_t>(flags));
        };
        body.FlushBits();
        body.WriteU16(0);
        // The list opens with the union of all events: records for 0x01 and 0x04 give 0x05. If the
        // union is 0 no record follows, as a record with flags 0 would read as the end of the
        // list.
        std::uint32_t all = 0;
        for (const auto& c : clipActions)
            all |= c->eventFlags;
        flagsOut(all);
        if (all != 0) {
            for (const auto& c : clipActions) {
                flagsOut(c->eventFlags);
                // The size goes before the record, so the record is built apart first. The key
                // code counts towards it: 1 byte plus 9 bytes of actions gives 10.
                SwfOutStream record(v);
                if (c->eventFlags & (1u << 17))
                    record.WriteU8(c->keyCode);
                c->actions->WriteEmbedded(record);
                record.FlushBits();
                body.WriteU32(record.byteCount);
                body.Append(record);
            }
        }
        // Read stops at these zero flags, so they are needed even when no record was written.
        flagsOut(0);
    }
    WriteWithBody(stream, body);
    return 1;
}

std::uint32_t PlaceObject2Tag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    Clear();
    const std::uint8_t flags = reader.ReadU8();
    depth = reader.ReadU16();
    move = (flags & 0x01) != 0;
    if (flags & 0x02) {
        SetCharacterId(reader.ReadU16());
    } else {
        characterId = 0;
        hasCharacter = false;
    }
    if (flags & 0x04) {
        matrix = std::make_unique<SwfMatrix>();
        matrix->Read(reader);
    }
    reader.AlignByte();
    if (flags & 0x08) {
        cxformWithAlpha = std::make_unique<SwfCxformWithAlpha>();
        cxformWithAlpha->Read(reader);
    }
    hasRatio = (flags & 0x10) != 0;
    ratio = hasRatio ? reader.ReadU16() : 0;
    hasName = (flags & 0x20) != 0;
    if (hasName)
        reader.ReadString(name, 0);
    hasClipDepth = (flags & 0x40) != 0;
    clipDepth = hasClipDepth ? reader.ReadU16() : 0;
    if (flags & 0x80) {
        hasClipActions = true;
        // Kept so that Write does not narrow the flags below the width they were read with.
        version = reader.MovieVersion();
        const bool wide = version > 5;
        auto flagsIn = [&reader, wide]() -> std::uint32_t { return wide ? reader.ReadU32() : reader.ReadU16(); };
        reader.AlignByte();
        reader.ReadU16();
        // The union is skipped because Write works it out again from the records.
        flagsIn();
        for (;;) {
            const std::uint32_t at = reader.Position();
            const std::uint32_t events = flagsIn();
            // The position check ends the loop when the reader no longer advances, which could
            // otherwise go on for ever.
            if (events == 0 || reader.Position() == at)
                break;
            auto clip = std::make_unique<SwfClipAction>(events);
            clip->actionRecordSize = reader.ReadU32();
            if (events & (1u << 17))
                clip->keyCode = reader.ReadU8();
            auto list = std::make_unique<DoActionTag>();
            // If nothing was read, the clip keeps the empty list made by its constructor, so
            // actions is not null.
            if (list->Read(reader) > 0)
                clip->SetActions(std::move(list));
            clipActions.push_back(std::move(clip));
        }
    }
    reader.AlignByte();
    return reader.Position() - before;
}

namespace PlaceObject2 {

void SetName(PlaceObject2Tag& tag, const wchar_t* name)
{
    // A null name becomes an empty one, and the flag is set all the same.
    tag.name = name ? name : L"";
    tag.hasName = true;
}

void SetName(PlaceObject2Tag& tag, const std::wstring& name)
{
    tag.name = name;
    tag.hasName = true;
}

} // namespace PlaceObject2
