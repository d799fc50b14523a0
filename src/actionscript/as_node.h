#pragma once

// The one node class of the ActionScript syntax tree. What a node stands for is
// its kind number; the parser builds the tree bottom-up, the code generator
// rewrites kinds, texts and children in place, and whoever holds the root
// releases it once.

#include <cstdint>
#include <memory>
#include <string>

enum AsNodeKind : std::uint32_t {
    kAsNoOp = 0,
    kAsArray = 1,
    kAsButton = 2,
    kAsMovieClip = 3,
    kAsList = 4,
    kAsExpressionList = 5,
    kAsIf = 6,
    kAsFor = 7,
    kAsForIn = 8,
    kAsWhile = 9,
    kAsDoWhile = 10,
    kAsWith = 11,
    kAsOnClipEvent = 12,
    kAsOn = 13,
    kAsBreak = 14,
    kAsReturn = 15,
    kAsContinue = 16,
    kAsValue = 17,
    kAsConstant = 18,
    kAsNumber = 19,
    kAsString = 20,
    kAsIdentifier = 21,
    kAsAttribute = 22,
    kAsMethod = 23,
    kAsFunction = 24,
    kAsNewObject = 25,
    kAsSubscript = 26,
    kAsDefineVariable = 27,
    kAsDefineArray = 28,
    kAsDefineFunction = 29,
    kAsDefineAttribute = 30,
    kAsDefineMethod = 31,
    kAsDefineObject = 32,
    kAsAdd = 33,
    kAsSubtract = 34,
    kAsMultiply = 35,
    kAsDivide = 36,
    kAsModulo = 37,
    kAsShiftLeft = 38,
    kAsShiftRight = 39,
    kAsShiftRightUnsigned = 40,
    kAsBitAnd = 41,
    kAsBitOr = 42,
    kAsBitXor = 43,
    kAsLogicalAnd = 44,
    kAsLogicalOr = 45,
    kAsEqual = 46,
    kAsNotEqual = 47,
    kAsGreater = 48,
    kAsLess = 49,
    kAsGreaterEqual = 50,
    kAsLessEqual = 51,
    kAsConditional = 52,
    kAsLogicalNot = 53,
    kAsBitNot = 54,
    kAsUnaryPlus = 55,
    kAsUnaryMinus = 56,
    kAsPreIncrement = 57,
    kAsPreDecrement = 58,
    kAsPostIncrement = 59,
    kAsPostDecrement = 60,
    kAsAssign = 61,
    kAsAssignAdd = 62,
    kAsAssignSubtract = 63,
    kAsAssignMultiply = 64,
    kAsAssignDivide = 65,
    kAsAssignModulo = 66,
    kAsAssignShiftLeft = 67,
    kAsAssignShiftRight = 68,
    kAsAssignShiftRightUnsigned = 69,
    kAsAssignBitAnd = 70,
    kAsAssignBitOr = 71,
    kAsAssignBitXor = 72,
    kAsDelete = 73,
    kAsInstanceOf = 74,
};

inline constexpr std::uint32_t kAsNodeKindCount = 75;

// The name of a kind as Describe prints it; "?" for a number outside the table.
const char* AsNodeKindName(std::uint32_t kind);

class AsNode {
public:
    static AsNode* Create(std::uint32_t kind);
    static AsNode* Create(std::uint32_t kind, const char* text);
    static AsNode* Create(std::uint32_t kind, AsNode* first, AsNode* second);

    AsNode(const AsNode&) = delete;
    AsNode& operator=(const AsNode&) = delete;

    // Destroys the node and its whole subtree. Only a root or a detached node
    // is released directly.
    virtual void Release();

    virtual std::uint32_t GetKind() const;
    virtual void SetKind(std::uint32_t kind);
    virtual const char* GetText() const;
    virtual void SetText(const char* text);
    virtual std::uint32_t GetStatementFlag() const;
    virtual void SetStatementFlag(std::uint32_t flag);

    // Index operations answer null, false or -1 for an index that is not below
    // the child count and leave the node unchanged.
    virtual AsNode* GetChild(std::uint32_t index) const;
    virtual AsNode* ReplaceChild(std::uint32_t index, AsNode* node);
    virtual std::uint32_t AddChild(AsNode* node);
    virtual bool InsertChild(std::uint32_t index, AsNode* node);
    virtual AsNode* RemoveChild(std::uint32_t index);
    virtual std::int32_t IndexOfChild(const AsNode* node) const;

    virtual AsNode* GetParent() const;
    virtual void SetParent(AsNode* parent);
    virtual std::uint32_t GetChildCount() const;
    virtual AsNode* const* GetChildren() const;

    // The kind's name, plus " = text; " (or " = \"text\"; " for strings);
    // valid until the next call.
    virtual const char* Describe();

    virtual AsNode* Copy() const;
    virtual AsNode* DeepCopy() const;

    std::uint32_t GetCapacity() const { return capacity_; }

protected:
    AsNode(std::uint32_t kind, const char* text);
    virtual ~AsNode();

private:
    void Grow();

    std::uint32_t kind_;
    std::uint32_t statementFlag_ = 0;
    std::string text_;
    std::string description_;
    AsNode* parent_ = nullptr;
    AsNode** children_;
    std::uint32_t childCount_ = 0;
    std::uint32_t capacity_;
};

// Owns a node (and so its subtree) until handed on with release().
struct AsNodeReleaser {
    void operator()(AsNode* node) const
    {
        if (node)
            node->Release();
    }
};
using AsNodeHolder = std::unique_ptr<AsNode, AsNodeReleaser>;
