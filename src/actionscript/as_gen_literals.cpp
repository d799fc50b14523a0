// The leaves of the tree: built-in constants, numbers, strings, identifiers,
// single members, method names and "var" declarations.

#include <limits>

#include "actionscript/as_code_generator.h"

void AsCodeGenerator::GenerateConstant(AsNode* node, AsGenState&, AsActionList& list)
{
    if (AsPushValue* value = names_.ConstantValue(node->GetText()))
        EmitPush(list, value);
    PopIfStatement(node, list);
}

void AsCodeGenerator::GenerateNumber(AsNode* node, AsGenState&, AsActionList& list)
{
    const char* text = node->GetText();
    if (std::string(text) == "0") {
        EmitPush(list, new AsPushDouble(0.0));
    } else if (AsNumeralIsFraction(text)) {
        EmitPush(list, new AsPushDouble(text));
    } else {
        // An integer numeral that a signed 32-bit value cannot hold keeps its
        // value as a double instead of wrapping.
        const double value = AsNumeralValue(text);
        if (value <= std::numeric_limits<std::int32_t>::max())
            EmitPush(list, new AsPushInteger(text));
        else
            EmitPush(list, new AsPushDouble(value));
    }
    PopIfStatement(node, list);
}

void AsCodeGenerator::GenerateString(AsNode* node, AsGenState& state, AsActionList& list)
{
    EmitPushString(list, state, node->GetText());
    PopIfStatement(node, list);
}

void AsCodeGenerator::GenerateIdentifier(AsNode* node, AsGenState& state, AsActionList& list)
{
    const std::string name = node->GetText();
    if (name == "null") {
        EmitPush(list, new AsPushNull());
    } else if (name == "true" || name == "false") {
        EmitPush(list, new AsPushBoolean(name == "true" ? 1 : 0));
    } else if (names_.IsProperty(name)) {
        if (state.InContext("With")) {
            // Inside "with" the name may belong to the object in scope.
            EmitPushString(list, state, name);
            Append(list, kActionGetVariable);
        } else if (state.InContext("setProperty")) {
            EmitPushInteger(list, names_.PropertyIndex(name));
        } else {
            // The empty target path is the clip running the script.
            EmitPushString(list, state, "");
            EmitPushInteger(list, names_.PropertyIndex(name));
            Append(list, kActionGetProperty);
        }
    } else {
        EmitPushString(list, state, name);
        Append(list, kActionGetVariable);
    }
    PopIfStatement(node, list);
}

void AsCodeGenerator::GenerateAttribute(AsNode* node, AsGenState& state, AsActionList& list)
{
    EmitPushString(list, state, node->GetText());
    Append(list, kActionGetMember);
    PopIfStatement(node, list);
}

void AsCodeGenerator::GenerateMethod(AsNode* node, AsGenState& state, AsActionList& list)
{
    EmitPushString(list, state, node->GetText());
    Append(list, kActionCallMethod);
}

void AsCodeGenerator::GenerateDefineVariable(AsNode* node, AsGenState& state, AsActionList& list)
{
    const std::string name = node->GetText();
    if (name.empty())
        throw AsGenerateError("a variable declaration needs a plain name");
    EmitPushString(list, state, name);
    // As the target of an assignment, DefineLocal takes the value the
    // assignment pushes; a bare declaration defines the name alone.
    const AsNode* parent = node->GetParent();
    const bool target = parent && parent->GetKind() >= kAsAssign && parent->GetKind() <= kAsAssignBitXor
        && parent->GetChild(0) == node;
    Append(list, target ? kActionDefineLocal : kActionDefineLocal2);
}
