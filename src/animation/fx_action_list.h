#pragma once
// An action list written with symbolic branch targets. Effects that carry
// play-time logic (timers, random letters, clip copies) write their actions
// here with labels instead of counted byte offsets; Finish lays the list out,
// measures every action by its encoded size and fills in each branch's
// offset, so inserting an action never leaves a branch pointing into the
// middle of another. Pushes are typed; a constant-pool entry is pushed by
// its text and the pool is written first, holding the texts in order of
// first use.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DoActionTag;
class SwfAction;

struct FxPushValue {
    enum Kind : std::uint8_t { kString, kConstant, kInteger, kDouble, kFloat, kNull, kUndefined, kBoolean };
    Kind kind = kString;
    std::wstring text;
    double number = 0;

    static FxPushValue String(std::wstring s) { return {kString, std::move(s), 0}; }
    // A constant-pool entry (type 8, or 9 past the 256th entry).
    static FxPushValue Constant(std::wstring s) { return {kConstant, std::move(s), 0}; }
    static FxPushValue Integer(std::int32_t v) { return {kInteger, {}, static_cast<double>(v)}; }
    static FxPushValue Double(double v) { return {kDouble, {}, v}; }
    static FxPushValue Float(float v) { return {kFloat, {}, v}; }
    static FxPushValue Null() { return {kNull, {}, 0}; }
    static FxPushValue Undefined() { return {kUndefined, {}, 0}; }
    static FxPushValue Boolean(bool v) { return {kBoolean, {}, v ? 1.0 : 0.0}; }
};

class FxActionList {
public:
    FxActionList();
    ~FxActionList();
    FxActionList(const FxActionList&) = delete;
    FxActionList& operator=(const FxActionList&) = delete;

    // Puts a text into the constant pool now (texts pushed as constants are
    // added on first use anyway).
    FxActionList& Constant(const std::wstring& text);
    // One push action holding the values in order.
    FxActionList& Push(std::initializer_list<FxPushValue> values);
    FxActionList& Push(const std::vector<FxPushValue>& values);
    FxActionList& Add(std::unique_ptr<SwfAction> action);
    template <class A, class... Args> FxActionList& Do(Args&&... args)
    {
        return Add(std::make_unique<A>(std::forward<Args>(args)...));
    }
    // A label marks the place before the next action (or the end).
    FxActionList& Label(const std::string& name);
    FxActionList& If(const std::string& label);
    FxActionList& Jump(const std::string& label);
    // Appends actions written as text, the way a Part lists them: the SWF
    // names of actions without payload (GetVariable, Add2, NOT ...),
    // Push(values), Constants(texts) for the pool, If label, Jump label,
    // SetTarget "path", GotoFrame2 flag, and "label:" where a label stands.
    // Values: "text", @"text" (a constant-pool entry), 12, 1.5 (a double),
    // 2.0f (a float), null, undefined, true, false. // starts a comment.
    // A text that cannot be read makes Finish fail.
    FxActionList& Assemble(std::wstring_view text);

    // The finished list; null when a label is missing or defined twice, or a
    // branch would pass the signed 16-bit offset range (error() says which).
    std::unique_ptr<DoActionTag> Finish();
    // The same actions appended to an existing list (branch tracking off).
    bool FinishInto(DoActionTag& tag);
    const std::string& error() const { return error_; }

private:
    struct Entry;
    std::vector<Entry> entries_;
    std::vector<std::wstring> pool_;
    std::string error_;
    std::string parse_error_;
};
