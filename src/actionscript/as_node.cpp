/*
 * Implements the tree's ownership and child lists. A parent owns the nodes in its array, and each
 * child holds a plain back pointer that AddChild, InsertChild and ReplaceChild set and RemoveChild
 * clears. Releasing a node therefore releases everything below it, while a node taken out by
 * RemoveChild or ReplaceChild belongs to the caller. Slots from the child count up to the capacity
 * stay null.
 */
#include "actionscript/as_node.h"

namespace {

// Indexed directly by kind number, so the order must match AsNodeKind. An entry left out would
// shift the names after it and leave a null pointer at the end.
constexpr const char* kKindNames[kAsNodeKindCount] = {
    "NoOp",
    "Array",
    "Button",
    "MovieClip",
    "List",
    "ExpressionList",
    "if",
    "for",
    "for..in",
    "while",
    "do..while",
    "With",
    "OnClipEvent",
    "On",
    "Break",
    "Return",
    "Continue",
    "Value",
    "Constant",
    "Number",
    "String",
    "Identifier",
    "Attribute",
    "Method",
    "Function",
    "NewObject",
    "Subscript",
    "Define Variable",
    "Define Array",
    "Define Function",
    "Define Attribute",
    "Define Method",
    "Define Object",
    "+",
    "-",
    "*",
    "/",
    "%",
    "<<",
    ">>",
    ">>>",
    "&",
    "|",
    "^",
    "&&",
    "||",
    "==",
    "!=",
    ">",
    "<",
    ">=",
    "<=",
    "?",
    "!",
    "~",
    "+x",
    "-x",
    "++x",
    "--x",
    "x++",
    "x--",
    "=",
    "+=",
    "-=",
    "*=",
    "/=",
    "%=",
    "<<=",
    ">>=",
    ">>>=",
    "&=",
    "|=",
    "^=",
    "delete",
    "instanceof",
};

constexpr std::uint32_t kInitialCapacity = 4;

} // namespace

// SetKind accepts any number, so the bound check keeps Describe from reading past the table: 74
// gives "instanceof", 75 gives "?".
const char* AsNodeKindName(std::uint32_t kind) { return kind < kAsNodeKindCount ? kKindNames[kind] : "?"; }

AsNode::AsNode(std::uint32_t kind, const char* text)
    : kind_(kind)
    , text_(text ? text : "")
    , children_(new AsNode*[kInitialCapacity]())
    , capacity_(kInitialCapacity)
{
}

// Children go through Release, which recurses down the tree. The parent's array is not touched, so
// a node still attached must be detached first or its parent would release it again.
AsNode::~AsNode()
{
    parent_ = nullptr;
    for (std::uint32_t i = 0; i < childCount_; ++i) {
        if (children_[i])
            children_[i]->Release();
        children_[i] = nullptr;
    }
    delete[] children_;
    children_ = nullptr;
    childCount_ = 0;
    capacity_ = 0;
}

AsNode* AsNode::Create(std::uint32_t kind) { return new AsNode(kind, nullptr); }

AsNode* AsNode::Create(std::uint32_t kind, const char* text) { return new AsNode(kind, text); }

// The operands become children 0 and 1, in that order, and the new node owns both.
AsNode* AsNode::Create(std::uint32_t kind, AsNode* first, AsNode* second)
{
    AsNode* node = new AsNode(kind, nullptr);
    node->AddChild(first);
    node->AddChild(second);
    return node;
}

void AsNode::Release() { delete this; }

std::uint32_t AsNode::GetKind() const { return kind_; }
void AsNode::SetKind(std::uint32_t kind) { kind_ = kind; }
const char* AsNode::GetText() const { return text_.c_str(); }
void AsNode::SetText(const char* text) { text_ = text ? text : ""; }
std::uint32_t AsNode::GetStatementFlag() const { return statementFlag_; }
void AsNode::SetStatementFlag(std::uint32_t flag) { statementFlag_ = flag; }

AsNode* AsNode::GetChild(std::uint32_t index) const { return index < childCount_ ? children_[index] : nullptr; }

// The former child comes back without a parent and now belongs to the caller, who must release it
// or attach it elsewhere.
AsNode* AsNode::ReplaceChild(std::uint32_t index, AsNode* node)
{
    if (index >= childCount_)
        return nullptr;
    AsNode* former = children_[index];
    former->parent_ = nullptr;
    node->parent_ = this;
    children_[index] = node;
    return former;
}

// Grows by the 2n + 1 rule (4, 9, 19, 39, ...) so a long statement list costs
// few reallocations.
void AsNode::Grow()
{
    const std::uint32_t newCapacity = childCount_ * 2 + 1;
    AsNode** grown = new AsNode*[newCapacity]();
    for (std::uint32_t i = 0; i < childCount_; ++i)
        grown[i] = children_[i];
    delete[] children_;
    children_ = grown;
    capacity_ = newCapacity;
}

std::uint32_t AsNode::AddChild(AsNode* node)
{
    if (childCount_ == capacity_)
        Grow();
    node->parent_ = this;
    children_[childCount_++] = node;
    return childCount_;
}

// Inserts only before an existing child: with three children, index 3 is refused, and appending is
// left to AddChild.
bool AsNode::InsertChild(std::uint32_t index, AsNode* node)
{
    if (index >= childCount_)
        return false;
    if (childCount_ == capacity_)
        Grow();
    // Runs from the end downwards so that each pointer is moved before its slot is overwritten.
    for (std::uint32_t i = childCount_; i > index; --i)
        children_[i] = children_[i - 1];
    node->parent_ = this;
    children_[index] = node;
    ++childCount_;
    return true;
}

AsNode* AsNode::RemoveChild(std::uint32_t index)
{
    if (index >= childCount_)
        return nullptr;
    AsNode* removed = children_[index];
    removed->parent_ = nullptr;
    // Closes the gap in order: removing index 1 from A, B, C moves C to slot 1, and slot 2 is then
    // cleared.
    for (std::uint32_t i = index + 1; i < childCount_; ++i)
        children_[i - 1] = children_[i];
    children_[--childCount_] = nullptr;
    return removed;
}

std::int32_t AsNode::IndexOfChild(const AsNode* node) const
{
    for (std::uint32_t i = 0; i < childCount_; ++i) {
        if (children_[i] == node)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

AsNode* AsNode::GetParent() const { return parent_; }
// Sets the back pointer alone; neither the old nor the new parent's child list changes.
void AsNode::SetParent(AsNode* parent) { parent_ = parent; }
std::uint32_t AsNode::GetChildCount() const { return childCount_; }
AsNode* const* AsNode::GetChildren() const { return children_; }

const char* AsNode::Describe()
{
    description_ = AsNodeKindName(kind_);
    // A string is quoted even when empty, whereas other kinds with no text print just their name.
    // A number node with text 5 gives "Number = 5; ".
    if (kind_ == kAsString) {
        description_ += " = \"" + text_ + "\"; ";
    } else if (!text_.empty()) {
        description_ += " = " + text_ + "; ";
    }
    return description_.c_str();
}

// Takes over kind and text only: the copy has no parent, no children and a statement flag of 0.
AsNode* AsNode::Copy() const { return new AsNode(kind_, text_.c_str()); }

AsNode* AsNode::DeepCopy() const
{
    // The holder releases the partly built copy if copying a child throws.
    AsNodeHolder copy(Copy());
    for (std::uint32_t i = 0; i < childCount_; ++i)
        copy->AddChild(children_[i]->DeepCopy());
    return copy.release();
}
