// Expressions and operators: binary and logical operators, the conditional,
// unary operators, increments, assignments, delete, member and call chains,
// "new", subscripts and array and object literals.

#include <cmath>
#include <limits>

#include "actionscript/as_code_generator.h"

namespace {

// One operator: which operand is pushed first, the action that combines them, and whether its
// result is inverted. GenerateBinary needs no code per operator, so a new one takes only a row.
struct BinaryRow {
    std::uint32_t kind;
    // Swaps the order in which the operands are generated, and so also the order in which they are
    // evaluated.
    bool rightFirst;
    std::uint32_t action;
    // Adds Not after the action, for operators that exist only as the opposite of another.
    bool negate;
};

// ">" and "<=" swap their operands so that Less2 serves every comparison.
constexpr BinaryRow kBinaryRows[] = {
    {kAsAdd, false, kActionAdd2, false},
    {kAsSubtract, false, kActionSubtract, false},
    {kAsMultiply, false, kActionMultiply, false},
    {kAsDivide, false, kActionDivide, false},
    {kAsModulo, false, kActionModulo, false},
    {kAsShiftLeft, false, kActionBitLShift, false},
    {kAsShiftRight, false, kActionBitRShift, false},
    {kAsShiftRightUnsigned, false, kActionBitURShift, false},
    {kAsBitAnd, false, kActionBitAnd, false},
    {kAsBitOr, false, kActionBitOr, false},
    {kAsBitXor, false, kActionBitXor, false},
    {kAsEqual, false, kActionEquals2, false},
    {kAsNotEqual, false, kActionEquals2, true},
    {kAsGreater, true, kActionLess2, false},
    {kAsLess, false, kActionLess2, false},
    {kAsGreaterEqual, false, kActionLess2, true},
    {kAsLessEqual, true, kActionLess2, true},
    {kAsInstanceOf, false, kActionInstanceOf, false},
};

// The operator action of each compound assignment, from "+=" on.
constexpr std::uint32_t kCompoundActions[] = {
    kActionAdd2,
    kActionSubtract,
    kActionMultiply,
    kActionDivide,
    kActionModulo,
    kActionBitLShift,
    kActionBitRShift,
    kActionBitURShift,
    kActionBitAnd,
    kActionBitOr,
    kActionBitXor,
};

// Maps the read that RemoveReference took off to the action that writes the same place. Every
// other code, 0 included, ends in DefineLocal, the store of a declaration, so callers must reject
// 0 before they use the result.
std::uint32_t StoreFor(std::uint32_t getCode)
{
    switch (getCode) {
    case kActionGetProperty: return kActionSetProperty;
    case kActionGetMember: return kActionSetMember;
    case kActionGetVariable: return kActionSetVariable;
    default: return kActionDefineLocal;
    }
}

// A range test only: 1.5 passes, so the caller has to rule out fractions first. Both limits are
// exact as doubles, and NaN fails the comparisons.
bool FitsInteger(double value)
{
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

// With a > b the operands are swapped and Less2 computes b < a. With a <= b the same swap is
// followed by Not, giving the opposite of b < a.
void AsCodeGenerator::GenerateBinary(AsNode* node, AsGenState& state, AsActionList& list)
{
    const std::uint32_t kind = node->GetKind();
    for (const auto& row : kBinaryRows) {
        if (row.kind != kind)
            continue;
        AsNode* left = node->GetChild(0);
        AsNode* right = node->GetChild(1);
        if (row.rightFirst)
            std::swap(left, right);
        if (left)
            GenerateNode(left, state, list);
        if (right)
            GenerateNode(right, state, list);
        Append(list, row.action);
        if (row.negate)
            Append(list, kActionNot);
        break;
    }
    PopIfStatement(node, list);
}

void AsCodeGenerator::GenerateLogical(AsNode* node, AsGenState& state, AsActionList& list)
{
    // The left value decides the result when it is false ("&&") or true
    // ("||") and then stays on the stack; otherwise it is dropped and the
    // right operand gives the result.
    AsActionList right;
    // The Pop that drops the left value belongs to the right side: it counts in the branch offset
    // and is skipped together with the right operand.
    Append(right, kActionPop);
    if (AsNode* r = node->GetChild(1))
        GenerateNode(r, state, right);
    if (AsNode* l = node->GetChild(0))
        GenerateNode(l, state, list);
    // If uses up one copy for its test; the other remains as the result when the branch is taken.
    Append(list, kActionPushDuplicate);
    // If jumps on a true value, so "&&" inverts the copy to make a false left operand jump.
    if (node->GetKind() == kAsLogicalAnd)
        Append(list, kActionNot);
    // Offsets count from the end of the If record, so the size of the right side lands just past
    // it. This is why that side is generated into its own list before the left one.
    AppendArg(list, kActionIf, BranchOffset(ListSize(right)));
    MoveList(right, list);
    PopIfStatement(node, list);
}

void AsCodeGenerator::GenerateConditional(AsNode* node, AsGenState& state, AsActionList& list)
{
    // Both results are built in lists of their own because the branches ahead of them need their
    // sizes. The output order is condition, If, false part, Jump, true part.
    AsActionList whenFalse;
    AsActionList whenTrue;
    if (AsNode* f = node->GetChild(2))
        GenerateNode(f, state, whenFalse);
    if (AsNode* t = node->GetChild(1))
        GenerateNode(t, state, whenTrue);
    if (AsNode* c = node->GetChild(0))
        GenerateNode(c, state, list);
    // The 5 is the size of the Jump record that follows the false part: one code byte, two for the
    // length and two for the offset. A false part of 8 bytes gives an offset of 13, the start of
    // the true part.
    AppendArg(list, kActionIf, BranchOffset(std::int64_t{ListSize(whenFalse)} + 5));
    MoveList(whenFalse, list);
    // Keeps the false case from running on into the true part, so exactly one of the two values is
    // left.
    AppendArg(list, kActionJump, BranchOffset(ListSize(whenTrue)));
    MoveList(whenTrue, list);
    PopIfStatement(node, list);
}

void AsCodeGenerator::GenerateLogicalNot(AsNode* node, AsGenState& state, AsActionList& list)
{
    if (AsNode* operand = node->GetChild(0))
        GenerateNode(operand, state, list);
    Append(list, kActionNot);
    PopIfStatement(node, list);
}

// The action set has no bitwise not, so xor does the work. The mask is above the signed 32-bit
// limit, which is why it is not pushed as an integer.
void AsCodeGenerator::GenerateBitwiseNot(AsNode* node, AsGenState& state, AsActionList& list)
{
    if (AsNode* operand = node->GetChild(0))
        GenerateNode(operand, state, list);
    // All 32 bits set, as a double: xor with it flips every bit.
    EmitPush(list, new AsPushDouble(4294967295.0));
    Append(list, kActionBitXor);
    PopIfStatement(node, list);
}

void AsCodeGenerator::GenerateUnarySign(AsNode* node, AsGenState& state, AsActionList& list)
{
    AsNode* operand = node->GetChild(0);
    const bool minus = node->GetKind() == kAsUnaryMinus;
    if (operand && operand->GetKind() == kAsNumber) {
        // A signed numeral is pushed as one value.
        double value = AsNumeralValue(operand->GetText());
        // The sign goes on before the range test: 2147483648 alone is too large for an integer,
        // but its negative is the lowest one that fits.
        if (minus)
            value = -value;
        // A numeral written with a point or an exponent stays a double even when its value is
        // whole, as in 2.0; so does an integer outside the 32-bit range.
        if (AsNumeralIsFraction(operand->GetText()) || !FitsInteger(value))
            EmitPush(list, new AsPushDouble(value));
        else
            EmitPushInteger(list, static_cast<std::int32_t>(value));
    } else if (!minus) {
        if (operand)
            GenerateNode(operand, state, list);
    } else {
        // Negation is written as 0 - x. Subtract takes the top value from the one below, so the 0
        // has to be pushed before the operand.
        EmitPushInteger(list, 0);
        if (operand)
            GenerateNode(operand, state, list);
        Append(list, kActionSubtract);
    }
    PopIfStatement(node, list);
}

// For ++x inside an expression the result is "x", then "x" and GetVariable, Increment,
// StoreRegister 0, SetVariable and a push of register 0. As a statement both register steps are
// left out.
void AsCodeGenerator::GeneratePrefixIncrement(AsNode* node, AsGenState& state, AsActionList& list)
{
    AsNode* target = node->GetChild(0);
    if (!target)
        return;
    const bool keep = node->GetStatementFlag() != 1;
    // The reference stays pushed, then the current value is read on top of it.
    GenerateNode(target, state, list);
    // Taking off the final read leaves what the store needs under the new value: the name for a
    // variable, the object and the member name for a member.
    const std::uint32_t get = RemoveReference(list);
    // 0 means that the operand did not end in a read, as with a call or a literal; DefineLocal
    // means that it is a declaration, which has no old value to read.
    if (get == 0 || get == kActionDefineLocal)
        throw AsGenerateError("only a variable, member or property can be incremented");
    GenerateNode(target, state, list);
    Append(list, node->GetKind() == kAsPreIncrement ? kActionIncrement : kActionDecrement);
    // StoreRegister copies the top value without popping it, so the store can consume the value
    // while the register keeps it as the result.
    if (keep)
        AppendArg(list, kActionStoreRegister, 0);
    Append(list, StoreFor(get));
    if (keep)
        EmitPush(list, new AsPushRegister(0));
}

void AsCodeGenerator::GeneratePostfixIncrement(AsNode* node, AsGenState& state, AsActionList& list)
{
    AsNode* target = node->GetChild(0);
    if (!target)
        return;
    // The old value, when wanted, stays under the store as the result.
    if (node->GetStatementFlag() != 1)
        GenerateNode(target, state, list);
    // The result needs no register here: for y = x++ the old x already lies at the bottom, and the
    // reference, the new value and the store work above it and leave it alone.
    GenerateNode(target, state, list);
    const std::uint32_t get = RemoveReference(list);
    if (get == 0 || get == kActionDefineLocal)
        throw AsGenerateError("only a variable, member or property can be incremented");
    GenerateNode(target, state, list);
    Append(list, node->GetKind() == kAsPostIncrement ? kActionIncrement : kActionDecrement);
    Append(list, StoreFor(get));
}

// Pushes the target's reference, then the value, then stores. For x += 2 the stack gets "x", the
// current x and 2; Add2 joins the last two and SetVariable takes the rest.
void AsCodeGenerator::GenerateAssignment(AsNode* node, AsGenState& state, AsActionList& list)
{
    AsNode* target = node->GetChild(0);
    AsNode* value = node->GetChild(1);
    if (!target || !value)
        return;
    const std::uint32_t kind = node->GetKind();
    const bool compound = kind != kAsAssign;
    const AsNode* parent = node->GetParent();
    const std::uint32_t parentKind = parent ? parent->GetKind() : kAsNoOp;
    // Whatever is not a statement gives its value to the expression around it.
    const bool keep = node->GetStatementFlag() != 1;

    GenerateNode(target, state, list);
    const std::uint32_t get = RemoveReference(list);
    // Must come before StoreFor, which would turn the 0 into a DefineLocal.
    if (get == 0)
        throw AsGenerateError("the left side of an assignment is not a variable, member or property");
    if (compound) {
        if (get == kActionDefineLocal)
            throw AsGenerateError("a declaration cannot take a compound assignment");
        // Generated again, this time with its read kept, to supply the left operand of the
        // operator above the reference.
        GenerateNode(target, state, list);
    }
    GenerateNode(value, state, list);
    // The index relies on the compound kinds being numbered without gaps in the order of the
    // table: "-=" is one past kAsAssignAdd and finds Subtract. A new compound operator must be
    // added at the same place in both.
    if (compound)
        Append(list, kCompoundActions[kind - kAsAssignAdd]);
    const std::uint32_t store = StoreFor(get);
    // A variable assigned within an expression list is also copied to register 0, even as a
    // statement, but only a kept value is pushed back afterwards.
    const bool registerKept = keep || (parentKind == kAsExpressionList && store == kActionSetVariable);
    if (registerKept)
        AppendArg(list, kActionStoreRegister, 0);
    Append(list, store);
    if (keep)
        list.emplace_back(new AsPushAction(new AsPushRegister(0)));
}

void AsCodeGenerator::GenerateDelete(AsNode* node, AsGenState& state, AsActionList& list)
{
    for (std::uint32_t i = 0; i < node->GetChildCount(); ++i)
        GenerateNode(node->GetChild(i), state, list);
    // A member is deleted from its object; a name from the scope chain.
    std::uint32_t action = kActionDelete2;
    // The list may be empty when the node has no children, so that is tested before its last
    // record is looked at.
    if (!list.empty() && list.back()->code == kActionGetMember) {
        list.pop_back();
        action = kActionDelete;
    } else if (!list.empty() && list.back()->code == kActionGetVariable) {
        list.pop_back();
    }
    Append(list, action);
    PopIfStatement(node, list);
}

// Shared by calls, "new" and array literals, whose actions pop a count and then the first item.
// Items a, b, c become c, b, a, 3; an empty list still pushes its 0.
void AsCodeGenerator::GenerateArgumentsReversed(AsNode* node, AsGenState& state, AsActionList& list)
{
    const std::uint32_t count = node->GetChildCount();
    for (std::uint32_t i = count; i-- > 0;)
        GenerateNode(node->GetChild(i), state, list);
    EmitPushInteger(list, static_cast<std::int32_t>(count));
}

void AsCodeGenerator::GenerateValue(AsNode* node, AsGenState& state, AsActionList& list)
{
    const std::uint32_t count = node->GetChildCount();
    if (count == 0)
        return;
    // Every call's arguments go under the whole chain, the last call's first.
    for (std::uint32_t i = count; i-- > 1;) {
        // Arguments must already lie below the object when a call runs, and a later call's object
        // is the result of the earlier one. For a.f(1).g(2) the stack gets 2 and its count, then 1
        // and its count, and only then a.
        AsNode* member = node->GetChild(i);
        if (member->GetKind() == kAsMethod || member->GetKind() == kAsFunction)
            GenerateArgumentsReversed(member, state, list);
    }
    // The head of the chain comes after all those arguments, so each call finds its own count and
    // arguments directly below its object and name.
    GenerateNode(node->GetChild(0), state, list);
    for (std::uint32_t i = 1; i < count; ++i) {
        AsNode* member = node->GetChild(i);
        if (member->GetKind() == kAsFunction) {
            // Object and member name are already on the stack, just as CallMethod wants them, so
            // the read is turned into the call in place. Without a member read the top of the
            // stack is the function's name, as after eval(x) in eval(x)(y).
            if (!list.empty() && list.back()->code == kActionGetMember)
                list.back()->code = kActionCallMethod;
            else
                Append(list, kActionCallFunction);
        } else {
            GenerateNode(member, state, list);
        }
    }
    PopIfStatement(node, list);
}

// Expects the object on the stack already, put there by the chain members before it. The index
// goes above it as the member name.
void AsCodeGenerator::GenerateSubscript(AsNode* node, AsGenState& state, AsActionList& list)
{
    if (AsNode* index = node->GetChild(0))
        GenerateNode(index, state, list);
    Append(list, kActionGetMember);
}

// NewObject pops the class name, the count and then the arguments: new Point(1, 2) pushes 2, 1,
// the count 2 and "Point".
void AsCodeGenerator::GenerateNewObject(AsNode* node, AsGenState& state, AsActionList& list)
{
    GenerateArgumentsReversed(node, state, list);
    EmitPushString(list, state, node->GetText());
    Append(list, kActionNewObject);
}

// InitArray pops the count and then element 0, so the elements go on in reverse.
void AsCodeGenerator::GenerateArrayLiteral(AsNode* node, AsGenState& state, AsActionList& list)
{
    GenerateArgumentsReversed(node, state, list);
    Append(list, kActionInitArray);
}

// The count is of pairs, not of pushed values: {a: 1, b: 2} becomes "a", 1, "b", 2 and then 2.
void AsCodeGenerator::GenerateObjectLiteral(AsNode* node, AsGenState& state, AsActionList& list)
{
    const std::uint32_t count = node->GetChildCount();
    for (std::uint32_t i = 0; i < count; ++i)
        GenerateNode(node->GetChild(i), state, list);
    EmitPushInteger(list, static_cast<std::int32_t>(count));
    Append(list, kActionInitObject);
}

void AsCodeGenerator::GenerateObjectMember(AsNode* node, AsGenState& state, AsActionList& list)
{
    AsNode* key = node->GetChild(0);
    AsNode* value = node->GetChild(1);
    if (!key || !value)
        return;
    // The key is a name, never read as a variable; a numeric key is pushed as
    // its number, which the player turns into the member's name.
    if (key->GetKind() == kAsNumber)
        GenerateNode(key, state, list);
    else
        EmitPushString(list, state, key->GetText());
    // InitObject pops each value before its name, so the value has to lie above the key.
    GenerateNode(value, state, list);
}
