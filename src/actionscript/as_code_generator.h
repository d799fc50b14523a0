#pragma once

// Turns an ActionScript syntax tree into SWF action bytes: two pre-passes that
// rewrite the tree (hoisted functions, folded constants, decoded strings) and
// collect the constant pool, then one generator operation per node kind.
// Consecutive pushes share one Push record; branch offsets come from the sizes
// of the records they jump over.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "actionscript/as_actions.h"
#include "actionscript/as_name_tables.h"
#include "actionscript/as_node.h"

// The state of one generation.
struct AsGenState {
    explicit AsGenState(std::int32_t version)
        : version(version)
    {
    }

    // Adds a string met by the pool pass; a second meeting puts the pool in
    // use. Strings met once the pool is full are pushed as plain strings.
    void AddPoolString(const std::string& text);
    std::int32_t PoolIndex(const std::string& text) const;
    bool InContext(const char* name) const;

    std::int32_t version;
    std::vector<AsNode*> scopeStack;
    std::vector<std::int32_t> hoistCounters;
    std::vector<std::string> contextStack;
    bool poolInUse = false;
    std::vector<std::string> pool;

private:
    std::map<std::string, std::int32_t> poolIndex_;
    std::uint32_t poolBytes_ = 0;
};

class AsCodeGenerator {
public:
    explicit AsCodeGenerator(const AsNameTables& names)
        : names_(names)
    {
    }

    // Generates the tree for an SWF version into bytes. Versions below 5 make
    // no bytes. False, with a message, when the script cannot be written as
    // valid actions; the tree may have been rewritten either way.
    bool Generate(AsNode* root, std::int32_t version, std::vector<std::uint8_t>& bytes, std::string& error);

    // The pre-passes and the node dispatch, open for tests of single shapes.
    void PrepareTree(AsNode* node, AsGenState& state);
    void CollectPoolStrings(AsNode* node, AsGenState& state);
    void GenerateNode(AsNode* node, AsGenState& state, AsActionList& list);

    static void MarkStatement(AsNode* node);

private:
    // Push helpers: a value joins the Push record that ends the list.
    static void EmitPush(AsActionList& list, AsPushValue* value);
    void EmitPushString(AsActionList& list, AsGenState& state, const std::string& text);
    static void EmitPushInteger(AsActionList& list, std::int32_t value);
    static void Append(AsActionList& list, std::uint32_t code);
    static void AppendArg(AsActionList& list, std::uint32_t code, std::int32_t argument);
    static void PopIfStatement(AsNode* node, AsActionList& list);
    // Moves a temporary list to the end of the output. Its last Push record
    // stays closed, since a branch may land right after it.
    static void MoveList(AsActionList& from, AsActionList& to);
    static std::uint32_t ListSize(const AsActionList& list) { return AsListSize(list, 0); }
    // Takes the last record off the list when it reads a variable, member or
    // property and answers the code it had; 0 (and nothing removed) otherwise.
    static std::uint32_t RemoveReference(AsActionList& list);
    static std::int32_t BranchOffset(std::int64_t offset);
    // Turns the break and continue stand-ins lying directly in a loop body
    // into jumps.
    static void ResolveJumps(AsActionList& body, std::int32_t version, std::uint32_t start, std::int64_t breakTarget,
        std::int64_t continueTarget);

    void PrepareNode(AsNode* node, AsGenState& state);
    std::set<AsNode*> prepared_;

    // Expressions and operators.
    void GenerateBinary(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateLogical(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateConditional(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateLogicalNot(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateBitwiseNot(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateUnarySign(AsNode* node, AsGenState& state, AsActionList& list);
    void GeneratePrefixIncrement(AsNode* node, AsGenState& state, AsActionList& list);
    void GeneratePostfixIncrement(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateAssignment(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateDelete(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateValue(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateSubscript(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateNewObject(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateArrayLiteral(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateObjectLiteral(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateObjectMember(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateArgumentsReversed(AsNode* node, AsGenState& state, AsActionList& list);

    // Statements and definitions.
    void GenerateScript(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateList(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateExpressionList(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateIf(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateFor(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateForIn(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateWhile(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateDoWhile(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateWith(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateEventHandler(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateReturn(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateFunctionDefinition(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateFunctionLiteral(AsNode* node, AsGenState& state, AsActionList& list);
    AsActionHolder MakeFunction(AsNode* node, const char* name, bool markBody, AsGenState& state);

    // Calls of named functions, built in or not.
    void GenerateFunctionCall(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateBuiltin(const std::string& name, AsNode* node, AsGenState& state, AsActionList& list);

    // Literals, names and members.
    void GenerateConstant(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateNumber(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateString(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateIdentifier(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateAttribute(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateMethod(AsNode* node, AsGenState& state, AsActionList& list);
    void GenerateDefineVariable(AsNode* node, AsGenState& state, AsActionList& list);

    const AsNameTables& names_;
};

// The value a numeral stands for, exactly as far as a double holds it: the
// whole digit string in its base (not wrapped at 32 bits), or the decimal
// fraction for a numeral with a point or an exponent.
double AsNumeralValue(const char* text);
// Whether the numeral is read as a decimal fraction rather than an integer.
bool AsNumeralIsFraction(const char* text);
// Decodes the escape sequences of a string literal's text into the bytes the
// movie holds (the compiler's narrow encoding); throws AsGenerateError for a
// character that cannot be held.
std::string AsDecodeStringLiteral(const std::string& text);
