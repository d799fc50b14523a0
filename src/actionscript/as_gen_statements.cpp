// Statements and definitions: the script root, blocks, if, the four loops,
// with, event handlers, return and function definitions. Branch offsets count
// bytes from the end of the branch record.

#include "actionscript/as_code_generator.h"

namespace {

// An If or Jump record is five bytes: the action code, a two-byte length and a two-byte offset.
// The size arithmetic in the methods below breaks if this stops matching what AppendArg adds for
// those actions.
constexpr std::int64_t kBranchSize = 5;

// Gives the one record code that GenerateScript accepts under a button or clip root. Each root
// kind other than kAsButton gets the clip code, so call it only for those two.
std::uint32_t HandlerKindFor(std::uint32_t rootKind)
{
    return rootKind == kAsButton ? AsEventHandler::kButtonHandler : AsEventHandler::kClipHandler;
}

} // namespace

// Generates the children into a list of their own, then wraps that list in one AsHandlerBlock. The
// caller's list gains nothing if a check throws.
void AsCodeGenerator::GenerateScript(AsNode* node, AsGenState& state, AsActionList& list)
{
    const std::uint32_t kind = node->GetKind();
    AsActionList records;
    // The pool goes ahead of the code that refers to it. Button and clip roots get none here,
    // because GenerateEventHandler puts one at the head of each handler body.
    if (kind == kAsArray && state.poolInUse)
        records.emplace_back(new AsConstantPoolAction(state.pool));
    for (std::uint32_t i = 0; i < node->GetChildCount(); ++i) {
        AsNode* child = node->GetChild(i);
        MarkStatement(child);
        GenerateNode(child, state, records);
    }
    if (kind != kAsArray) {
        // Button and clip actions have room only for their handlers, each of
        // the root's own sort.
        for (const auto& record : records)
            if (record->code != HandlerKindFor(kind))
                throw AsGenerateError(kind == kAsButton ? "a button script may hold only \"on\" handlers"
                                                        : "a movie clip script may hold only \"onClipEvent\" handlers");
    }
    list.emplace_back(new AsHandlerBlock(kind, std::move(records)));
}

// Children are marked before they are generated, since PopIfStatement looks at the node while its
// code is being emitted. Marking afterwards would leave unwanted values on the stack.
void AsCodeGenerator::GenerateList(AsNode* node, AsGenState& state, AsActionList& list)
{
    for (std::uint32_t i = 0; i < node->GetChildCount(); ++i) {
        AsNode* child = node->GetChild(i);
        MarkStatement(child);
        GenerateNode(child, state, list);
    }
}

// Unlike GenerateList this marks nothing, so the children's values stay on the stack in source
// order.
void AsCodeGenerator::GenerateExpressionList(AsNode* node, AsGenState& state, AsActionList& list)
{
    for (std::uint32_t i = 0; i < node->GetChildCount(); ++i)
        GenerateNode(node->GetChild(i), state, list);
}

// Both branches are generated apart and first, because the If in front of them needs their sizes.
// The order in the output is condition, Not, If, then part, Jump, else part.
void AsCodeGenerator::GenerateIf(AsNode* node, AsGenState& state, AsActionList& list)
{
    AsActionList elseList;
    if (AsNode* e = node->GetChild(2)) {
        MarkStatement(e);
        GenerateNode(e, state, elseList);
    }
    const std::int64_t e = ListSize(elseList);
    AsActionList thenList;
    if (AsNode* t = node->GetChild(1)) {
        MarkStatement(t);
        GenerateNode(t, state, thenList);
    }
    const std::int64_t t = ListSize(thenList);
    if (AsNode* c = node->GetChild(0))
        GenerateNode(c, state, list);
    Append(list, kActionNot);
    // The branch is taken when the condition is false, and must also clear the Jump that closes
    // the then part. With 10 bytes of then and 6 of else, the If skips 15 and the Jump 6; without
    // an else the If skips 10. An else that yields no bytes counts as none.
    AppendArg(list, kActionIf, BranchOffset(e > 0 ? t + kBranchSize : t));
    MoveList(thenList, list);
    if (e > 0) {
        AppendArg(list, kActionJump, BranchOffset(e));
        MoveList(elseList, list);
    }
}

// Emits the test, the body and a Jump back to the test. With a condition of 8 bytes and a body of
// 20, s is 25 and c is 8 + 1 + 5 = 14, so the If skips 25 and the Jump goes back 39.
void AsCodeGenerator::GenerateWhile(AsNode* node, AsGenState& state, AsActionList& list)
{
    AsActionList body;
    if (AsNode* b = node->GetChild(1)) {
        MarkStatement(b);
        GenerateNode(b, state, body);
    }
    const std::int64_t s = std::int64_t{ListSize(body)} + kBranchSize;
    AsActionList condition;
    if (AsNode* c = node->GetChild(0))
        GenerateNode(c, state, condition);
    Append(condition, kActionNot);
    AppendArg(condition, kActionIf, BranchOffset(s));
    // Measured only now, so that c takes in the Not and the If: the Jump has to land on the first
    // byte of the condition.
    const std::int64_t c = ListSize(condition);
    AppendArg(body, kActionJump, BranchOffset(-(s + c)));
    // The three positions count from the loop's first byte: where the body starts, where the loop
    // ends and where the next pass begins, here the condition. This must happen while the body is
    // still a list of its own. A loop nested in the body has made its own call by then.
    ResolveJumps(body, state.version, static_cast<std::uint32_t>(c), c + s, 0);
    MoveList(condition, list);
    MoveList(body, list);
}

// The body runs before the first test, and the If itself branches back while the condition holds,
// so neither Not nor Jump is needed. With a body of 20 bytes and a condition of 8, n is 33 and the
// If goes back 33.
void AsCodeGenerator::GenerateDoWhile(AsNode* node, AsGenState& state, AsActionList& list)
{
    AsActionList body;
    if (AsNode* b = node->GetChild(0)) {
        MarkStatement(b);
        GenerateNode(b, state, body);
    }
    const std::int64_t b = ListSize(body);
    AsActionList condition;
    if (AsNode* c = node->GetChild(1))
        GenerateNode(c, state, condition);
    const std::int64_t c = ListSize(condition);
    const std::int64_t n = b + c + kBranchSize;
    AppendArg(condition, kActionIf, BranchOffset(-n));
    // The next pass is reached through the condition, which starts at b, not through the top of
    // the body.
    ResolveJumps(body, state.version, 0, n, b);
    MoveList(body, list);
    MoveList(condition, list);
}

// The output order is initialiser, condition, body, update, Jump. The initialiser lies outside the
// loop, so the offsets leave it out. With a tested condition of 8 bytes, a body of 20 and an
// update of 7, k is 32, c grows to 14 and the Jump goes back 46.
void AsCodeGenerator::GenerateFor(AsNode* node, AsGenState& state, AsActionList& list)
{
    AsNode* initNode = node->GetChild(0);
    AsNode* conditionNode = node->GetChild(1);
    AsNode* updateNode = node->GetChild(2);
    AsNode* bodyNode = node->GetChild(3);
    AsActionList init;
    if (initNode) {
        // The initialiser's values are not wanted, like a statement's.
        MarkStatement(initNode);
        GenerateNode(initNode, state, init);
    }
    AsActionList condition;
    if (conditionNode)
        GenerateNode(conditionNode, state, condition);
    std::int64_t c = ListSize(condition);
    AsActionList update;
    if (updateNode) {
        MarkStatement(updateNode);
        GenerateNode(updateNode, state, update);
    }
    const std::int64_t u = ListSize(update);
    AsActionList body;
    if (bodyNode) {
        MarkStatement(bodyNode);
        GenerateNode(bodyNode, state, body);
    }
    const std::int64_t b = ListSize(body);

    // A loop without condition code gets no test at all, and c stays 0.
    if (c > 0) {
        const std::int64_t k = u + b + kBranchSize;
        // A lone constant that is plainly true is turned into its false form,
        // so the If that leaves the loop never fires and no Not is needed.
        AsPushValue* replacement = nullptr;
        // A push record can carry several values, so both the list and the record must hold
        // exactly one before the condition counts as a lone constant.
        if (condition.size() == 1 && condition.back()->code == kActionPush) {
            auto* push = static_cast<AsPushAction*>(condition.back().get());
            const AsPushValue* last = push->values.size() == 1 ? push->LastValue() : nullptr;
            if (last) {
                switch (last->type) {
                case kAsPushTypeBoolean:
                    if (static_cast<const AsPushBoolean*>(last)->flag == 1)
                        replacement = new AsPushBoolean(0);
                    break;
                case kAsPushTypeInteger:
                    // Zero and negative integers are left alone and go through the ordinary test
                    // with Not.
                    if (static_cast<const AsPushInteger*>(last)->value >= 1)
                        replacement = new AsPushInteger(0);
                    break;
                case kAsPushTypeDouble:
                    // NaN fails this comparison too, and so keeps the ordinary test.
                    if (static_cast<const AsPushDouble*>(last)->value > 0.0)
                        replacement = new AsPushDouble(0.0);
                    break;
                case kAsPushTypeString:
                    if (static_cast<const AsPushString*>(last)->text != "0")
                        replacement = new AsPushString("0");
                    break;
                default: break;
                }
            }
            if (replacement)
                push->ReplaceLastValue(replacement);
        }
        if (replacement) {
            AppendArg(condition, kActionIf, BranchOffset(k));
            c += kBranchSize;
        } else {
            // Any other condition, constant or not, is tested at every pass.
            Append(condition, kActionNot);
            AppendArg(condition, kActionIf, BranchOffset(k));
            c += kBranchSize + 1;
        }
    }
    AppendArg(update, kActionJump, BranchOffset(-(u + kBranchSize + c + b)));
    // A continue position of c + b is the start of the update, so the update still runs before the
    // next test.
    ResolveJumps(body, state.version, static_cast<std::uint32_t>(c), c + b + u + kBranchSize, c + b);
    MoveList(init, list);
    MoveList(condition, list);
    MoveList(body, list);
    MoveList(update, list);
}

// Enumerate leaves a null on the stack with the names above it. Each pass takes one value off, and
// the loop ends when that value is the null. If the variable or the object is absent, nothing is
// emitted.
void AsCodeGenerator::GenerateForIn(AsNode* node, AsGenState& state, AsActionList& list)
{
    AsNode* variable = node->GetChild(0);
    AsNode* object = node->GetChild(1);
    AsNode* bodyNode = node->GetChild(2);
    if (!variable || !object)
        return;
    if (object->GetKind() == kAsIdentifier) {
        // A plain name is enumerated by name.
        EmitPushString(list, state, object->GetText());
        Append(list, kActionEnumerate);
    } else {
        // Any other object is enumerated by its value.
        GenerateNode(object, state, list);
        Append(list, kActionEnumerate2);
    }
    AsActionList loop;
    // The variable node serves only for its text and is not generated itself, so the name is
    // stored with SetVariable. Register 0 is read before the body, because a nested for-in
    // overwrites it.
    EmitPushString(loop, state, variable->GetText());
    EmitPush(loop, new AsPushRegister(0));
    Append(loop, kActionSetVariable);
    if (bodyNode) {
        MarkStatement(bodyNode);
        GenerateNode(bodyNode, state, loop);
    }
    const std::int64_t n = std::int64_t{ListSize(loop)} + kBranchSize;
    AsActionList head;
    // StoreRegister copies the value without removing it; Equals2 then consumes it together with
    // the pushed null.
    AppendArg(head, kActionStoreRegister, 0);
    EmitPush(head, new AsPushNull());
    Append(head, kActionEquals2);
    AppendArg(head, kActionIf, BranchOffset(n));
    const std::int64_t h = ListSize(head);
    // With 30 bytes in loop and a head of 14, n is 35 and the Jump goes back 49, to the
    // StoreRegister that takes the next name.
    AppendArg(loop, kActionJump, BranchOffset(-(n + h)));
    ResolveJumps(loop, state.version, static_cast<std::uint32_t>(h), h + n, 0);
    MoveList(head, list);
    MoveList(loop, list);
}

void AsCodeGenerator::GenerateWith(AsNode* node, AsGenState& state, AsActionList& list)
{
    // While this entry is on the stack, GenerateIdentifier reads names such as _x as variables
    // instead of using GetProperty. The pop at the end must match it.
    state.contextStack.emplace_back("With");
    if (AsNode* object = node->GetChild(0))
        GenerateNode(object, state, list);
    AsActionList body;
    for (std::uint32_t i = 1; i < node->GetChildCount(); ++i) {
        AsNode* child = node->GetChild(i);
        MarkStatement(child);
        GenerateNode(child, state, body);
    }
    // The record holds the byte count of its body, hence the separate list. The clamp keeps a huge
    // size from turning negative in the cast.
    AppendArg(list, kActionWith, static_cast<std::int32_t>(std::min<std::uint32_t>(ListSize(body), 0x7FFFFFFF)));
    MoveList(body, list);
    state.contextStack.pop_back();
}

// The last child is the body, and those before it name the events. For on (press, release) the
// flags are 0x004 | 0x008 = 0x00C.
void AsCodeGenerator::GenerateEventHandler(AsNode* node, AsGenState& state, AsActionList& list)
{
    const std::uint32_t kind = node->GetKind();
    const AsNode* parent = node->GetParent();
    const std::uint32_t rootKind = kind == kAsOn ? kAsButton : kAsMovieClip;
    if (!parent || parent->GetKind() != rootKind)
        throw AsGenerateError(kind == kAsOn
                ? "an \"on\" handler must stand at the top of a button script"
                : "an \"onClipEvent\" handler must stand at the top of a movie clip script");
    const std::uint32_t count = node->GetChildCount();
    std::uint32_t flags = 0;
    // Written as i + 1 < count because count - 1 would wrap round for a node without children.
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        const std::string name = node->GetChild(i)->GetText();
        // Events are bits: naming one twice adds nothing.
        if (kind == kAsOn) {
            std::int32_t flag = names_.ButtonEventFlag(name);
            if (flag == 0 && !name.empty()) {
                // Any other name is the key press of its first character,
                // whose code must fit the condition's seven key bits.
                const auto key = static_cast<unsigned char>(name[0]);
                if (key >= 0x80)
                    throw AsGenerateError("the key \"" + name + "\" cannot be handled by a button");
                // The key "a" has code 97, which gives 97 << 9 = 0xC200.
                flag = key << 9;
            }
            flags |= static_cast<std::uint32_t>(flag);
        } else {
            flags |= static_cast<std::uint32_t>(names_.ClipEventFlag(name));
        }
    }
    AsActionList body;
    // The root emits no pool for handlers, so each body starts with its own.
    if (state.poolInUse)
        body.emplace_back(new AsConstantPoolAction(state.pool));
    if (count > 0) {
        AsNode* bodyNode = node->GetChild(count - 1);
        MarkStatement(bodyNode);
        GenerateNode(bodyNode, state, body);
    }
    list.emplace_back(new AsEventHandler(kind, flags, std::move(body)));
}

void AsCodeGenerator::GenerateReturn(AsNode* node, AsGenState& state, AsActionList& list)
{
    for (std::uint32_t i = 0; i < node->GetChildCount(); ++i)
        GenerateNode(node->GetChild(i), state, list);
    // Return takes a value off the stack, so a bare return has to supply one.
    if (node->GetChildCount() == 0)
        EmitPush(list, new AsPushUndefined());
    Append(list, kActionReturn);
}

// Two children mean parameters and body, where the parameters are a list or a single name; one
// child is the body alone. The body is generated with the caller's state, so the pool and any
// enclosing "With" context still apply inside it.
AsActionHolder AsCodeGenerator::MakeFunction(AsNode* node, const char* name, bool markBody, AsGenState& state)
{
    const std::uint32_t count = node->GetChildCount();
    std::vector<std::string> parameters;
    if (count == 2) {
        AsNode* params = node->GetChild(0);
        if (params->GetKind() == kAsList) {
            for (std::uint32_t i = 0; i < params->GetChildCount(); ++i)
                parameters.emplace_back(params->GetChild(i)->GetText());
        } else {
            parameters.emplace_back(params->GetText());
        }
    }
    AsActionList body;
    if (count > 0) {
        AsNode* bodyNode = node->GetChild(count - 1);
        if (markBody)
            MarkStatement(bodyNode);
        GenerateNode(bodyNode, state, body);
    }
    return AsActionHolder(new AsDefineFunctionAction(name, std::move(parameters), std::move(body)));
}

void AsCodeGenerator::GenerateFunctionDefinition(AsNode* node, AsGenState& state, AsActionList& list)
{
    // A named function record defines the name and leaves nothing on the stack, so there is no
    // value to pop.
    list.push_back(MakeFunction(node, node->GetText(), true, state));
}

void AsCodeGenerator::GenerateFunctionLiteral(AsNode* node, AsGenState& state, AsActionList& list)
{
    // Without a name the function object stays on the stack as the value.
    list.push_back(MakeFunction(node, "", false, state));
}
