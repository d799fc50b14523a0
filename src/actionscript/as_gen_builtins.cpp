// Calls of named functions: the built-in functions become the actions that
// implement them; any other name becomes a plain CallFunction.

#include "actionscript/as_code_generator.h"

namespace {

// GetURL2 method bits: how variables are sent, and whether the target is a
// movie clip or variables are loaded.
constexpr std::int32_t kMethodNone = 0;
constexpr std::int32_t kMethodGet = 1;
constexpr std::int32_t kMethodPost = 2;
// The two flags lie above the method values, so they combine with a plain or: loadVariables with
// "post" gives 0x80 | 0x40 | 2 = 0xC2.
constexpr std::int32_t kTargetSprite = 0x40;
constexpr std::int32_t kLoadVariables = 0x80;
// Duplicated clips live above the depths the authoring tool uses.
constexpr std::int32_t kCloneDepthBase = 16384;

// A null node answers false, so callers can test a parent or child that may be absent without a
// check of their own.
bool IsKind(const AsNode* node, std::uint32_t kind) { return node && node->GetKind() == kind; }
// Just these two spellings match. "Get" does not, and then takes the caller's default: no method
// in getURL, post in loadMovie and loadVariables.
bool IsGet(const std::string& s) { return s == "get" || s == "GET"; }
bool IsPost(const std::string& s) { return s == "post" || s == "POST"; }

// The simple rows: generate every argument in order, then one action.
struct ArgsThenAction {
    // Compared by exact, case-sensitive equality with the called name.
    const char* name;
    std::uint32_t action;
};
// Source order is also the order the action expects on the stack: setProperty(target, property,
// value) leaves the value on top, where SetProperty pops it first.
constexpr ArgsThenAction kArgsThenAction[] = {
    {"removeMovieClip", kActionRemoveSprite},
    {"set", kActionSetVariable},
    {"setProperty", kActionSetProperty},
    {"targetPath", kActionTargetPath},
    {"trace", kActionTrace},
    {"typeof", kActionTypeOf},
};

// Rows without arguments: one action.
constexpr ArgsThenAction kNoArguments[] = {
    {"getTimer", kActionGetTime},
    {"nextFrame", kActionNextFrame},
    {"play", kActionPlay},
    {"prevFrame", kActionPreviousFrame},
    {"stop", kActionStop},
    {"stopAllSounds", kActionStopSounds},
    {"stopDrag", kActionEndDrag},
    {"toggleHighQuality", kActionToggleQuality},
};

// A lower bound only. Functions with an upper limit or a fixed set of counts, such as startDrag
// with 1, 2 or 6, check that in their own branch.
struct MinimumArguments {
    const char* name;
    std::uint32_t count;
};
// Rows that read arguments by position need them to be there.
constexpr MinimumArguments kMinimumArguments[] = {
    {"duplicateMovieClip", 3},
    {"fscommand", 2},
    {"getProperty", 2},
    {"print", 2},
    {"printAsBitmap", 2},
    {"eval", 1},
    {"Number", 1},
    {"String", 1},
    {"unloadMovie", 1},
    {"gotoAndPlay", 1},
    {"gotoAndStop", 1},
    {"startDrag", 1},
};

} // namespace

// Leaves the call's result on the stack for the expression around it, or nothing when the call is
// a statement. Problems with the arguments surface as AsGenerateError from GenerateBuiltin.
void AsCodeGenerator::GenerateFunctionCall(AsNode* node, AsGenState& state, AsActionList& list)
{
    const std::string name = node->GetText();
    // The name stays on the context stack just while the arguments are generated. Push and pop
    // depend on the same flag, so nested calls unwind in order.
    const bool context = name == "getProperty" || name == "setProperty";
    if (context)
        state.contextStack.push_back(name);
    if (!names_.IsBuiltinFunction(name)) {
        // CallFunction pops the name, the count and then the first argument, so arguments go on
        // last to first: f(a, b) becomes b, a, 2, "f". The test before the decrement lets the
        // unsigned index stop at 0 without wrapping.
        for (std::uint32_t i = node->GetChildCount(); i-- > 0;)
            GenerateNode(node->GetChild(i), state, list);
        EmitPushInteger(list, static_cast<std::int32_t>(node->GetChildCount()));
        EmitPushString(list, state, name);
        Append(list, kActionCallFunction);
    } else {
        GenerateBuiltin(name, node, state, list);
    }
    if (context)
        state.contextStack.pop_back();
    // A statement has no use for the result; left on the stack, it would pile up with each pass of
    // a loop. Functions listed as returning nothing must not get the Pop, which would take a value
    // belonging to something else.
    if (node->GetStatementFlag() == 1 && !names_.ReturnsNoValue(name))
        Append(list, kActionPop);
}

// Tries the tables first, then the branches for functions that need their own argument order or a
// choice of action. A name that the name tables call built in needs a row or a branch here, since
// an unmatched one adds no action at all.
void AsCodeGenerator::GenerateBuiltin(const std::string& name, AsNode* node, AsGenState& state, AsActionList& list)
{
    const std::uint32_t n = node->GetChildCount();
    auto arg = [&](std::uint32_t i) { return node->GetChild(i); };
    auto gen = [&](std::uint32_t i) { GenerateNode(arg(i), state, list); };
    // Reads the node's own text without generating it, so the result is the argument's value only
    // for a literal. Branches that use it on other nodes take the word as written in the script.
    auto text = [&](std::uint32_t i) { return std::string(arg(i)->GetText()); };
    auto all = [&] {
        for (std::uint32_t i = 0; i < n; ++i)
            gen(i);
    };

    // Checked before any action of the call is added, so the branches below can index arguments up
    // to their minimum. It also keeps n - 1 in the goto branch from wrapping when there are no
    // arguments.
    for (const auto& row : kMinimumArguments)
        if (name == row.name && n < row.count)
            throw AsGenerateError(
                name + " needs " + std::to_string(row.count) + " argument" + (row.count > 1 ? "s" : ""));

    for (const auto& row : kArgsThenAction)
        if (name == row.name) {
            all();
            Append(list, row.action);
            return;
        }
    for (const auto& row : kNoArguments)
        if (name == row.name) {
            Append(list, row.action);
            return;
        }

    if (name == "duplicateMovieClip") {
        gen(0);
        gen(1);
        // A literal depth is added to the base here and pushed as one number: depth 5 becomes
        // 16389. Any other expression is added to the base by Add2 when the movie runs.
        if (IsKind(arg(2), kAsNumber)) {
            // The sum is made in 64 bits so that a large literal is caught by the check instead of
            // overflowing. The highest literal that passes is 2147467263, which gives 2147483647.
            const std::int64_t depth = std::int64_t{ParseIntegerLiteral(arg(2)->GetText())} + kCloneDepthBase;
            if (depth > 0x7FFFFFFF)
                throw AsGenerateError("the depth of duplicateMovieClip is out of range");
            EmitPush(list, new AsPushInteger(static_cast<std::int32_t>(depth)));
        } else {
            EmitPush(list, new AsPushInteger(kCloneDepthBase));
            gen(2);
            Append(list, kActionAdd2);
        }
        Append(list, kActionCloneSprite);
    } else if (name == "eval") {
        gen(0);
        // As the base of a chain that calls it (eval(x)(y)) or as a chain's
        // last member, the expression's value is itself the name.
        const AsNode* parent = node->GetParent();
        // Tells whether GetVariable follows the argument. Without it the argument's value is left
        // on the stack as it is.
        bool read = true;
        if (IsKind(parent, kAsValue)) {
            const std::int32_t at = parent->IndexOfChild(node);
            const AsNode* next = parent->GetChild(static_cast<std::uint32_t>(at + 1));
            // No next member means the eval ends the chain. In eval(x)(y) GenerateValue adds
            // CallFunction, which needs the name itself on the stack; in eval(x).y the variable
            // must be read first so that y can be taken from it.
            if (!next || next->GetKind() == kAsMethod || next->GetKind() == kAsFunction)
                read = false;
        } else if (n != 1) {
            read = false;
        }
        // A number evaluates to itself; a quoted name is still read, which
        // is what eval of a name is for.
        if (IsKind(arg(0), kAsNumber))
            read = false;
        if (read)
            Append(list, kActionGetVariable);
    } else if (name == "fscommand") {
        const bool commandLiteral = IsKind(arg(0), kAsString);
        // GetURL carries both strings inside its record and takes nothing from the stack, so it
        // serves only when both arguments are literals. Otherwise GetURL2 pops the target and then
        // the URL.
        if (commandLiteral && IsKind(arg(1), kAsString)) {
            list.emplace_back(new AsStringAction(kActionGetURL, text(0), text(1)));
        } else if (commandLiteral) {
            EmitPushString(list, state, text(0));
            gen(1);
            AppendArg(list, kActionGetURL2, kMethodNone);
        } else {
            // The command is known only when the movie runs, so the prefix is pushed first and
            // StringAdd joins the command after it.
            EmitPushString(list, state, "FSCommand:");
            gen(0);
            Append(list, kActionStringAdd);
            gen(1);
            AppendArg(list, kActionGetURL2, kMethodNone);
        }
    } else if (name == "getProperty") {
        gen(0);
        // The property is looked up by its written name now and pushed as its number; the argument
        // node itself is never generated.
        EmitPush(list, new AsPushInteger(names_.PropertyIndex(text(1))));
        Append(list, kActionGetProperty);
    } else if (name == "getURL") {
        if (n == 1) {
            if (IsKind(arg(0), kAsString)) {
                list.emplace_back(new AsStringAction(kActionGetURL, text(0), ""));
            } else {
                gen(0);
                // GetURL2 pops two values whatever the script gave, so a target has to be pushed
                // even when the call has none.
                EmitPushString(list, state, "");
                AppendArg(list, kActionGetURL2, kMethodNone);
            }
        } else if (n == 2) {
            if (IsKind(arg(0), kAsString) && IsKind(arg(1), kAsString)) {
                list.emplace_back(new AsStringAction(kActionGetURL, text(0), text(1)));
            } else {
                gen(0);
                gen(1);
                AppendArg(list, kActionGetURL2, kMethodNone);
            }
        } else if (n == 3) {
            gen(0);
            gen(1);
            const std::string method = text(2);
            // The method goes into the action's argument byte, so it is taken from the script's
            // text and cannot be computed at run time. Text other than the get and post spellings
            // means no variables are sent.
            AppendArg(list, kActionGetURL2, IsGet(method) ? kMethodGet : IsPost(method) ? kMethodPost : kMethodNone);
        } else {
            throw AsGenerateError("getURL takes 1 to 3 arguments");
        }
    } else if (name == "getVersion") {
        // The slash path names a variable of the main timeline, so the read gives the same result
        // from inside any clip.
        EmitPush(list, new AsPushString("/:$version"));
        Append(list, kActionGetVariable);
    } else if (name == "gotoAndPlay" || name == "gotoAndStop") {
        // The frame is the last argument, whether or not others come before it.
        AsNode* frame = arg(n - 1);
        const bool play = name == "gotoAndPlay";
        if (IsKind(frame, kAsNumber)) {
            // Frames are numbered from 1 in scripts and from 0 in the movie.
            AppendArg(list, kActionGotoFrame, ParseIntegerLiteral(frame->GetText()) - 1);
            // GotoFrame leaves the clip stopped, so only gotoAndPlay needs a second action:
            // gotoAndPlay(10) becomes GotoFrame 9 and Play.
            if (play)
                Append(list, kActionPlay);
        } else {
            GenerateNode(frame, state, list);
            // A label or computed frame is resolved by the player, so nothing is subtracted here.
            // GotoFrame2 takes the play flag in its argument and needs no Play after it.
            AppendArg(list, kActionGotoFrame2, play ? 1 : 0);
        }
    } else if (name == "hitTest") {
        // Built in by name, yet called like an ordinary function: arguments last to first, then
        // the count and the name.
        for (std::uint32_t i = n; i-- > 0;)
            gen(i);
        EmitPushInteger(list, static_cast<std::int32_t>(n));
        EmitPushString(list, state, "hitTest");
        Append(list, kActionCallFunction);
    } else if (name == "loadMovie") {
        if (n == 2) {
            if (IsKind(arg(1), kAsNumber)) {
                // A numeric level names the level as its target.
                if (IsKind(arg(0), kAsString)) {
                    // The level becomes part of the target name: loadMovie("a.swf", 2) targets
                    // "_level2". Such a name is a plain target, so the sprite flag is not set for
                    // levels.
                    list.emplace_back(new AsStringAction(kActionGetURL, text(0), "_level" + text(1)));
                } else {
                    gen(0);
                    EmitPush(list, new AsPushString("_level" + text(1)));
                    AppendArg(list, kActionGetURL2, kMethodNone);
                }
            } else {
                gen(0);
                gen(1);
                // Here the target is an expression naming a clip, which GetURL2 must be told by
                // the sprite flag.
                AppendArg(list, kActionGetURL2, kTargetSprite);
            }
        } else if (n == 3) {
            gen(0);
            gen(1);
            // With a third argument variables are always sent, and any text other than the get
            // spellings counts as post; getURL treats unknown text as no method.
            AppendArg(list, kActionGetURL2, kTargetSprite | (IsGet(text(2)) ? kMethodGet : kMethodPost));
        } else {
            throw AsGenerateError("loadMovie takes 2 or 3 arguments");
        }
    } else if (name == "loadVariables") {
        if (n == 2) {
            gen(0);
            gen(1);
            AppendArg(list, kActionGetURL2, kLoadVariables | kTargetSprite);
        } else if (n == 3) {
            gen(0);
            gen(1);
            AppendArg(
                list, kActionGetURL2, kLoadVariables | kTargetSprite | (IsGet(text(2)) ? kMethodGet : kMethodPost));
        } else {
            throw AsGenerateError("loadVariables takes 2 or 3 arguments");
        }
    } else if (name == "nextScene" || name == "prevScene") {
        AppendArg(list, kActionGotoFrame, 0);
    } else if (name == "Number" || name == "String") {
        gen(0);
        Append(list, name == "Number" ? kActionToNumber : kActionToString);
    } else if (name == "print" || name == "printAsBitmap") {
        EmitPushString(list, state, text(1));
        gen(0);
        AppendArg(list, kActionGetURL2, kMethodNone);
    } else if (name == "startDrag") {
        if (n >= 3) {
            if (n != 6)
                throw AsGenerateError("startDrag takes 1, 2 or 6 arguments");
            // StartDrag pops the target, the lock flag and the constrain flag, and the rectangle
            // only when that flag is set. The four bounds therefore go on first, in source order,
            // and the target last.
            for (std::uint32_t i = 2; i < 6; ++i)
                gen(i);
            EmitPush(list, new AsPushInteger(1));
            gen(1);
            gen(0);
        } else if (n == 2) {
            // The 0 says that no rectangle lies below it, so StartDrag pops nothing further.
            EmitPushInteger(list, 0);
            gen(1);
            gen(0);
        } else {
            // Two zeros fill the places of the absent arguments: no rectangle, then no lock to the
            // mouse.
            EmitPushInteger(list, 0);
            EmitPushInteger(list, 0);
            gen(0);
        }
        Append(list, kActionStartDrag);
    } else if (name == "unloadMovie") {
        // A literal level is written into the target name, so unloadMovie(3) targets "_level3".
        // Any other argument is generated and flagged as a clip.
        if (IsKind(arg(0), kAsNumber)) {
            list.emplace_back(new AsStringAction(kActionGetURL, "", "_level" + text(0)));
        } else {
            EmitPush(list, new AsPushString(""));
            gen(0);
            AppendArg(list, kActionGetURL2, kTargetSprite);
        }
    } else if (name == "void") {
        // The argument is still generated for its side effects. Its value is dropped and undefined
        // takes its place, so the expression around the call still finds one value.
        all();
        Append(list, kActionPop);
        EmitPush(list, new AsPushUndefined());
    }
}
