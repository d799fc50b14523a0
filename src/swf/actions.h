/*
 * Declares one class per SWF action, each giving its code, its size in bytes and, where it has a
 * payload, the means to read and write it. Classes without payload are generated from a single
 * macro list, which also drives the factory and the keyword lookup, so the three cannot drift
 * apart. The others hold their decoded fields as public members that callers may change between
 * Read and Write. Size is derived from those fields or fixed, and must agree with what Write puts
 * out.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/swf_action.h"

// ---- actions without payload: one byte each (Call carries an empty length)

#define QUILLET_SIMPLE_ACTIONS(X) \
    X(NextFrame, 0x04)            \
    X(PreviousFrame, 0x05)        \
    X(Play, 0x06)                 \
    X(Stop, 0x07)                 \
    X(ToggleQuality, 0x08)        \
    X(StopSounds, 0x09)           \
    X(Add, 0x0A)                  \
    X(Subtract, 0x0B)             \
    X(Multiply, 0x0C)             \
    X(Divide, 0x0D)               \
    X(Equals, 0x0E)               \
    X(LessThan, 0x0F)             \
    X(AND, 0x10)                  \
    X(OR, 0x11)                   \
    X(NOT, 0x12)                  \
    X(StringEquals, 0x13)         \
    X(StringLength, 0x14)         \
    X(StringExtract, 0x15)        \
    X(Pop, 0x17)                  \
    X(ToInteger, 0x18)            \
    X(GetVariable, 0x1C)          \
    X(SetVariable, 0x1D)          \
    X(SetTarget2, 0x20)           \
    X(StringAdd, 0x21)            \
    X(GetProperty, 0x22)          \
    X(SetProperty, 0x23)          \
    X(CloneSprite, 0x24)          \
    X(RemoveSprite, 0x25)         \
    X(Trace, 0x26)                \
    X(StartDrag, 0x27)            \
    X(EndDrag, 0x28)              \
    X(StringLess, 0x29)           \
    X(RandomNumber, 0x30)         \
    X(MBStringLength, 0x31)       \
    X(CharToASCII, 0x32)          \
    X(ASCIIToChar, 0x33)          \
    X(GetTime, 0x34)              \
    X(MBStringExtract, 0x35)      \
    X(MBCharToASCII, 0x36)        \
    X(MBASCIIToChar, 0x37)        \
    X(Delete, 0x3A)               \
    X(Delete2, 0x3B)              \
    X(DefineLocal, 0x3C)          \
    X(CallFunction, 0x3D)         \
    X(Return, 0x3E)               \
    X(Modulo, 0x3F)               \
    X(NewObject, 0x40)            \
    X(DefineLocal2, 0x41)         \
    X(InitArray, 0x42)            \
    X(InitObject, 0x43)           \
    X(TypeOf, 0x44)               \
    X(TargetPath, 0x45)           \
    X(Enumerate, 0x46)            \
    X(Add2, 0x47)                 \
    X(Less2, 0x48)                \
    X(Equals2, 0x49)              \
    X(ToNumber, 0x4A)             \
    X(ToString, 0x4B)             \
    X(PushDuplicate, 0x4C)        \
    X(StackSwap, 0x4D)            \
    X(GetMember, 0x4E)            \
    X(SetMember, 0x4F)            \
    X(Increment, 0x50)            \
    X(Decrement, 0x51)            \
    X(CallMethod, 0x52)           \
    X(NewMethod, 0x53)            \
    X(InstanceOf, 0x54)           \
    X(Enumerate2, 0x55)           \
    X(BitAND, 0x60)               \
    X(BitOR, 0x61)                \
    X(BitXOR, 0x62)               \
    X(BitLShift, 0x63)            \
    X(BitRShift, 0x64)            \
    X(BitURShift, 0x65)           \
    X(StrictEquals, 0x66)         \
    X(GreaterThan, 0x67)

// Only the code is overridden; reading, writing and size come from SwfAction. The macro is
// undefined after use, while the list itself stays defined for the switches in the source file.
#define QUILLET_DECLARE_SIMPLE_ACTION(name, code)                 \
    class Action##name : public SwfAction {                       \
    public:                                                       \
        Action##name() = default;                                 \
        std::uint8_t ActionCode() const override { return code; } \
    };
QUILLET_SIMPLE_ACTIONS(QUILLET_DECLARE_SIMPLE_ACTION)
#undef QUILLET_DECLARE_SIMPLE_ACTION

class ActionCall : public SwfAction {
public:
    ActionCall() = default;
    // Overridden because this code is followed by a 16-bit zero length, giving 3 bytes where the
    // generated classes have one.
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t ActionCode() const override { return 0x9E; }
    std::uint16_t Size() const override { return 3; }
};

// A new default object of the payload-less class for code, or null.
std::unique_ptr<SwfAction> SwfCreateSimpleAction(std::uint8_t code);
// The keyword of a payload-less code, or null.
const wchar_t* SwfSimpleActionName(std::uint8_t code);

// ---- actions with payloads

class ActionGotoFrame : public SwfAction {
public:
    // Also serves as the default constructor, which a reader can use before filling the field with
    // Read.
    explicit ActionGotoFrame(std::uint16_t frameNumber = 0)
        : frame(frameNumber)
    {
    }
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t ActionCode() const override { return 0x81; }
    // Uses frameDelta only; the other two parameters are there to match the base signature.
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;
    std::uint16_t Size() const override { return 5; }
    // Counted from 0, as SWF does for this action.
    std::uint16_t frame;
};

// Holds two zero-terminated strings, so its size varies. Read works out the target's room from the
// declared length and clears the target when nothing is left for it.
class ActionGetURL : public SwfAction {
public:
    ActionGetURL() = default;
    ActionGetURL(std::wstring u, std::wstring t)
        : url(std::move(u))
        , target(std::move(t))
    {
    }
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t ActionCode() const override { return 0x83; }
    std::uint16_t Size() const override;
    std::wstring url;
    std::wstring target;
};

// The register number is the whole payload, one byte, so the record is fixed at 4 bytes.
class ActionStoreRegister : public SwfAction {
public:
    explicit ActionStoreRegister(std::uint8_t r = 0)
        : reg(r)
    {
    }
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t ActionCode() const override { return 0x87; }
    std::uint16_t Size() const override { return 4; }
    std::uint8_t reg;
};

// A list of strings that push values can name by position instead of carrying the text. The order
// of entries is therefore part of the meaning: reordering them changes what existing indexes refer
// to.
class ActionConstantPool : public SwfAction {
public:
    ActionConstantPool() = default;
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t ActionCode() const override { return 0x88; }
    std::uint16_t Size() const override;
    // Inserts before index, or appends when index is at or past the end; does nothing if the text
    // is already there.
    void Add(const std::wstring& text, std::uint32_t index);
    // The position of the first equal entry, or -1. The comparison is exact, including case.
    std::int32_t IndexOf(const std::wstring& text) const;
    // Written with a 16-bit count and a 16-bit payload length, so both the number of entries and
    // their total text are limited. Duplicates can occur after Read, though Add makes none.
    std::vector<std::wstring> entries;
};

class ActionWaitForFrame : public SwfAction {
public:
    // Not explicit, so a plain frame number converts to this class, with a skip count of 0.
    ActionWaitForFrame(std::uint16_t f = 0, std::uint8_t skip = 0)
        : frame(f)
        , skipCount(skip)
    {
    }
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t ActionCode() const override { return 0x8A; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;
    std::uint16_t Size() const override { return 6; }
    std::uint16_t frame;
    // A number of actions, not bytes, so adding or removing actions in the skipped stretch calls
    // for a new value.
    std::uint8_t skipCount;
};

// One zero-terminated string after the header, so Size is its characters plus 4.
class ActionSetTarget : public SwfAction {
public:
    ActionSetTarget() = default;
    explicit ActionSetTarget(std::wstring t)
        : target(std::move(t))
    {
    }
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t ActionCode() const override { return 0x8B; }
    std::uint16_t Size() const override;
    std::wstring target;
};

// Laid out like ActionSetTarget, with a different code and a string that names a frame label.
class ActionGoToLabel : public SwfAction {
public:
    ActionGoToLabel() = default;
    explicit ActionGoToLabel(std::wstring l)
        : label(std::move(l))
    {
    }
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t ActionCode() const override { return 0x8C; }
    std::uint16_t Size() const override;
    std::wstring label;
};

// The frame is not stored here, which is why this class has no ShiftIds of its own and is one
// payload field shorter than ActionWaitForFrame.
class ActionWaitForFrame2 : public SwfAction {
public:
    explicit ActionWaitForFrame2(std::uint8_t skip = 0)
        : skipCount(skip)
    {
    }
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t ActionCode() const override { return 0x8D; }
    std::uint16_t Size() const override { return 4; }
    std::uint8_t skipCount;
};

// The two-byte block size is mandatory and the name optional: Read looks for a name only from a
// payload of 3 bytes up, and Write omits an empty one.
class ActionWith : public SwfAction {
public:
    ActionWith() = default;
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t ActionCode() const override { return 0x94; }
    std::uint16_t Size() const override;
    // Written as stored and not computed here, so whoever changes the enclosed code must update
    // it.
    std::uint16_t blockSize = 0;
    std::wstring name;
};

// One pushed value, where type selects the field that counts: 0 text, 1 floatValue, 4 and 5 u8, 6
// doubleValue, 7 integer, 8 u8 as a pool index, 9 u16 as a pool index. Types 2 (null) and 3
// (undefined) carry no data. The remaining fields keep their defaults and are not written.
struct ActionPushValue {
    std::uint8_t type = 2;
    std::wstring text;
    float floatValue = 0;
    double doubleValue = 0;
    std::uint8_t u8 = 0;
    std::uint16_t u16 = 0;
    std::int32_t integer = 0;
};

// A single record that pushes a list of values. Values go in through the Add methods, which
// maintain payloadLength as they insert, so Size needs no walk over the list.
class ActionPush : public SwfAction {
public:
    ActionPush() = default;
    explicit ActionPush(const wchar_t* text);
    explicit ActionPush(const std::wstring& text);
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t ActionCode() const override { return 0x96; }
    // The 3 is the code and the 16-bit length. An action holding one integer has a payload of 5
    // and a size of 8.
    std::uint16_t Size() const override { return static_cast<std::uint16_t>(payloadLength + 3); }

    // Each inserts before position index (0xFFFFFFFF appends) and returns the
    // bytes the value adds to the payload.
    std::uint32_t AddString(const wchar_t* text, std::uint32_t index);
    std::uint32_t AddString(const std::wstring& text, std::uint32_t index);
    std::uint32_t AddFloat(float value, std::uint32_t index);
    std::uint32_t AddNull(std::uint32_t index);
    std::uint32_t AddUndefined(std::uint32_t index);
    std::uint32_t AddRegister(std::uint8_t reg, std::uint32_t index);
    std::uint32_t AddBoolean(std::uint8_t value, std::uint32_t index);
    std::uint32_t AddDouble(double value, std::uint32_t index);
    std::uint32_t AddInteger(std::int32_t value, std::uint32_t index);
    std::uint32_t AddConstant8(std::uint8_t poolIndex, std::uint32_t index);
    std::uint32_t AddConstant16(std::uint16_t poolIndex, std::uint32_t index);
    void Clear();
    // Read-only on purpose of the length: altering a string in place would leave payloadLength
    // behind. Replace contents through Clear and the Add methods.
    const std::vector<ActionPushValue>& Values() const { return values_; }

    // Sum of the encoded sizes of the values, type bytes included. It is public but belongs to
    // Insert and Clear; Write puts it out as the record's length.
    std::uint16_t payloadLength = 0;

private:
    // Takes the value by copy so that callers can move theirs in, and returns its encoded size.
    std::uint32_t Insert(ActionPushValue value, std::uint32_t index);
    std::vector<ActionPushValue> values_;
};

// The offset of a forward or backward branch, in bytes from the end of the
// branch record. Shared by If and Jump so that a DoAction tag can grow it.
class ActionBranch : public SwfAction {
public:
    // This class leaves ActionCode to its two subclasses, which add nothing else.
    explicit ActionBranch(std::int16_t o)
        : offset(o)
    {
    }
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t Size() const override { return 5; }
    // Signed 16-bit, so a branch reaches from -32768 to 32767 bytes. 0 continues with the next
    // action, and -5 returns to this record, which is 5 bytes long. Inserting or removing bytes
    // between the branch and its destination changes the value needed.
    std::int16_t offset;
};

class ActionJump : public ActionBranch {
public:
    explicit ActionJump(std::int16_t o = 0)
        : ActionBranch(o)
    {
    }
    std::uint8_t ActionCode() const override { return 0x99; }
};

// Same layout as ActionJump; the condition is not stored, as SWF takes it from the stack.
class ActionIf : public ActionBranch {
public:
    explicit ActionIf(std::int16_t o = 0)
        : ActionBranch(o)
    {
    }
    std::uint8_t ActionCode() const override { return 0x9D; }
};

class ActionGetURL2 : public SwfAction {
public:
    explicit ActionGetURL2(std::uint8_t f = 0)
        : flags(f)
    {
    }
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t ActionCode() const override { return 0x9A; }
    std::uint16_t Size() const override { return 4; }
    std::uint8_t flags;
};

// Describes a function's name, parameters and body size only. The body's actions follow the record
// and are not owned by this object.
class ActionDefineFunction : public SwfAction {
public:
    ActionDefineFunction() = default;
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t ActionCode() const override { return 0x9B; }
    std::uint16_t Size() const override;
    std::wstring name;
    std::vector<std::wstring> parameters;
    // Length in bytes of the actions after the record. It is neither computed here nor included in
    // Size, so it must be set again when the body changes.
    std::uint16_t bodySize = 0;

private:
    // Shared by Size and Write so that the length field and the reported size come from one
    // calculation.
    std::uint16_t PayloadLength() const;
};

class ActionGotoFrame2 : public SwfAction {
public:
    explicit ActionGotoFrame2(std::uint8_t f = 0)
        : flags(f)
    {
    }
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t ActionCode() const override { return 0x9F; }
    std::uint16_t Size() const override;
    // Must be called before Read if a trailing zero is to be recognised; end is in the same terms
    // as the reader's Position, one past the last byte of the body.
    void SetBodyEnd(std::uint32_t end) { bodyEnd = end; }

    // Bit value 2 decides whether sceneBias is read, written and counted in Size. Setting
    // sceneBias alone therefore has no effect on the output.
    std::uint8_t flags;
    std::uint16_t sceneBias = 0;
    std::uint32_t bodyEnd = 0;
    // A zero byte that followed the record inside the tag body, kept so that
    // a parsed list is written back byte for byte.
    bool trailingZero = false;
};
