/*
 * Converts button tags between SWF bytes and objects in memory, and renumbers the ids they hold.
 * Each Read takes the character id first and returns how far the reader moved; each Write fills a
 * separate body stream and hands it to WriteWithBody. Both button kinds read their records through
 * ReadButtonRecord, whose caller has already consumed the flags byte, because a zero there ends
 * the record list. In DefineButton2Tag the conditions and actionLists run in parallel, so code
 * that changes one must change the other.
 */
#include "swf/button_tags.h"

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

// The caller passes the flags it has just read. Matrix and colour transform are bit-packed and
// start on a byte boundary, hence the alignment before each of them.
std::unique_ptr<ButtonRecord> ReadButtonRecord(SwfReader& reader, std::uint8_t flags, bool withCxform)
{
    auto record = std::make_unique<ButtonRecord>();
    record->stateFlags = flags;
    record->characterId = reader.ReadU16();
    record->depth = reader.ReadU16();
    reader.AlignByte();
    record->matrix = std::make_unique<SwfMatrix>();
    record->matrix->Read(reader);
    if (withCxform) {
        reader.AlignByte();
        record->cxform = std::make_unique<SwfCxformWithAlpha>();
        record->cxform->Read(reader);
        reader.AlignByte();
    }
    return record;
}

// ---- DefineButton

void DefineButtonTag::Clear()
{
    actionLists.clear();
    records.clear();
}

void DefineButtonTag::AddRecord(std::unique_ptr<ButtonRecord> record)
{
    if (record)
        records.push_back(std::move(record));
}

bool DefineButtonTag::ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta)
{
    bool ok = SwfCharacterTag::ShiftIds(idDelta, 0, 0);
    for (auto& r : records) {
        // The shift stands to the left of && so that it runs for every record; the other way
        // round, one failure would leave the later records with their old ids.
        ok = SwfShiftU16(r->characterId, idDelta) && ok;
        // Added in 32 bits so that the sum cannot wrap: depth 65000 plus 1000 gives 66000 and is
        // held at 65535. Reaching that limit does not turn the result false.
        const std::uint32_t d = std::uint32_t{r->depth} + depthDelta;
        r->depth = static_cast<std::uint16_t>(d > 0xFFFF ? 0xFFFF : d);
    }
    // Without a frame shift the action lists are not visited, whatever the other two deltas are.
    if (frameDelta != 0)
        for (auto& list : actionLists)
            ok = list->ShiftIds(idDelta, depthDelta, frameDelta) && ok;
    return ok;
}

std::uint32_t DefineButtonTag::Write(SwfOutStream& stream) const
{
    SwfOutStream body(4);
    body.WriteU16(GetId());
    for (const auto& r : records) {
        body.WriteU8(r->stateFlags);
        body.WriteU16(r->characterId);
        body.WriteU16(r->depth);
        body.WriteRecord(r->matrix.get());
    }
    // Zero flags end the list, so a record with stateFlags 0 would be read back as the end.
    body.WriteU8(0);
    for (const auto& list : actionLists)
        list->WriteEmbedded(body);
    return WriteWithBody(stream, body);
}

std::uint32_t DefineButtonTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    Clear();
    SetId(reader.ReadU16());
    for (;;) {
        const std::uint8_t flags = reader.ReadU8();
        if (flags == 0)
            break;
        records.push_back(ReadButtonRecord(reader, flags, false));
    }
    auto list = std::make_unique<DoActionTag>();
    // A list that reads nothing is dropped, which leaves actionLists with at most one entry after
    // a Read.
    if (list->Read(reader) > 0)
        actionLists.push_back(std::move(list));
    return reader.Position() - before;
}

// ---- DefineButton2

void DefineButton2Tag::Clear()
{
    // The records stay, unlike in the base class, so Read has to empty them itself.
    actionLists.clear();
    conditions.clear();
    trackAsMenu = 0;
}

bool DefineButton2Tag::AddCondAction(std::uint16_t condition, std::unique_ptr<DoActionTag> actions)
{
    conditions.push_back(condition);
    // A null list becomes an empty one, so that index i still pairs a condition with its actions.
    actionLists.push_back(actions ? std::move(actions) : std::make_unique<DoActionTag>());
    return true;
}

std::uint32_t DefineButton2Tag::Write(SwfOutStream& stream) const
{
    SwfOutStream a(4);
    a.WriteU16(GetId());
    a.WriteU8(trackAsMenu);
    // The offset to the actions precedes the records, so these are built in their own stream first
    // to learn their size.
    SwfOutStream b(4);
    for (const auto& r : records) {
        b.WriteU8(r->stateFlags);
        b.WriteU16(r->characterId);
        b.WriteU16(r->depth);
        b.FlushBits();
        b.WriteRecord(r->matrix.get());
        b.FlushBits();
        b.WriteRecord(r->cxform.get());
        b.FlushBits();
    }
    b.WriteU8(0);
    // Counted from the offset field itself, which takes 2 bytes: 40 bytes of records give 42. Zero
    // says that no actions follow.
    a.WriteU16(static_cast<std::uint16_t>(actionLists.empty() ? 0 : b.byteCount + 2));
    a.Append(b);
    for (std::size_t i = 0; i < actionLists.size(); ++i) {
        SwfOutStream c(4);
        actionLists[i]->WriteEmbedded(c);
        c.FlushBits();
        const bool last = i + 1 == actionLists.size();
        // The size covers its own 2 bytes and the 2 of the condition: 10 bytes of actions give 14.
        // The last block carries 0, which ends the loop in Read.
        a.WriteU16(static_cast<std::uint16_t>(last ? 0 : c.byteCount + 4));
        a.WriteU16(i < conditions.size() ? conditions[i] : 0);
        a.Append(c);
    }
    return WriteWithBody(stream, a);
}

std::uint32_t DefineButton2Tag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    DefineButton2Tag::Clear();
    records.clear();
    SetId(reader.ReadU16());
    trackAsMenu = reader.ReadU8();
    // Only tested for zero: the blocks are read one after another, not looked up by offset.
    std::uint16_t next = reader.ReadU16();
    for (;;) {
        const std::uint8_t flags = reader.ReadU8();
        if (flags == 0)
            break;
        records.push_back(ReadButtonRecord(reader, flags, true));
    }
    while (next != 0) {
        const std::uint32_t at = reader.Position();
        next = reader.ReadU16();
        const std::uint16_t condition = reader.ReadU16();
        // If the two reads did not move the reader there is no block left, and the loop must not
        // go on adding empty ones.
        if (reader.Position() == at)
            break;
        conditions.push_back(condition);
        auto list = std::make_unique<DoActionTag>();
        list->keepGotoFrame2Zero = false;
        list->Read(reader);
        // Stored even if nothing was read, to match the condition pushed above.
        actionLists.push_back(std::move(list));
    }
    return reader.Position() - before;
}

// ---- DefineButtonCxform

std::uint32_t DefineButtonCxformTag::Write(SwfOutStream& stream) const
{
    SwfOutStream body(4);
    body.WriteU16(GetId());
    cxform.Write(body);
    body.FlushBits();
    return WriteWithBody(stream, body);
}

std::uint32_t DefineButtonCxformTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    SetId(reader.ReadU16());
    cxform.Reset();
    cxform.Read(reader);
    reader.AlignByte();
    return reader.Position() - before;
}

// ---- DefineButtonSound

bool DefineButtonSoundTag::ShiftIds(std::uint16_t idDelta, std::uint16_t, std::uint16_t)
{
    bool ok = SwfCharacterTag::ShiftIds(idDelta, 0, 0);
    // Id 0 marks a slot without a sound; shifting it would make it refer to a character.
    for (auto& id : soundIds)
        if (id != 0)
            ok = SwfShiftU16(id, idDelta) && ok;
    return ok;
}

std::uint32_t DefineButtonSoundTag::Write(SwfOutStream& stream) const
{
    SwfOutStream body(4);
    body.WriteU16(GetId());
    for (int i = 0; i < 4; ++i) {
        body.WriteU16(soundIds[i]);
        if (soundIds[i] != 0) {
            SwfOutStream info(4);
            soundInfo[i].Write(info);
            body.Append(info);
        }
    }
    return WriteWithBody(stream, body);
}

std::uint32_t DefineButtonSoundTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    SetId(reader.ReadU16());
    for (int i = 0; i < 4; ++i) {
        soundIds[i] = reader.ReadU16();
        // Sound info follows a nonzero id only. Write makes the same test, and the two must agree
        // or the later slots are misread.
        if (soundIds[i] != 0)
            soundInfo[i].Read(reader);
    }
    return reader.Position() - before;
}
