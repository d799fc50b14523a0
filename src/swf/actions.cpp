/*
 * Turns SWF action records into objects and back, one record at a time. Reading starts at the
 * 16-bit payload length, the code byte having been consumed already, and returns the bytes taken;
 * writing puts out code, length and payload and returns the bytes written, so the code byte counts
 * in Write but not in Read. The length goes out ahead of the payload, as a literal or computed
 * from the fields, so a change to a record's layout has to be made in Read, Write and Size
 * together. Two switch functions generated from the class list serve the codes without payload.
 */
#include "swf/actions.h"

#include <cstring>

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"
#include "swf/swf_tag.h"

namespace {

// Lengths count one byte per character, as the strings are written.
std::uint32_t Chars(const std::wstring& s) { return static_cast<std::uint32_t>(s.size()); }

// The zero written here is the + 1 that the length calculations add per string, so an empty string
// passed in still takes one byte.
void WriteZ(SwfOutStream& s, const std::wstring& text)
{
    s.WriteWideString(text);
    s.WriteU8(0);
}

// Writes the three bytes in front of a payload, the same 3 that the Size methods add. The length
// field has 16 bits, so a payload must stay within 65535 bytes to be described correctly.
void Header(SwfOutStream& s, std::uint8_t code, std::uint32_t length)
{
    s.WriteU8(code);
    s.WriteU16(static_cast<std::uint16_t>(length));
}

} // namespace

// ---- payload-less family

std::uint32_t ActionCall::Write(SwfOutStream& stream) const
{
    // SWF codes from 0x80 up carry a length even when nothing follows, so the record is 9E 00 00.
    Header(stream, 0x9E, 0);
    return 3;
}

// The class list expands to one case per entry, so a new payload-less action needs only a line in
// QUILLET_SIMPLE_ACTIONS to be created here and named below. Two entries with the same code would
// be duplicate case labels and fail to compile. Call is added by hand because it is not in that
// list.
std::unique_ptr<SwfAction> SwfCreateSimpleAction(std::uint8_t code)
{
    switch (code) {
#define QUILLET_MAKE_SIMPLE(name, c) \
    case c: return std::make_unique<Action##name>();
        QUILLET_SIMPLE_ACTIONS(QUILLET_MAKE_SIMPLE)
#undef QUILLET_MAKE_SIMPLE
    case 0x9E: return std::make_unique<ActionCall>();
    default: return nullptr;
    }
}

// Returns a string literal, so the caller must not free it and may keep the pointer. The text is
// the list entry's own name made wide: 0x04 gives NextFrame.
const wchar_t* SwfSimpleActionName(std::uint8_t code)
{
    switch (code) {
#define QUILLET_NAME_SIMPLE(name, c) \
    case c: return L## #name;
        QUILLET_SIMPLE_ACTIONS(QUILLET_NAME_SIMPLE)
#undef QUILLET_NAME_SIMPLE
    case 0x9E: return L"Call";
    default: return nullptr;
    }
}

// ---- GotoFrame, WaitForFrame, StoreRegister, WaitForFrame2, GetURL2

std::uint32_t ActionGotoFrame::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    // The declared length is consumed to reach the payload but not used; the frame is taken as two
    // bytes whatever it says.
    reader.ReadU16();
    frame = reader.ReadU16();
    return reader.Position() - before;
}

std::uint32_t ActionGotoFrame::Write(SwfOutStream& stream) const
{
    Header(stream, 0x81, 2);
    stream.WriteU16(frame);
    return 5;
}

// The id and depth deltas are unnamed because this action holds neither. The result of SwfShiftU16
// goes straight to the caller.
bool ActionGotoFrame::ShiftIds(std::uint16_t, std::uint16_t, std::uint16_t frameDelta)
{
    return SwfShiftU16(frame, frameDelta);
}

std::uint32_t ActionWaitForFrame::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    reader.ReadU16();
    frame = reader.ReadU16();
    skipCount = reader.ReadU8();
    return reader.Position() - before;
}

// Length 3 is the 16-bit frame plus the 8-bit skip count, and the returned 6 adds the header. Size
// in the class states the same 6.
std::uint32_t ActionWaitForFrame::Write(SwfOutStream& stream) const
{
    Header(stream, 0x8A, 3);
    stream.WriteU16(frame);
    stream.WriteU8(skipCount);
    return 6;
}

// The skip count stays as it is, since it counts actions and not frames.
bool ActionWaitForFrame::ShiftIds(std::uint16_t, std::uint16_t, std::uint16_t frameDelta)
{
    return SwfShiftU16(frame, frameDelta);
}

std::uint32_t ActionStoreRegister::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    reader.ReadU16();
    reg = reader.ReadU8();
    return reader.Position() - before;
}

std::uint32_t ActionStoreRegister::Write(SwfOutStream& stream) const
{
    Header(stream, 0x87, 1);
    stream.WriteU8(reg);
    return 4;
}

// Unlike ActionWaitForFrame this payload holds no frame, which SWF takes from the stack, so there
// is nothing for ShiftIds to move.
std::uint32_t ActionWaitForFrame2::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    reader.ReadU16();
    skipCount = reader.ReadU8();
    return reader.Position() - before;
}

std::uint32_t ActionWaitForFrame2::Write(SwfOutStream& stream) const
{
    Header(stream, 0x8D, 1);
    stream.WriteU8(skipCount);
    return 4;
}

std::uint32_t ActionGetURL2::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    reader.ReadU16();
    // The byte is kept whole and uninterpreted, so Write returns the same bits.
    flags = reader.ReadU8();
    return reader.Position() - before;
}

std::uint32_t ActionGetURL2::Write(SwfOutStream& stream) const
{
    Header(stream, 0x9A, 1);
    stream.WriteU8(flags);
    return 4;
}

// ---- branches

std::uint32_t ActionBranch::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    reader.ReadU16();
    // Reinterpreted as signed so that backward branches come out negative: the bytes FB FF give
    // 0xFFFB, which is -5 and points at the start of this 5-byte record itself.
    offset = static_cast<std::int16_t>(reader.ReadU16());
    return reader.Position() - before;
}

std::uint32_t ActionBranch::Write(SwfOutStream& stream) const
{
    // ActionCode is virtual, so this one body writes 0x99 for a jump and 0x9D for a conditional
    // branch.
    Header(stream, ActionCode(), 2);
    stream.WriteS16(offset);
    return 5;
}

// ---- strings

std::uint16_t ActionGetURL::Size() const { return static_cast<std::uint16_t>(Chars(url) + Chars(target) + 5); }

std::uint32_t ActionGetURL::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    const std::int64_t length = reader.ReadU16();
    reader.ReadString(url, 0);
    // What is left for the target after the url and its zero. With url "a" and target "bc" the
    // length is 5, and 5 - 1 - 1 leaves 3, the last being the target's zero. The signed 64-bit
    // type lets a length that is too short come out as zero or negative, which clears the target
    // instead of wrapping to a huge count.
    const std::int64_t rest = length - static_cast<std::int64_t>(url.size()) - 1;
    if (rest >= 1)
        reader.ReadString(target, static_cast<std::uint32_t>(rest));
    else
        target.clear();
    return reader.Position() - before;
}

std::uint32_t ActionGetURL::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    // The 2 is for the two terminators; Size adds 5 because it counts the three header bytes as
    // well.
    Header(stream, 0x83, Chars(url) + Chars(target) + 2);
    WriteZ(stream, url);
    WriteZ(stream, target);
    return stream.byteCount - before;
}

std::uint16_t ActionSetTarget::Size() const { return static_cast<std::uint16_t>(Chars(target) + 4); }

std::uint32_t ActionSetTarget::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    reader.ReadU16();
    reader.ReadString(target, 0);
    return reader.Position() - before;
}

std::uint32_t ActionSetTarget::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    Header(stream, 0x8B, Chars(target) + 1);
    WriteZ(stream, target);
    return stream.byteCount - before;
}

std::uint16_t ActionGoToLabel::Size() const { return static_cast<std::uint16_t>(Chars(label) + 4); }

std::uint32_t ActionGoToLabel::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    reader.ReadU16();
    reader.ReadString(label, 0);
    return reader.Position() - before;
}

std::uint32_t ActionGoToLabel::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    Header(stream, 0x8C, Chars(label) + 1);
    WriteZ(stream, label);
    return stream.byteCount - before;
}

// An empty name takes no bytes, not even a terminator, leaving 5 for the header and blockSize; a
// name of 3 characters gives 9. Write makes the same choice for its length and its payload.
std::uint16_t ActionWith::Size() const { return static_cast<std::uint16_t>(name.empty() ? 5 : Chars(name) + 6); }

std::uint32_t ActionWith::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    // Cleared first because the name is optional: without this, an object read a second time could
    // keep its old one.
    name.clear();
    const std::uint16_t length = reader.ReadU16();
    blockSize = reader.ReadU16();
    // Two payload bytes are the block size alone; a third means a string follows, if only its
    // terminator.
    if (length >= 3)
        reader.ReadString(name, 0);
    return reader.Position() - before;
}

std::uint32_t ActionWith::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    Header(stream, 0x94, name.empty() ? 2 : Chars(name) + 3);
    stream.WriteU16(blockSize);
    if (!name.empty())
        WriteZ(stream, name);
    return stream.byteCount - before;
}

// ---- constant pool

std::uint16_t ActionConstantPool::Size() const
{
    // Starts with the 2 bytes of the entry count. Entries "a" and "bc" add 2 and 3, so the payload
    // is 7 and the result 10.
    std::uint32_t length = 2;
    for (const auto& e : entries)
        length += Chars(e) + 1;
    return static_cast<std::uint16_t>(length + 3);
}

// Text already in the pool is left at its present position, whatever index asks for. Inserting
// before the end moves the later entries up by one, so pool indexes held elsewhere for them no
// longer match.
void ActionConstantPool::Add(const std::wstring& text, std::uint32_t index)
{
    if (IndexOf(text) >= 0)
        return;
    if (index < entries.size())
        entries.insert(entries.begin() + index, text);
    else
        entries.push_back(text);
}

// A linear search in which the first match wins; this matters because Read keeps duplicates that
// Add would refuse.
std::int32_t ActionConstantPool::IndexOf(const std::wstring& text) const
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == text)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::uint32_t ActionConstantPool::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    entries.clear();
    const std::int64_t length = reader.ReadU16();
    // The stored entry count is dropped: the payload length decides where the list ends, and Write
    // derives the count from the vector.
    reader.ReadU16();
    std::int64_t rest = length - 2;
    while (rest > 0) {
        const std::uint32_t at = reader.Position();
        std::wstring entry;
        reader.ReadString(entry, 0);
        // A string that ends the data consumes nothing more; stop there.
        if (reader.Position() == at)
            break;
        // One more than the characters, for the terminator. With a length of 7, rest starts at 5,
        // falls to 3 after "a" and to 0 after "bc", which ends the loop.
        rest -= static_cast<std::int64_t>(entry.size()) + 1;
        entries.push_back(std::move(entry));
    }
    return reader.Position() - before;
}

std::uint32_t ActionConstantPool::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    Header(stream, 0x88, Size() - 3u);
    stream.WriteU16(static_cast<std::uint16_t>(entries.size()));
    for (const auto& e : entries)
        WriteZ(stream, e);
    return stream.byteCount - before;
}

// ---- DefineFunction

std::uint16_t ActionDefineFunction::PayloadLength() const
{
    // The name and its zero, the parameter count and bodySize. For a function "f" with parameters
    // "a" and "b" that is 1 + 1 + 2 + 2 = 6, plus 2 for each parameter, 10 in all. The function's
    // body is not part of the record and is not counted.
    std::uint32_t length = Chars(name) + 1 + 2 + 2;
    for (const auto& p : parameters)
        length += Chars(p) + 1;
    return static_cast<std::uint16_t>(length);
}

std::uint16_t ActionDefineFunction::Size() const { return static_cast<std::uint16_t>(PayloadLength() + 3); }

std::uint32_t ActionDefineFunction::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    name.clear();
    parameters.clear();
    reader.ReadU16();
    reader.ReadString(name, 0);
    // Each parameter is at least the terminator of its name.
    const std::uint32_t count = reader.BoundedCount(reader.ReadU16(), 1);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::wstring p;
        reader.ReadString(p, 0);
        parameters.push_back(std::move(p));
    }
    bodySize = reader.ReadU16();
    return reader.Position() - before;
}

std::uint32_t ActionDefineFunction::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    Header(stream, 0x9B, PayloadLength());
    WriteZ(stream, name);
    stream.WriteU16(static_cast<std::uint16_t>(parameters.size()));
    for (const auto& p : parameters)
        WriteZ(stream, p);
    stream.WriteU16(bodySize);
    return stream.byteCount - before;
}

// ---- GotoFrame2

std::uint16_t ActionGotoFrame2::Size() const
{
    // Code, length and flags make 4; bit value 2 in flags adds the 16-bit scene bias.
    return static_cast<std::uint16_t>(4 + ((flags & 2) ? 2 : 0) + (trailingZero ? 1 : 0));
}

std::uint32_t ActionGotoFrame2::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    reader.ReadU16();
    flags = reader.ReadU8();
    if (flags & 2)
        sceneBias = reader.ReadU16();
    // A zero right after the record belongs to it unless it is the last byte
    // of the body, which is the list's End action.
    if (reader.PeekByte() == 0 && bodyEnd != 0 && bodyEnd > reader.Position() + 1) {
        // Suppose bodyEnd is 20. At position 18 a zero is taken, as 20 > 19, and byte 19 is left
        // for End. At position 19 the test 20 > 20 fails and the zero stays unread. A bodyEnd of 0
        // means unknown and takes nothing.
        reader.ReadU8();
        trailingZero = true;
    }
    return reader.Position() - before;
}

std::uint32_t ActionGotoFrame2::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    // The kept zero lies outside the declared length: with the scene bias and that zero, the
    // length says 3 while 7 bytes are written.
    Header(stream, 0x9F, (flags & 2) ? 3 : 1);
    stream.WriteU8(flags);
    if (flags & 2)
        stream.WriteU16(sceneBias);
    if (trailingZero)
        stream.WriteU8(0);
    return stream.byteCount - before;
}

// ---- Push

ActionPush::ActionPush(const wchar_t* text) { AddString(text, 0xFFFFFFFF); }

ActionPush::ActionPush(const std::wstring& text) { AddString(text, 0xFFFFFFFF); }

// The Add methods all end here, which keeps payloadLength in step with the values. The size
// includes the type byte, so the string "ab" counts 4: type, two characters and zero. It has to be
// worked out before the value is moved into the vector, since the move may empty its text.
std::uint32_t ActionPush::Insert(ActionPushValue value, std::uint32_t index)
{
    std::uint32_t size = 1;
    switch (value.type) {
    case 0: size = Chars(value.text) + 2; break;
    case 1:
    case 7: size = 5; break;
    case 4:
    case 5:
    case 8: size = 2; break;
    case 6: size = 9; break;
    case 9: size = 3; break;
    default: size = 1; break;
    }
    // An index at or past the end appends, which is how 0xFFFFFFFF works.
    if (index < values_.size())
        values_.insert(values_.begin() + index, std::move(value));
    else
        values_.push_back(std::move(value));
    payloadLength = static_cast<std::uint16_t>(payloadLength + size);
    return size;
}

// A null pointer becomes an empty string, which still adds two bytes: the type and the terminator.
std::uint32_t ActionPush::AddString(const wchar_t* text, std::uint32_t index)
{
    return AddString(std::wstring(text ? text : L""), index);
}

std::uint32_t ActionPush::AddString(const std::wstring& text, std::uint32_t index)
{
    ActionPushValue v;
    v.type = 0;
    v.text = text;
    return Insert(std::move(v), index);
}

std::uint32_t ActionPush::AddFloat(float value, std::uint32_t index)
{
    ActionPushValue v;
    v.type = 1;
    v.floatValue = value;
    return Insert(std::move(v), index);
}

std::uint32_t ActionPush::AddNull(std::uint32_t index)
{
    ActionPushValue v;
    v.type = 2;
    return Insert(std::move(v), index);
}

std::uint32_t ActionPush::AddUndefined(std::uint32_t index)
{
    ActionPushValue v;
    v.type = 3;
    return Insert(std::move(v), index);
}

std::uint32_t ActionPush::AddRegister(std::uint8_t reg, std::uint32_t index)
{
    ActionPushValue v;
    v.type = 4;
    v.u8 = reg;
    return Insert(std::move(v), index);
}

std::uint32_t ActionPush::AddBoolean(std::uint8_t value, std::uint32_t index)
{
    ActionPushValue v;
    v.type = 5;
    v.u8 = value;
    return Insert(std::move(v), index);
}

std::uint32_t ActionPush::AddDouble(double value, std::uint32_t index)
{
    ActionPushValue v;
    v.type = 6;
    v.doubleValue = value;
    return Insert(std::move(v), index);
}

std::uint32_t ActionPush::AddInteger(std::int32_t value, std::uint32_t index)
{
    ActionPushValue v;
    v.type = 7;
    v.integer = value;
    return Insert(std::move(v), index);
}

// One byte reaches pool entries 0 to 255; beyond that AddConstant16 is needed, at 3 bytes instead
// of 2.
std::uint32_t ActionPush::AddConstant8(std::uint8_t poolIndex, std::uint32_t index)
{
    ActionPushValue v;
    v.type = 8;
    v.u8 = poolIndex;
    return Insert(std::move(v), index);
}

std::uint32_t ActionPush::AddConstant16(std::uint16_t poolIndex, std::uint32_t index)
{
    ActionPushValue v;
    v.type = 9;
    v.u16 = poolIndex;
    return Insert(std::move(v), index);
}

void ActionPush::Clear()
{
    values_.clear();
    payloadLength = 0;
}

std::uint32_t ActionPush::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    // The running total is trusted as the length, so the bytes written for each type below must
    // match the sizes in Insert.
    Header(stream, 0x96, payloadLength);
    for (const auto& v : values_) {
        stream.WriteU8(v.type);
        switch (v.type) {
        case 0: WriteZ(stream, v.text); break;
        case 1: {
            std::uint32_t bits = 0;
            // Copies the bit pattern; a cast would convert the number instead.
            std::memcpy(&bits, &v.floatValue, 4);
            stream.WriteU32(bits);
            break;
        }
        case 4:
        case 5:
        case 8: stream.WriteU8(v.u8); break;
        case 6: {
            // The high word of the double goes first, each word little-endian.
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v.doubleValue, 8);
            stream.WriteU32(static_cast<std::uint32_t>(bits >> 32));
            stream.WriteU32(static_cast<std::uint32_t>(bits));
            break;
        }
        case 7: stream.WriteU32(static_cast<std::uint32_t>(v.integer)); break;
        case 9: stream.WriteU16(v.u16); break;
        default: break;
        }
    }
    return stream.byteCount - before;
}

std::uint32_t ActionPush::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    // Resets the running length too, because the Add calls below build it up again from zero.
    Clear();
    std::int64_t left = reader.ReadU16();
    while (left > 0) {
        const std::uint32_t at = reader.Position();
        const std::uint8_t type = reader.ReadU8();
        switch (type) {
        case 0: {
            std::wstring text;
            reader.ReadString(text, 0);
            left -= AddString(text, 0xFFFFFFFF);
            // With a payload of 3 and the string "abc", 5 bytes are consumed and left becomes -2,
            // so the reader steps back 2. payloadLength still counts 5, because the whole string
            // is kept.
            if (left < 0) {
                // The string ran past the declared payload: keep it whole and
                // resume where the payload ends.
                reader.Seek(static_cast<std::uint32_t>(reader.Position() + left));
                left = 0;
            }
            break;
        }
        case 1: {
            const std::uint32_t bits = reader.ReadU32();
            float f = 0;
            std::memcpy(&f, &bits, 4);
            left -= AddFloat(f, 0xFFFFFFFF);
            break;
        }
        case 2: left -= AddNull(0xFFFFFFFF); break;
        case 3: left -= AddUndefined(0xFFFFFFFF); break;
        case 4: left -= AddRegister(reader.ReadU8(), 0xFFFFFFFF); break;
        case 5: left -= AddBoolean(reader.ReadU8(), 0xFFFFFFFF); break;
        case 6: {
            std::uint8_t b[8];
            // Undoes the word order used by Write: the first four bytes are the high word, so they
            // fill b[4] to b[7]. 1.0 arrives as 00 00 F0 3F 00 00 00 00.
            for (int i = 4; i < 8; ++i)
                b[i] = reader.ReadU8();
            for (int i = 0; i < 4; ++i)
                b[i] = reader.ReadU8();
            std::uint64_t bits = 0;
            // Assembled from the most significant byte down, so the result does not depend on the
            // machine's byte order.
            for (int i = 7; i >= 0; --i)
                bits = (bits << 8) | b[i];
            double d = 0;
            std::memcpy(&d, &bits, 8);
            left -= AddDouble(d, 0xFFFFFFFF);
            break;
        }
        case 7: left -= AddInteger(static_cast<std::int32_t>(reader.ReadU32()), 0xFFFFFFFF); break;
        case 8: left -= AddConstant8(reader.ReadU8(), 0xFFFFFFFF); break;
        case 9: left -= AddConstant16(reader.ReadU16(), 0xFFFFFFFF); break;
        // An unknown type is kept as a null and counts as its single type byte; the next byte is
        // then read as a type again.
        default: left -= AddNull(0xFFFFFFFF); break;
        }
        // Out of data: the rest of the payload would only read zeros.
        if (reader.Position() == at)
            break;
    }
    return reader.Position() - before;
}
