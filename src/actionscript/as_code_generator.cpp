/*
 * Turns a parsed script tree into SWF action bytes in three passes over the same tree. PrepareTree
 * rewrites the tree in place, CollectPoolStrings then gathers the strings worth sharing, and
 * GenerateNode sends each node to the generator for its kind, which appends records to a list. The
 * passes must run in that order, because the pool has to hold the rewritten text that generation
 * later looks up. One AsGenState carries the pool and the scope and context stacks through them.
 * Failures deep in a pass travel as AsGenerateError up to Generate. The literal readers at the end
 * also turn numerals and string escapes into values.
 */
#include "actionscript/as_code_generator.h"

#include <algorithm>
#include <cstring>

#include "core/text_encoding.h"

namespace {

// Version 5 players index at most 256 pool entries cheaply; later ones take
// up to the 16-bit count the record can hold.
std::size_t PoolLimit(std::int32_t version) { return version >= 6 ? 65535 : 256; }
// The pool record's 16-bit length, less its count field.
constexpr std::uint32_t kPoolPayloadLimit = 0xFFFF - 2;

// This is a range test, so it depends on the order of the node kinds: a kind inserted between
// kAsArray and kAsList becomes a scope that functions are hoisted into.
bool IsScope(std::uint32_t kind) { return kind >= kAsArray && kind <= kAsList; }

} // namespace

// ---------------------------------------------------------------- state

void AsGenState::AddPoolString(const std::string& text)
{
    // Meeting a pooled string a second time is what switches the pool on. For "a", "b", "a" the
    // third call sets poolInUse; a script whose strings are all different leaves it off, and its
    // strings are pushed as literals.
    if (poolIndex_.count(text)) {
        poolInUse = true;
        return;
    }
    // Each entry is counted with its closing zero byte, so "abc" takes 4 of the 65533 bytes
    // available.
    const auto bytes = static_cast<std::uint32_t>(text.size()) + 1;
    // A string that does not fit is left out without an error. PoolIndex then answers -1 for it
    // and EmitPushString writes it as a literal; a shorter string met later may still fit the byte
    // limit.
    if (pool.size() >= PoolLimit(version) || poolBytes_ + bytes > kPoolPayloadLimit)
        return;
    // The size before the push is the index the string is about to get, which keeps the map and
    // the vector in step.
    poolIndex_[text] = static_cast<std::int32_t>(pool.size());
    pool.push_back(text);
    poolBytes_ += bytes;
}

std::int32_t AsGenState::PoolIndex(const std::string& text) const
{
    const auto it = poolIndex_.find(text);
    return it == poolIndex_.end() ? -1 : it->second;
}

bool AsGenState::InContext(const char* name) const
{
    return std::find(contextStack.begin(), contextStack.end(), name) != contextStack.end();
}

// ---------------------------------------------------------------- driver

bool AsCodeGenerator::Generate(AsNode* root, std::int32_t version, std::vector<std::uint8_t>& bytes, std::string& error)
{
    // Both outputs are cleared up front and bytes is filled only after the last record is written,
    // so a failed run leaves it empty.
    bytes.clear();
    error.clear();
    // Versions below 5 succeed with no bytes, even when root is null, because this test comes
    // before the null check.
    if (version < 5)
        return true;
    if (!root) {
        error = "there is no script to generate";
        return false;
    }
    // Only AsGenerateError becomes a failed result here; other exceptions, such as a failed
    // allocation, pass on to the caller.
    try {
        AsGenState state(version);
        // The set is a member and outlives a call. A stale address from an earlier tree could
        // match a new node and make PrepareTree skip it.
        prepared_.clear();
        PrepareTree(root, state);
        // Collection has to finish before any code is generated: whether a string is pushed by
        // index or as a literal depends on poolInUse, which may only be set by the last string of
        // the script.
        CollectPoolStrings(root, state);
        AsActionList output;
        GenerateNode(root, state, output);
        // The buffer gets exactly this many bytes and the cursor has no end to check against, so
        // each record must write precisely the size it reports.
        const std::uint32_t total = AsListSize(output, version);
        std::vector<std::uint8_t> code(total);
        AsCodeCursor cursor;
        cursor.version = version;
        cursor.start = code.data();
        cursor.position = code.data();
        for (auto& record : output) {
            record->Write(cursor);
            // Each record is released as soon as it is written, so the records and their bytes do
            // not all stay in memory together.
            record.reset();
        }
        bytes = std::move(code);
        return true;
    } catch (const AsGenerateError& e) {
        error = e.what();
        return false;
    }
}

void AsCodeGenerator::PrepareTree(AsNode* node, AsGenState& state)
{
    // A function moved to the front of an outer scope shifts the statement
    // being visited there, which would then be met twice; every rewrite below
    // must happen once.
    if (!prepared_.insert(node).second)
        return;
    // Taken before PrepareNode runs, since that may change the node's kind, so the push here and
    // the pop below stay paired.
    const bool scope = IsScope(node->GetKind());
    if (scope) {
        state.scopeStack.push_back(node);
        state.hoistCounters.push_back(0);
    }
    // The child count is read afresh each round because hoisting inserts into the list being
    // walked. With children [s, f], where f is a function, visiting index 1 leaves [f, s,
    // placeholder]; index 2 is then the placeholder, which is already in prepared_ and is skipped.
    for (std::uint32_t i = 0; i < node->GetChildCount(); ++i)
        PrepareTree(node->GetChild(i), state);
    // Children come first, so a call sees its string arguments already decoded when it adds a
    // prefix to them.
    PrepareNode(node, state);
    if (scope) {
        state.scopeStack.pop_back();
        state.hoistCounters.pop_back();
    }
}

void AsCodeGenerator::PrepareNode(AsNode* node, AsGenState& state)
{
    switch (node->GetKind()) {
    case kAsValue: {
        AsNode* first = node->GetChild(0);
        AsNode* second = node->GetChild(1);
        if (!first || !second || first->GetKind() != kAsIdentifier || second->GetKind() != kAsAttribute)
            return;
        // Constants are looked up by their joined name, such as "Math.PI", so only an identifier
        // followed directly by an attribute can match.
        const std::string name = std::string(first->GetText()) + "." + second->GetText();
        if (!names_.IsConstant(name))
            return;
        // With nothing after the pair, the node itself becomes the constant. Its children stay in
        // place as no-ops, so the pool pass does not collect "Math" and "PI" from them.
        if (node->GetChildCount() == 2) {
            node->SetKind(kAsConstant);
            node->SetText(name.c_str());
            first->SetKind(kAsNoOp);
            second->SetKind(kAsNoOp);
        } else {
            // Members after the constant (Math.PI.toString()) still apply to
            // its value: the constant becomes the chain's base.
            AsNode* constant = AsNode::Create(kAsConstant, name.c_str());
            prepared_.insert(constant);
            // For [Math, PI, toString] this leaves [constant, toString]. The detached nodes have
            // no owner any more and are released here.
            node->ReplaceChild(0, constant)->Release();
            node->RemoveChild(1)->Release();
        }
        return;
    }
    // Decoding must happen once per node. A backslash pair followed by n decodes to a backslash
    // and an n; a second pass would turn that into a line feed.
    case kAsString: node->SetText(AsDecodeStringLiteral(node->GetText()).c_str()); return;
    case kAsDefineFunction: {
        AsNode* parent = node->GetParent();
        if (!parent || state.scopeStack.empty())
            return;
        AsNode* scopeNode = state.scopeStack.back();
        // The counter is the number of functions already hoisted in this scope and thus the next
        // insertion index: the first goes to 0, the second to 1, which keeps them in source order.
        const std::int32_t c = state.hoistCounters.back();
        AsNode* placeholder = AsNode::Create(kAsNoOp);
        prepared_.insert(placeholder);
        // The placeholder holds the function's old position so that its siblings keep their
        // indexes. The detached function is not released, since the scope takes it over on the
        // next line.
        parent->ReplaceChild(static_cast<std::uint32_t>(parent->IndexOfChild(node)), placeholder);
        if (!scopeNode->InsertChild(static_cast<std::uint32_t>(c), node))
            scopeNode->AddChild(node);
        ++state.hoistCounters.back();
        return;
    }
    case kAsFunction: {
        const std::string name = node->GetText();
        if (name == "fscommand") {
            AsNode* command = node->GetChild(0);
            // Only a literal command can be joined to the prefix here: "quit" becomes
            // "FSCommand:quit". Other expressions are left as they are.
            if (command && command->GetKind() == kAsString)
                command->SetText((std::string("FSCommand:") + command->GetText()).c_str());
        } else if (name == "print" || name == "printAsBitmap") {
            AsNode* mode = node->GetChild(1);
            if (!mode)
                return;
            const std::string s = mode->GetText();
            const std::string prefix = name == "print" ? "print:" : "printasbitmap:";
            // In print the mode "bmovie" gives just "print:", while "bframe" gives
            // "print:#bframe".
            mode->SetText((s == "bmovie" ? prefix : prefix + "#" + s).c_str());
        }
        return;
    }
    default: return;
    }
}

void AsCodeGenerator::CollectPoolStrings(AsNode* node, AsGenState& state)
{
    const std::uint32_t kind = node->GetKind();
    const std::string text = node->GetText();
    const std::uint32_t count = node->GetChildCount();
    // Decided once so that the push and the pop at the end agree. The cases below must leave with
    // break; a return would leave the name on the context stack for the rest of the pass.
    const bool getProperty = kind == kAsFunction && text == "getProperty";
    if (getProperty)
        state.contextStack.emplace_back("getProperty");
    // Visiting order matters to the output: it sets the pool indexes, and only indexes up to 255
    // are pushed with a single byte.
    auto visit = [&](std::uint32_t i) { CollectPoolStrings(node->GetChild(i), state); };
    auto forward = [&] {
        for (std::uint32_t i = 0; i < count; ++i)
            visit(i);
    };
    auto backward = [&] {
        // Testing before decrementing lets the unsigned index run from count - 1 down to 0, and
        // not at all when count is 0.
        for (std::uint32_t i = count; i-- > 0;)
            visit(i);
    };

    switch (kind) {
    case kAsNoOp: break;
    case kAsValue:
        // Calls in a chain are visited first, from last to first, then the other children from
        // left to right, so each child is met once.
        for (std::uint32_t i = count; i-- > 0;)
            if (node->GetChild(i)->GetKind() == kAsFunction)
                visit(i);
        for (std::uint32_t i = 0; i < count; ++i)
            if (node->GetChild(i)->GetKind() != kAsFunction)
                visit(i);
        break;
    case kAsString:
    case kAsDefineVariable: state.AddPoolString(text); break;
    case kAsIdentifier: {
        const AsNode* parent = node->GetParent();
        const std::uint32_t parentKind = parent ? parent->GetKind() : kAsNoOp;
        // An event name standing directly under its handler is recognised by a nonzero flag and is
        // kept out of the pool; the same word elsewhere is an ordinary identifier.
        if (parentKind == kAsOnClipEvent && names_.ClipEventFlag(text) != 0)
            break;
        if (parentKind == kAsOn && names_.ButtonEventFlag(text) != 0)
            break;
        // A property name is pooled only as part of a value chain and outside a getProperty call.
        if (names_.IsProperty(text)) {
            if (parentKind == kAsValue && !state.InContext("getProperty"))
                state.AddPoolString(text);
            break;
        }
        if (text == "true" || text == "false" || text == "null")
            break;
        state.AddPoolString(text);
        break;
    }
    case kAsAttribute:
    case kAsMethod:
    case kAsNewObject:
        backward();
        state.AddPoolString(text);
        break;
    case kAsFunction:
        // A call to a function that is not built in adds its arguments before its name; a call
        // with no name adds only the arguments.
        if (!names_.IsBuiltinFunction(text)) {
            forward();
            if (!text.empty())
                state.AddPoolString(text);
        } else if (text == "fscommand") {
            state.AddPoolString("FSCommand:");
            forward();
        } else if (text == "getURL" || text == "loadMovie" || text == "loadVariables") {
            // Arguments beyond the second add nothing to the pool.
            if (count >= 1)
                visit(0);
            if (count >= 2)
                visit(1);
            if (count == 1)
                state.AddPoolString("");
        } else if (text == "gotoAndPlay" || text == "gotoAndStop") {
            // Only the last argument counts: of gotoAndPlay("Scene 1", "start") just "start" is
            // collected.
            if (count >= 1)
                visit(count - 1);
        } else if (text == "print" || text == "printAsBitmap") {
            backward();
        } else {
            forward();
        }
        break;
    case kAsDefineArray: backward(); break;
    case kAsDefineFunction:
        // Only the last child is walked, so neither the function's own name nor the earlier
        // children are pooled from here.
        if (count >= 1)
            visit(count - 1);
        break;
    default: forward(); break;
    }
    if (getProperty)
        state.contextStack.pop_back();
}

void AsCodeGenerator::GenerateNode(AsNode* node, AsGenState& state, AsActionList& list)
{
    const std::uint32_t kind = node->GetKind();
    // Another range that relies on the order of the node kinds. The logical operators lie inside
    // it and are split off to their own generator.
    if (kind >= kAsAdd && kind <= kAsLessEqual) {
        if (kind == kAsLogicalAnd || kind == kAsLogicalOr)
            GenerateLogical(node, state, list);
        else
            GenerateBinary(node, state, list);
        return;
    }
    if (kind >= kAsAssign && kind <= kAsAssignBitXor) {
        GenerateAssignment(node, state, list);
        return;
    }
    switch (kind) {
    case kAsArray:
    case kAsButton:
    case kAsMovieClip: GenerateScript(node, state, list); break;
    case kAsList: GenerateList(node, state, list); break;
    case kAsExpressionList: GenerateExpressionList(node, state, list); break;
    case kAsIf: GenerateIf(node, state, list); break;
    case kAsFor: GenerateFor(node, state, list); break;
    case kAsForIn: GenerateForIn(node, state, list); break;
    case kAsWhile: GenerateWhile(node, state, list); break;
    case kAsDoWhile: GenerateDoWhile(node, state, list); break;
    case kAsWith: GenerateWith(node, state, list); break;
    case kAsOnClipEvent:
    case kAsOn: GenerateEventHandler(node, state, list); break;
    // The target is not known yet, so the argument is 0 until ResolveJumps fills it in for the
    // enclosing loop.
    case kAsBreak: AppendArg(list, kActionBreakPlaceholder, 0); break;
    case kAsReturn: GenerateReturn(node, state, list); break;
    case kAsContinue: AppendArg(list, kActionContinuePlaceholder, 0); break;
    case kAsValue: GenerateValue(node, state, list); break;
    case kAsConstant: GenerateConstant(node, state, list); break;
    case kAsNumber: GenerateNumber(node, state, list); break;
    case kAsString: GenerateString(node, state, list); break;
    case kAsIdentifier: GenerateIdentifier(node, state, list); break;
    case kAsAttribute: GenerateAttribute(node, state, list); break;
    case kAsMethod: GenerateMethod(node, state, list); break;
    case kAsFunction: GenerateFunctionCall(node, state, list); break;
    case kAsNewObject: GenerateNewObject(node, state, list); break;
    case kAsSubscript: GenerateSubscript(node, state, list); break;
    case kAsDefineVariable: GenerateDefineVariable(node, state, list); break;
    case kAsDefineArray: GenerateArrayLiteral(node, state, list); break;
    case kAsDefineFunction: GenerateFunctionDefinition(node, state, list); break;
    case kAsDefineAttribute: GenerateObjectMember(node, state, list); break;
    case kAsDefineMethod: GenerateFunctionLiteral(node, state, list); break;
    case kAsDefineObject: GenerateObjectLiteral(node, state, list); break;
    case kAsConditional: GenerateConditional(node, state, list); break;
    case kAsLogicalNot: GenerateLogicalNot(node, state, list); break;
    case kAsBitNot: GenerateBitwiseNot(node, state, list); break;
    case kAsUnaryPlus:
    case kAsUnaryMinus: GenerateUnarySign(node, state, list); break;
    case kAsPreIncrement:
    case kAsPreDecrement: GeneratePrefixIncrement(node, state, list); break;
    case kAsPostIncrement:
    case kAsPostDecrement: GeneratePostfixIncrement(node, state, list); break;
    case kAsDelete: GenerateDelete(node, state, list); break;
    case kAsInstanceOf: GenerateBinary(node, state, list); break;
    default: break; // NoOp and anything unknown make no code
    }
}

void AsCodeGenerator::MarkStatement(AsNode* node)
{
    // PopIfStatement tests for exactly this value to decide whether an expression's result must be
    // dropped.
    node->SetStatementFlag(1);
    // The members of a comma list standing as a statement are statements too,
    // so none of their values stays behind on the stack.
    if (node->GetKind() == kAsList || node->GetKind() == kAsExpressionList)
        for (std::uint32_t i = 0; i < node->GetChildCount(); ++i)
            MarkStatement(node->GetChild(i));
}

// ---------------------------------------------------------------- helpers

void AsCodeGenerator::EmitPush(AsActionList& list, AsPushValue* value)
{
    // Takes over the value. Consecutive pushes share one record, unless the last one is closed
    // because a branch may land just behind it.
    if (!list.empty() && list.back()->code == kActionPush) {
        auto* push = static_cast<AsPushAction*>(list.back().get());
        if (!push->closed) {
            push->AddValue(value);
            return;
        }
    }
    list.emplace_back(new AsPushAction(value));
}

void AsCodeGenerator::EmitPushString(AsActionList& list, AsGenState& state, const std::string& text)
{
    // The pool is consulted only when it is in use; -1, whether from that or from a string that
    // did not fit, selects the literal form.
    const std::int32_t index = state.poolInUse ? state.PoolIndex(text) : -1;
    if (index >= 0)
        EmitPush(list, new AsPushConstant(index));
    else
        EmitPush(list, new AsPushString(text));
}

void AsCodeGenerator::EmitPushInteger(AsActionList& list, std::int32_t value)
{
    // Zero goes out as a double, 9 bytes instead of the integer's 5; other values use the integer
    // form.
    if (value == 0)
        EmitPush(list, new AsPushDouble(0.0));
    else
        EmitPush(list, new AsPushInteger(value));
}

void AsCodeGenerator::Append(AsActionList& list, std::uint32_t code) { list.emplace_back(new AsSimpleAction(code)); }

void AsCodeGenerator::AppendArg(AsActionList& list, std::uint32_t code, std::int32_t argument)
{
    list.emplace_back(new AsArgAction(code, argument));
}

void AsCodeGenerator::PopIfStatement(AsNode* node, AsActionList& list)
{
    if (node->GetStatementFlag() == 1)
        Append(list, kActionPop);
}

void AsCodeGenerator::MoveList(AsActionList& from, AsActionList& to)
{
    // Closing the final push stops a later EmitPush on the target list from growing it, which
    // would shift the end of the moved code after branch offsets were measured to it.
    if (!from.empty() && from.back()->code == kActionPush)
        static_cast<AsPushAction*>(from.back().get())->closed = true;
    for (auto& record : from)
        to.push_back(std::move(record));
    from.clear();
}

std::uint32_t AsCodeGenerator::RemoveReference(AsActionList& list)
{
    if (list.empty())
        return 0;
    // Dropping the final read leaves its operands on the stack, so the caller can write to the
    // same place. After a trailing GetMember is removed, the object and the member name remain,
    // and the returned code tells which kind of write fits; 0 means nothing was removed.
    const std::uint32_t code = list.back()->code;
    if (code != kActionGetVariable && code != kActionGetMember && code != kActionGetProperty
        && code != kActionDefineLocal)
        return 0;
    list.pop_back();
    return code;
}

std::int32_t AsCodeGenerator::BranchOffset(std::int64_t offset)
{
    // The check is made in 64 bits, before narrowing, so a distance too large for 32 bits cannot
    // wrap into the valid range.
    if (offset < -32768 || offset > 32767)
        throw AsGenerateError("a jump reaches too far for its 16-bit offset");
    return static_cast<std::int32_t>(offset);
}

void AsCodeGenerator::ResolveJumps(AsActionList& body, std::int32_t version, std::uint32_t start,
    std::int64_t breakTarget, std::int64_t continueTarget)
{
    // Start and both targets must be measured from the same origin. Only this flat list is
    // searched: a function's body is a list of its own, and jumps an inner loop has already
    // resolved no longer carry a placeholder code.
    std::int64_t running = start;
    for (auto& record : body) {
        // The record's own size is added first because SWF branch offsets count from the end of
        // the jump. With start 10, a 1-byte action and then a break, running is 16 at the break; a
        // target of 40 gives 24.
        running += record->Size(version);
        if (record->code != kActionBreakPlaceholder && record->code != kActionContinuePlaceholder)
            continue;
        auto* jump = static_cast<AsArgAction*>(record.get());
        const std::int64_t target = jump->code == kActionBreakPlaceholder ? breakTarget : continueTarget;
        // The placeholder and the real jump both take 5 bytes, so sizes and offsets worked out
        // earlier still hold.
        jump->code = kActionJump;
        jump->argument = BranchOffset(target - running);
    }
}

// ---------------------------------------------------------------- text

bool AsNumeralIsFraction(const char* text)
{
    // Hexadecimal is ruled out first, as the E in 0x1E is a digit and not an exponent.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return false;
    return std::strpbrk(text, ".eE") != nullptr;
}

double AsNumeralValue(const char* text)
{
    if (AsNumeralIsFraction(text))
        return AsPushDouble(text).value;
    double base = 10;
    const char* p = text;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    // Adding up in a double avoids the 32-bit wrap of ParseIntegerLiteral: "4294967296" keeps its
    // value here.
    double value = 0;
    for (;; ++p) {
        // Letters count in base 10 too, as they do in ParseIntegerLiteral: "12a" gives 12 * 10 +
        // 10 = 130, and "0x1F" gives 1 * 16 + 15 = 31.
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            break;
        value = value * base + digit;
    }
    return value;
}

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendCharacter(std::string& out, std::uint32_t cp)
{
    // Strings are written with a closing zero byte, so a zero inside one would end it early.
    if (cp == 0)
        throw AsGenerateError("a string cannot hold a zero character");
    unsigned char byte = 0;
    // ASCII goes through unchanged; anything above needs a Mac Roman equivalent, so U+00E9 becomes
    // the single byte 0x8E.
    if (cp < 0x80) {
        byte = static_cast<unsigned char>(cp);
    } else if (!UnicodeToMacRoman(static_cast<char32_t>(cp), byte)) {
        throw AsGenerateError("a string holds a character the movie's text encoding cannot hold");
    }
    out.push_back(static_cast<char>(byte));
}

} // namespace

std::string AsDecodeStringLiteral(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (c != '\\' || i + 1 == text.size()) {
            out.push_back(c);
            continue;
        }
        const char e = text[++i];
        switch (e) {
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'u': {
            while (i + 1 < text.size() && text[i + 1] == 'u')
                ++i;
            std::uint32_t cp = 0;
            int digits = 0;
            while (digits < 4 && i + 1 < text.size() && HexValue(text[i + 1]) >= 0) {
                cp = cp * 16 + static_cast<std::uint32_t>(HexValue(text[++i]));
                ++digits;
            }
            // Without any digit the escape yields a plain "u", however many were skipped.
            if (digits == 0) {
                out.push_back('u');
                break;
            }
            AppendCharacter(out, cp);
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                // Up to three octal digits, the value staying within a byte.
                std::uint32_t v = static_cast<std::uint32_t>(e - '0');
                // A first digit above 3 allows only one more, since three digits would pass 255.
                // \377 gives 255, while \400 gives 4 * 8 + 0 = 32 followed by an ordinary "0".
                const int maxDigits = e <= '3' ? 3 : 2;
                for (int d = 1; d < maxDigits && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7'; ++d)
                    v = v * 8 + static_cast<std::uint32_t>(text[++i] - '0');
                if (v == 0)
                    throw AsGenerateError("a string cannot hold a zero character");
                out.push_back(static_cast<char>(v));
            } else {
                // \" \' \\ and any other escaped character stand for themselves.
                out.push_back(e);
            }
            break;
        }
    }
    return out;
}
