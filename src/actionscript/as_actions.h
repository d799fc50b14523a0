#pragma once

// The code generator's own action records and Push values. Each sizes itself
// for an SWF version and writes its own bytes into one flat buffer; the
// generator sizes everything first, allocates once and writes once.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Raised inside code generation when a script cannot be turned into valid
// bytes (a field that does not fit, a jump with no loop around it); the
// generator's entry point turns it into a failed compilation.
class AsGenerateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the next byte goes while records write themselves.
struct AsCodeCursor {
    std::int32_t version = 0;
    std::uint8_t* start = nullptr;
    std::uint8_t* position = nullptr;

    void U8(std::uint32_t v) { *position++ = static_cast<std::uint8_t>(v); }
    void U16(std::uint32_t v)
    {
        U8(v);
        U8(v >> 8);
    }
    void U32(std::uint32_t v)
    {
        U16(v);
        U16(v >> 16);
    }
    void Text(const std::string& s); // the bytes, then a zero byte
};

// Action codes the generator uses by name.
enum AsActionCode : std::uint32_t {
    kActionNextFrame = 0x04,
    kActionPreviousFrame = 0x05,
    kActionPlay = 0x06,
    kActionStop = 0x07,
    kActionToggleQuality = 0x08,
    kActionStopSounds = 0x09,
    kActionSubtract = 0x0B,
    kActionMultiply = 0x0C,
    kActionDivide = 0x0D,
    kActionNot = 0x12,
    kActionPop = 0x17,
    kActionGetVariable = 0x1C,
    kActionSetVariable = 0x1D,
    kActionStringAdd = 0x21,
    kActionGetProperty = 0x22,
    kActionSetProperty = 0x23,
    kActionCloneSprite = 0x24,
    kActionRemoveSprite = 0x25,
    kActionTrace = 0x26,
    kActionStartDrag = 0x27,
    kActionEndDrag = 0x28,
    kActionGetTime = 0x34,
    kActionDelete = 0x3A,
    kActionDelete2 = 0x3B,
    kActionDefineLocal = 0x3C,
    kActionCallFunction = 0x3D,
    kActionReturn = 0x3E,
    kActionModulo = 0x3F,
    kActionNewObject = 0x40,
    kActionDefineLocal2 = 0x41,
    kActionInitArray = 0x42,
    kActionInitObject = 0x43,
    kActionTypeOf = 0x44,
    kActionTargetPath = 0x45,
    kActionEnumerate = 0x46,
    kActionAdd2 = 0x47,
    kActionLess2 = 0x48,
    kActionEquals2 = 0x49,
    kActionToNumber = 0x4A,
    kActionToString = 0x4B,
    kActionPushDuplicate = 0x4C,
    kActionGetMember = 0x4E,
    kActionSetMember = 0x4F,
    kActionIncrement = 0x50,
    kActionDecrement = 0x51,
    kActionCallMethod = 0x52,
    kActionInstanceOf = 0x54,
    kActionEnumerate2 = 0x55,
    kActionBitAnd = 0x60,
    kActionBitOr = 0x61,
    kActionBitXor = 0x62,
    kActionBitLShift = 0x63,
    kActionBitRShift = 0x64,
    kActionBitURShift = 0x65,
    kActionGotoFrame = 0x81,
    kActionGetURL = 0x83,
    kActionStoreRegister = 0x87,
    kActionConstantPool = 0x88,
    kActionWith = 0x94,
    kActionPush = 0x96,
    kActionJump = 0x99,
    kActionGetURL2 = 0x9A,
    kActionDefineFunction = 0x9B,
    kActionIf = 0x9D,
    kActionGotoFrame2 = 0x9F,
    // Stand-ins for "break" and "continue" until the enclosing loop knows
    // where they jump; never written.
    kActionBreakPlaceholder = 0x100,
    kActionContinuePlaceholder = 0x101,
};

// ---------------------------------------------------------------- push values

// SWF push value types.
enum AsPushType : std::uint32_t {
    kAsPushTypeString = 0,
    kAsPushTypeNull = 2,
    kAsPushTypeUndefined = 3,
    kAsPushTypeRegister = 4,
    kAsPushTypeBoolean = 5,
    kAsPushTypeDouble = 6,
    kAsPushTypeInteger = 7,
    kAsPushTypeConstant8 = 8,
    kAsPushTypeConstant16 = 9,
};

class AsPushValue {
public:
    explicit AsPushValue(std::uint32_t type)
        : type(type)
    {
    }
    AsPushValue(const AsPushValue&) = delete;
    AsPushValue& operator=(const AsPushValue&) = delete;

    virtual void Release() { delete this; }
    virtual AsPushValue* Clone() const = 0;
    virtual std::uint32_t Size() const = 0;
    virtual void Write(AsCodeCursor& cursor) const = 0;
    virtual ~AsPushValue() = default;

    std::uint32_t type;
};

struct AsPushValueReleaser {
    void operator()(AsPushValue* value) const
    {
        if (value)
            value->Release();
    }
};
using AsPushValueHolder = std::unique_ptr<AsPushValue, AsPushValueReleaser>;

class AsPushString : public AsPushValue {
public:
    explicit AsPushString(std::string text)
        : AsPushValue(kAsPushTypeString)
        , text(std::move(text))
    {
    }
    AsPushValue* Clone() const override { return new AsPushString(text); }
    std::uint32_t Size() const override { return static_cast<std::uint32_t>(text.size()) + 2; }
    void Write(AsCodeCursor& cursor) const override;
    std::string text;
};

class AsPushNull : public AsPushValue {
public:
    AsPushNull()
        : AsPushValue(kAsPushTypeNull)
    {
    }
    AsPushValue* Clone() const override { return new AsPushNull(); }
    std::uint32_t Size() const override { return 1; }
    void Write(AsCodeCursor& cursor) const override { cursor.U8(type); }
};

class AsPushUndefined : public AsPushValue {
public:
    AsPushUndefined()
        : AsPushValue(kAsPushTypeUndefined)
    {
    }
    AsPushValue* Clone() const override { return new AsPushUndefined(); }
    std::uint32_t Size() const override { return 1; }
    void Write(AsCodeCursor& cursor) const override { cursor.U8(type); }
};

class AsPushRegister : public AsPushValue {
public:
    explicit AsPushRegister(std::int32_t reg)
        : AsPushValue(kAsPushTypeRegister)
        , reg(reg)
    {
    }
    AsPushValue* Clone() const override { return new AsPushRegister(reg); }
    std::uint32_t Size() const override { return 2; }
    void Write(AsCodeCursor& cursor) const override;
    std::int32_t reg;
};

class AsPushBoolean : public AsPushValue {
public:
    explicit AsPushBoolean(std::uint8_t flag)
        : AsPushValue(kAsPushTypeBoolean)
        , flag(flag)
    {
    }
    AsPushValue* Clone() const override { return new AsPushBoolean(flag); }
    std::uint32_t Size() const override { return 2; }
    void Write(AsCodeCursor& cursor) const override;
    std::uint8_t flag;
};

class AsPushDouble : public AsPushValue {
public:
    explicit AsPushDouble(double value)
        : AsPushValue(kAsPushTypeDouble)
        , value(value)
    {
    }
    // The leading numeral of the text, read without regard to the process
    // locale; 0 when there is none.
    explicit AsPushDouble(const char* text);
    AsPushValue* Clone() const override { return new AsPushDouble(value); }
    std::uint32_t Size() const override { return 9; }
    void Write(AsCodeCursor& cursor) const override;
    double value;
};

class AsPushInteger : public AsPushValue {
public:
    explicit AsPushInteger(std::int32_t value)
        : AsPushValue(kAsPushTypeInteger)
        , value(value)
    {
    }
    explicit AsPushInteger(const char* text);
    AsPushValue* Clone() const override { return new AsPushInteger(value); }
    std::uint32_t Size() const override { return 5; }
    void Write(AsCodeCursor& cursor) const override;
    std::int32_t value;
};

// A reference into the ConstantPool: one index byte up to 255, two above.
class AsPushConstant : public AsPushValue {
public:
    explicit AsPushConstant(std::int32_t index)
        : AsPushValue(index <= 255 ? kAsPushTypeConstant8 : kAsPushTypeConstant16)
        , index(index)
    {
    }
    AsPushValue* Clone() const override { return new AsPushConstant(index); }
    std::uint32_t Size() const override { return type == kAsPushTypeConstant8 ? 2 : 3; }
    void Write(AsCodeCursor& cursor) const override;
    std::int32_t index;
};

// ---------------------------------------------------------------- records

class AsAction {
public:
    explicit AsAction(std::uint32_t code)
        : code(code)
    {
    }
    AsAction(const AsAction&) = delete;
    AsAction& operator=(const AsAction&) = delete;

    virtual void Release() { delete this; }
    virtual std::uint32_t Size(std::int32_t version) = 0;
    virtual void Write(AsCodeCursor& cursor) = 0;
    virtual ~AsAction() = default;

    std::uint32_t code;
    std::uint32_t size = 0;
};

struct AsActionReleaser {
    void operator()(AsAction* action) const
    {
        if (action)
            action->Release();
    }
};
using AsActionHolder = std::unique_ptr<AsAction, AsActionReleaser>;
// An ordered list of owned records: the output of every generator operation.
using AsActionList = std::vector<AsActionHolder>;

// The sum of the records' sizes at the given version.
std::uint32_t AsListSize(const AsActionList& list, std::int32_t version);

class AsSimpleAction : public AsAction {
public:
    explicit AsSimpleAction(std::uint32_t code)
        : AsAction(code)
    {
    }
    std::uint32_t Size(std::int32_t) override { return size = 1; }
    void Write(AsCodeCursor& cursor) override { cursor.U8(code); }
};

// An action with one numeric operand: a branch offset, a register, a frame,
// a block size, a method or play flag.
class AsArgAction : public AsAction {
public:
    AsArgAction(std::uint32_t code, std::int32_t argument)
        : AsAction(code)
        , argument(argument)
    {
    }
    std::uint32_t Size(std::int32_t) override { return size = ByteOperand() ? 4 : 5; }
    void Write(AsCodeCursor& cursor) override;
    bool ByteOperand() const
    {
        return code == kActionStoreRegister || code == kActionGetURL2 || code == kActionGotoFrame2;
    }
    std::int32_t argument;
};

// GetURL with its two strings.
class AsStringAction : public AsAction {
public:
    AsStringAction(std::uint32_t code, std::string first, std::string second)
        : AsAction(code)
        , first(std::move(first))
        , second(std::move(second))
    {
    }
    std::uint32_t Size(std::int32_t) override;
    void Write(AsCodeCursor& cursor) override;
    std::string first;
    std::string second;
};

class AsPushAction : public AsAction {
public:
    explicit AsPushAction(AsPushValue* first);
    std::uint32_t Size(std::int32_t) override;
    void Write(AsCodeCursor& cursor) override;
    void AddValue(AsPushValue* value) { values.emplace_back(value); }
    // Drops the last value and puts the given one in its place.
    void ReplaceLastValue(AsPushValue* value);
    AsPushValue* LastValue() const { return values.empty() ? nullptr : values.back().get(); }
    std::vector<AsPushValueHolder> values;
    // Set once a branch may land right after this record: later pushes then
    // start a record of their own instead of moving the landing point.
    bool closed = false;
};

class AsConstantPoolAction : public AsAction {
public:
    explicit AsConstantPoolAction(std::vector<std::string> strings);
    std::uint32_t Size(std::int32_t) override;
    void Write(AsCodeCursor& cursor) override;
    std::vector<std::string> strings;
};

// DefineFunction with its body: a named definition, or an anonymous function
// that stays on the stack.
class AsDefineFunctionAction : public AsAction {
public:
    AsDefineFunctionAction(std::string name, std::vector<std::string> parameters, AsActionList body)
        : AsAction(kActionDefineFunction)
        , name(std::move(name))
        , parameters(std::move(parameters))
        , body(std::move(body))
    {
    }
    std::uint32_t Size(std::int32_t version) override;
    void Write(AsCodeCursor& cursor) override;
    std::string name;
    std::vector<std::string> parameters;
    AsActionList body;

private:
    std::uint32_t headerSize_ = 0;
    std::uint32_t bodySize_ = 0;
};

// One clip event handler (kind 12) or button condition (kind 13), without the
// offset field that the enclosing block writes.
class AsEventHandler : public AsAction {
public:
    static constexpr std::uint32_t kClipHandler = 12;
    static constexpr std::uint32_t kButtonHandler = 13;
    static constexpr std::uint32_t kKeyPressFlag = 0x20000;

    AsEventHandler(std::uint32_t kind, std::uint32_t flags, AsActionList body)
        : AsAction(kind)
        , flags(flags)
        , body(std::move(body))
    {
    }
    std::uint32_t Size(std::int32_t version) override;
    void Write(AsCodeCursor& cursor) override;
    std::uint32_t flags;
    std::uint8_t keyCode = 0;
    AsActionList body;

private:
    bool WideFlags(std::int32_t version) const { return code == kClipHandler && version >= 6; }
};

// The outermost record of a script: frame actions (1), button handlers (2) or
// clip handlers (3).
class AsHandlerBlock : public AsAction {
public:
    static constexpr std::uint32_t kFrameScript = 1;
    static constexpr std::uint32_t kButtonScript = 2;
    static constexpr std::uint32_t kClipScript = 3;

    AsHandlerBlock(std::uint32_t kind, AsActionList records)
        : AsAction(kind)
        , records(std::move(records))
    {
    }
    std::uint32_t Size(std::int32_t version) override;
    void Write(AsCodeCursor& cursor) override;
    AsActionList records;
};

// Reads a decimal numeral, or a hexadecimal one after "0x" or "0X", up to the
// first character that is no digit; letters count as digits even in base 10.
// Wraps in 32 bits.
std::int32_t ParseIntegerLiteral(const char* text);
