// Code generation from parsed scripts: the bytes of each script form, written
// out by hand from the action formats, and the scripts that must fail rather
// than produce broken actions.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "AsLexer.hpp"
#include "AsParser.hpp"
#include "actionscript/as_code_generator.h"
#include "actionscript/as_name_tables.h"
#include "as_hex.h"
#include "tree_dump.h"

namespace {

// The parser reads from the lexer and the lexer from the stream, so they are made in this order
// and live until the tree is returned. ANTLR exceptions pass through to the caller.
AsNodeHolder Parse(const std::string& text)
{
    std::istringstream in(text);
    AsLexer lexer(in);
    AsParser parser(lexer);
    return parser.program();
}

// Starts out as a failure, so the empty result returned after a parse error also stops callers
// that require success.
struct Result {
    bool ok = false;
    std::string bytes;
    std::string error;
};

Result Generate(const std::string& script, std::int32_t version = 5)
{
    // The tables are built on the first call and shared by all later ones.
    static const AsNameTables names;
    AsNodeHolder root;
    try {
        root = Parse(script);
    } catch (const antlr::ANTLRException& e) {
        // Recorded as a test failure at once, so that a mistyped script cannot pass for one the
        // generator refused.
        ADD_FAILURE() << "does not parse: " << e.toString();
        return {};
    }
    AsCodeGenerator generator(names);
    std::vector<std::uint8_t> bytes;
    Result r;
    r.ok = generator.Generate(root.get(), version, bytes, r.error);
    // Converted even when generation failed, which lets the test of refused scripts check that no
    // bytes were left behind.
    r.bytes = Hex(bytes);
    return r;
}

struct Case {
    const char* script;
    const char* bytes;
};

// A script that fails to generate ends the loop, because ASSERT returns from this function; a
// difference in bytes is only recorded and the next script still runs.
void Check(const Case* begin, const Case* end, std::int32_t version = 5)
{
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->script);
        const Result r = Generate(c->script, version);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.bytes, Tidy(c->bytes));
    }
}

// The one script the application compiles for its movies.
const char* const kClickTag = "if(_root.clickTAG.substr(0,5)==\"http:\") {\ngetURL(_root.clickTAG, \"_blank\");\n}";

TEST(AsCodeGenerator, ClickTagHandler)
{
    // The pool holds five strings, numbered 0 to 4 in order of first use. The arguments of substr
    // are pushed last first: 5, then 0, then their count 2. Next come _root (08 00) with 1C to
    // read it, 4E to read a member, 52 to call the method and 49 to compare. 12 negates the
    // result, so that 9D jumps when the condition fails, over the 0x15 = 21 bytes of the getURL
    // call.
    const Case cases[] = {{kClickTag, R"(
        88 25 00 05 00  5F 72 6F 6F 74 00  63 6C 69 63 6B 54 41 47 00  73 75 62 73 74 72 00
                        68 74 74 70 3A 00  5F 62 6C 61 6E 6B 00
        96 15 00  07 05 00 00 00  06 00 00 00 00 00 00 00 00  07 02 00 00 00  08 00
        1C
        96 02 00 08 01  4E
        96 02 00 08 02  52
        96 02 00 08 03  49
        12
        9D 02 00 15 00
        96 02 00 08 00  1C
        96 02 00 08 01  4E
        96 02 00 08 04
        9A 01 00 00)"}};
    Check(std::begin(cases), std::end(cases));
}

TEST(AsCodeGenerator, VersionBelowFiveMakesNothing)
{
    // Too low a version counts as success with no output, not as an error, so callers cannot take
    // ok to mean that there are bytes.
    const Result r = Generate(kClickTag, 4);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, "");
}

TEST(AsCodeGenerator, ConstantPool)
{
    const Case cases[] = {
        // Nothing met twice: no pool, plain strings.
        {"x = 1;", "96 08 00 00 78 00 07 01 00 00 00 1D"},
        // One name twice: the pool comes first and every use refers to it.
        {"x = x;", "88 04 00 01 00 78 00  96 04 00 08 00 08 00 1C 1D"},
        // Handlers each start with their own copy of the pool.
        {"on (press) { x = x; }", "00 00 04 00  88 04 00 01 00 78 00  96 04 00 08 00 08 00 1C 1D  00"},
    };
    Check(std::begin(cases), std::end(cases));
}

TEST(AsCodeGenerator, PoolHoldsAtMost256StringsAtVersionFive)
{
    // The extra "a0;" uses one name twice, which is what brings the pool into being; with 257
    // names used once each there would be none.
    std::string script = "a0;";
    for (int i = 0; i <= 256; ++i)
        script += "a" + std::to_string(i) + ";";
    // "a256" is the 257th distinct string.
    const Result v5 = Generate(script, 5);
    // Has to hold before the tail is cut out: with empty bytes the subtraction below would wrap
    // around and substr would throw.
    ASSERT_TRUE(v5.ok) << v5.error;
    EXPECT_EQ(v5.bytes.substr(v5.bytes.size() - Tidy("96 06 00 00 61 32 35 36 00 1C 17").size()),
        Tidy("96 06 00 00 61 32 35 36 00 1C 17"));
    // The same script at version 6 keeps the 257th string in the pool, as index 256, written in
    // the two-byte form 09 00 01.
    const Result v6 = Generate(script, 6);
    ASSERT_TRUE(v6.ok) << v6.error;
    EXPECT_EQ(
        v6.bytes.substr(v6.bytes.size() - Tidy("96 03 00 09 00 01 1C 17").size()), Tidy("96 03 00 09 00 01 1C 17"));
}

// In the expected bytes, 00 starts a string, 06 a double and 07 an integer. A double is written
// with its high four bytes first, each half low byte first: 1.5 is 3FF80000 00000000 and becomes
// 00 00 F8 3F 00 00 00 00.
TEST(AsCodeGenerator, Literals)
{
    // A lone 0 is written as a double, but 00 and 0x10 as integers. In 0x1e5 the e is a hex digit
    // and no exponent, so the value is 485 = 01E5. A minus before a numeral is folded into it,
    // which lets -2147483648 stay an integer although 2147483648 alone does not; before a name it
    // becomes 0 minus the value, ending in 0B.
    const Case cases[] = {
        {"x = 0;", "96 0C 00 00 78 00 06 00 00 00 00 00 00 00 00 1D"},
        {"x = 00;", "96 08 00 00 78 00 07 00 00 00 00 1D"},
        {"x = 0x10;", "96 08 00 00 78 00 07 10 00 00 00 1D"},
        {"x = 0x1e5;", "96 08 00 00 78 00 07 E5 01 00 00 1D"},
        {"x = 1.5;", "96 0C 00 00 78 00 06 00 00 F8 3F 00 00 00 00 1D"},
        {"x = 5.;", "96 0C 00 00 78 00 06 00 00 14 40 00 00 00 00 1D"},
        {"x = 1e5;", "96 0C 00 00 78 00 06 00 6A F8 40 00 00 00 00 1D"},
        {"x = 2147483647;", "96 08 00 00 78 00 07 FF FF FF 7F 1D"},
        // Integer numerals too large for 32 signed bits keep their value.
        {"x = 2147483648;", "96 0C 00 00 78 00 06 00 00 E0 41 00 00 00 00 1D"},
        {"x = 4294967296;", "96 0C 00 00 78 00 06 00 00 F0 41 00 00 00 00 1D"},
        {"x = -2147483648;", "96 08 00 00 78 00 07 00 00 00 80 1D"},
        {"x = -7;", "96 08 00 00 78 00 07 F9 FF FF FF 1D"},
        {"x = -1.5;", "96 0C 00 00 78 00 06 00 00 F8 BF 00 00 00 00 1D"},
        {"x = -0;", "96 0C 00 00 78 00 06 00 00 00 00 00 00 00 00 1D"},
        {"x = -y;", "96 0F 00 00 78 00 06 00 00 00 00 00 00 00 00 00 79 00 1C 0B 1D"},
        // Escapes are decoded into the string's bytes.
        {"x = \"a\\tb\\u0041\\101\\\\\";", "96 0B 00 00 78 00 00 61 09 62 41 41 5C 00 1D"},
        {"true;", "96 02 00 05 01 17"},
        {"x = null;", "96 04 00 00 78 00 02 1D"},
        {"x = Key.LEFT;", "96 08 00 00 78 00 07 25 00 00 00 1D"},
        {"x = Math.PI;", "96 0C 00 00 78 00 06 FB 21 09 40 18 2D 44 54 1D"},
        // Members after a constant apply to its value: no argument, the
        // constant, the method's name, CallMethod.
        {"x = Math.PI.toString();",
            "96 1F 00 00 78 00 06 00 00 00 00 00 00 00 00 06 FB 21 09 40 18 2D 44 54 00 74 6F 53 74 72 69 6E 67 00 52"
            " 1D"},
        // A name of the same shape that is no constant stays a member read.
        {"x = Foo.LEFT;", "96 08 00 00 78 00 00 46 6F 6F 00 1C 96 06 00 00 4C 45 46 54 00 4E 1D"},
        // A property outside "with" reads the running clip; inside it is a name.
        {"_x;", "96 0B 00 00 00 06 00 00 00 00 00 00 00 00 22 17"},
        {"with (o) { _x; }", "96 03 00 00 6F 00 1C 94 02 00 09 00 96 04 00 00 5F 78 00 1C 17"},
        {"var x;", "96 03 00 00 78 00 41"},
        {"var x = 1;", "96 08 00 00 78 00 07 01 00 00 00 3C"},
    };
    // A trailing 17 drops the value of an expression used as a statement. Assignments end in 1D
    // and need none, since storing already takes the name and the value off the stack.
    Check(std::begin(cases), std::end(cases));
}

// The pool counts uses in the script, not pushes: x++ pushes the name x twice, yet the script
// names it once, so the strings stay plain.
TEST(AsCodeGenerator, Expressions)
{
    // There is only a less-than action, 48, so a > b pushes b first, and a <= b is written as not
    // (b < a). For a && b the left value is doubled by 4C and one copy tested; if it decides the
    // result, the jump of 8 skips dropping it and reading b. An assignment used as a value goes
    // through register 0: 87 stores it, 1D assigns it and 04 00 pushes it back.
    const Case cases[] = {
        {"a > b;", "96 03 00 00 62 00 1C 96 03 00 00 61 00 1C 48 17"},
        {"a <= b;", "96 03 00 00 62 00 1C 96 03 00 00 61 00 1C 48 12 17"},
        {"a >= b;", "96 03 00 00 61 00 1C 96 03 00 00 62 00 1C 48 12 17"},
        {"a != b;", "96 03 00 00 61 00 1C 96 03 00 00 62 00 1C 49 12 17"},
        {"a && b;", "96 03 00 00 61 00 1C 4C 12 9D 02 00 08 00 17 96 03 00 00 62 00 1C 17"},
        {"a || b;", "96 03 00 00 61 00 1C 4C 9D 02 00 08 00 17 96 03 00 00 62 00 1C 17"},
        {"~a;", "96 03 00 00 61 00 1C 96 09 00 06 FF FF EF 41 00 00 E0 FF 62 17"},
        {"x = y = 3;", "96 0B 00 00 78 00 00 79 00 07 03 00 00 00 87 01 00 00 1D 96 02 00 04 00 1D"},
        {"x += y;", "96 06 00 00 78 00 00 78 00 1C 96 03 00 00 79 00 1C 47 1D"},
        {"x = a ? 1 : 2;",
            "96 06 00 00 78 00 00 61 00 1C 9D 02 00 0D 00 96 05 00 07 02 00 00 00 99 02 00 08 00 96 05 00 07 01 00 00 "
            "00 1D"},
        {"x++;", "96 06 00 00 78 00 00 78 00 1C 50 1D"},
        {"y = x++;", "96 06 00 00 79 00 00 78 00 1C 96 06 00 00 78 00 00 78 00 1C 50 1D 1D"},
        {"y = ++x;", "96 09 00 00 79 00 00 78 00 00 78 00 1C 50 87 01 00 00 1D 96 02 00 04 00 1D"},
        {"delete x;", "96 03 00 00 78 00 3B 17"},
        {"a.b(1).c(2);",
            "96 17 00 07 02 00 00 00 07 01 00 00 00 07 01 00 00 00 07 01 00 00 00 00 61 00"
            " 1C 96 03 00 00 62 00 52 96 03 00 00 63 00 52 17"},
        {"f(1).x;", "96 0D 00 07 01 00 00 00 07 01 00 00 00 00 66 00 3D 96 03 00 00 78 00 4E 17"},
        {"x = new Foo();", "96 11 00 00 78 00 06 00 00 00 00 00 00 00 00 00 46 6F 6F 00 40 1D"},
        {"x = [];", "96 0C 00 00 78 00 06 00 00 00 00 00 00 00 00 42 1D"},
        {"x = [1, 2];", "96 12 00 00 78 00 07 02 00 00 00 07 01 00 00 00 07 02 00 00 00 42 1D"},
        {"x = {a: 1, b: 2};", "96 18 00 00 78 00 00 61 00 07 01 00 00 00 00 62 00 07 02 00 00 00 07 02 00 00 00 43 1D"},
        {"a instanceof B;", "96 03 00 00 61 00 1C 96 03 00 00 42 00 1C 54 17"},
    };
    // Arguments and array elements are pushed last first with their count on top, while object
    // members keep the script's order. In a.b(1).c(2) the arguments of c go first, because they
    // must lie below everything the call of b uses up. In the conditional, 9D jumps 13 bytes to
    // the first value, past the second value (8) and the jump that ends it (5).
    Check(std::begin(cases), std::end(cases));
}

// Forms that, taken literally, would leave stray values on the stack or store
// into the wrong place.
TEST(AsCodeGenerator, ValuesAndTargetsOfEveryShape)
{
    // To increment a member, the object and its name are pushed once for the store and again for
    // the read. The first pair waits below the value until 4F uses it; _x++ does the same with 22
    // for reading and 23 for writing.
    const Case cases[] = {
        // An assignment inside an expression gives its value.
        {"a = b += c;",
            "96 09 00 00 61 00 00 62 00 00 62 00 1C 96 03 00 00 63 00 1C 47 87 01 00 00 1D 96 02 00 04 00 1D"},
        // Members and properties are incremented in place.
        {"a.b++;", "96 03 00 00 61 00 1C 96 06 00 00 62 00 00 61 00 1C 96 03 00 00 62 00 4E 50 4F"},
        {"_x++;", "96 16 00 00 00 06 00 00 00 00 00 00 00 00 00 00 06 00 00 00 00 00 00 00 00 22 50 23"},
        {"delete a.b;", "96 03 00 00 61 00 1C 96 03 00 00 62 00 3A 17"},
        {"delete a[1];", "96 03 00 00 61 00 1C 96 05 00 07 01 00 00 00 3A 17"},
        // Keys are names: strings as written, numbers by their value.
        {"o = {\"a\": 1, 2: 3};",
            "96 1A 00 00 6F 00 00 61 00 07 01 00 00 00 07 02 00 00 00 07 03 00 00 00 07 02 00 00 00 43 1D"},
        {"o = {true: 1};", "96 13 00 00 6F 00 00 74 72 75 65 00 07 01 00 00 00 07 01 00 00 00 43 1D"},
        // The members of a comma list are statements of their own.
        {"a = 1, f();",
            "96 08 00 00 61 00 07 01 00 00 00 87 01 00 00 1D 96 0C 00 06 00 00 00 00 00 00 00 00 00 66 00 3D 17"},
        // A branch landing after a pushed value keeps it out of later pushes.
        {"f(a ? 1 : 2, 3);",
            "96 08 00 07 03 00 00 00 00 61 00 1C 9D 02 00 0D 00 96 05 00 07 02 00 00 00 99 02 00 08 00"
            " 96 05 00 07 01 00 00 00 96 08 00 07 02 00 00 00 00 66 00 3D 17"},
    };
    // Neighbouring pushes normally share one record. In the last case the second value's jump of 8
    // lands right behind the push of 1, so the count 2 and the name f must open a new record
    // there. Merged with the push of 1, they would leave the jump ending inside a record.
    Check(std::begin(cases), std::end(cases));
}

// Jump distances count from the end of the jump action and are signed: EE FF in the empty while
// loop is -18, back over 8 bytes of condition, the 5 of the test and the 5 of the jump itself.
TEST(AsCodeGenerator, Statements)
{
    // With an else, the test's distance of 17 covers the 12 bytes of the first branch and the 5 of
    // its closing jump. A break in a while loop jumps 5, just past the loop's own jump back. In a
    // do loop, continue goes forward to the condition, which here follows directly, so its
    // distance is 0. For the constant condition true, the generator pushes false and saves the
    // negation.
    const Case cases[] = {
        {"if (c) a();", "96 03 00 00 63 00 1C 12 9D 02 00 11 00 96 0C 00 06 00 00 00 00 00 00 00 00 00 61 00 3D 17"},
        {"if (c) ; else ;", "96 03 00 00 63 00 1C 12 9D 02 00 00 00"},
        {"if (c) a = 1; else b = 2;",
            "96 03 00 00 63 00 1C 12 9D 02 00 11 00 96 08 00 00 61 00 07 01 00 00 00 1D 99 02 00 0C 00"
            " 96 08 00 00 62 00 07 02 00 00 00 1D"},
        {"while (c) ;", "96 03 00 00 63 00 1C 12 9D 02 00 05 00 99 02 00 EE FF"},
        {"while (c) { break; }", "96 03 00 00 63 00 1C 12 9D 02 00 0A 00 99 02 00 05 00 99 02 00 E9 FF"},
        {"while (c) { continue; }", "96 03 00 00 63 00 1C 12 9D 02 00 0A 00 99 02 00 EE FF 99 02 00 E9 FF"},
        {"do ; while (c);", "96 03 00 00 63 00 1C 9D 02 00 F4 FF"},
        {"do { break; continue; } while (c);", "99 02 00 11 00 99 02 00 00 00 96 03 00 00 63 00 1C 9D 02 00 EA FF"},
        {"for (;;) ;", "99 02 00 FB FF"},
        {"for (i = 0; true; i++) ;",
            "88 04 00 01 00 69 00 96 0B 00 08 00 06 00 00 00 00 00 00 00 00 1D 96 02 00 05 00 9D 02 00 0F 00"
            " 96 04 00 08 00 08 00 1C 50 1D 99 02 00 E7 FF"},
        // A constant that is false is tested like any condition.
        {"for (; 0; ) ;", "96 09 00 06 00 00 00 00 00 00 00 00 12 9D 02 00 05 00 99 02 00 E9 FF"},
        {"for (k in o) ;",
            "96 03 00 00 6F 00 46 87 01 00 00 96 01 00 02 49 9D 02 00 0E 00 96 05 00 00 6B 00 04 00 1D 99 02 00 E4 FF"},
        // Any other object is enumerated by value.
        {"for (k in a.b) ;",
            "96 03 00 00 61 00 1C 96 03 00 00 62 00 4E 55 87 01 00 00 96 01 00 02 49 9D 02 00 0E 00"
            " 96 05 00 00 6B 00 04 00 1D 99 02 00 E4 FF"},
        {"with (o) ;", "96 03 00 00 6F 00 1C 94 02 00 00 00"},
        {"function f(a, b) { return; }", "9B 0A 00 66 00 02 00 61 00 62 00 05 00 96 01 00 03 3E"},
        {"x = function (y) { };", "96 03 00 00 78 00 9B 07 00 00 01 00 79 00 00 00 1D"},
        // A function defined after its calls is defined first.
        {"f(); function f() { }", "9B 06 00 66 00 00 00 00 00 96 0C 00 06 00 00 00 00 00 00 00 00 00 66 00 3D 17"},
        {"if (c) function f() { }", "9B 06 00 66 00 00 00 00 00 96 03 00 00 63 00 1C 12 9D 02 00 00 00"},
    };
    // A for..in loop takes names off the stack until it meets null. 87 puts the name in register
    // 0, 02 and 49 compare it with null, and 9D leaves the loop on a match. The jump back of -28
    // lands on the 87, so that each round takes the next name and the object is enumerated only
    // once. A bare return pushes undefined (03) before 3E.
    Check(std::begin(cases), std::end(cases));
}

// Button handlers are compared from the distance field, 00 00 for a single handler, so their flags
// are the second pair of bytes. For clip events the head is the whole block: the block's flags,
// the handler's own flags, its length and the closing zeros.
TEST(AsCodeGenerator, EventFlags)
{
    struct FlagCase {
        const char* script;
        const char* head; // the first bytes of the block
    };
    // Events of one handler are joined bit by bit: press 4 and release 8 give 0C. The key of a
    // keyPress sits in the bits from 9 upward: "a" is 0x61, and 0x61 << 9 is C200, written 00 C2.
    // An unknown clip event adds no bit and raises no error, so "load, mystery" gives the same
    // flags as load alone.
    const FlagCase cases[] = {
        {"on (press, release) ;", "00 00 0C 00"},
        {"on (keyPress \"<left>\") ;", "00 00 00 02"},
        {"on (keyPress \"a\") ;", "00 00 00 C2"},
        {"on (dragOver) ;", "00 00 A0 00"},
        {"on (dragOut) ;", "00 00 10 00"},
        {"on (releaseOutside) ;", "00 00 40 00"},
        // A repeated event is still one bit.
        {"on (press, press) ;", "00 00 04 00"},
        {"onClipEvent (load, enterFrame) ;", "00 00 03 00 03 00 01 00 00 00 00 00 00"},
        {"onClipEvent (load, mystery) ;", "00 00 01 00 01 00 01 00 00 00 00 00 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const Result r = Generate(c.script);
        ASSERT_TRUE(r.ok) << r.error;
        // Only the start is compared, because the flags are what matters here and the button cases
        // leave out the rest of the block.
        EXPECT_EQ(r.bytes.substr(0, Tidy(c.head).size()), Tidy(c.head));
    }
}

// A builtin with an action of its own is written as that action instead of a call by name. Those
// that give a value, such as getTimer, are followed by 17 when used as a statement; trace and the
// movie controls leave nothing to drop.
TEST(AsCodeGenerator, BuiltinFunctions)
{
    // With two literal strings getURL becomes the fixed record 83; any other argument moves it to
    // the stack form 9A, whose last byte is 1 for "GET" and 2 for "POST". The match is exact, so
    // "Post" gives 0. loadMovie adds 40 to that byte and loadVariables C0, hence C1 with "GET". A
    // numeric target is a level: 2 turns into _level2.
    const Case cases[] = {
        {"getURL(\"a\", \"b\");", "83 04 00 61 00 62 00"},
        {"getURL(\"a\");", "83 03 00 61 00 00"},
        {"getURL(u, t, \"POST\");", "96 03 00 00 75 00 1C 96 03 00 00 74 00 1C 9A 01 00 02"},
        {"getURL(u, t, \"Post\");", "96 03 00 00 75 00 1C 96 03 00 00 74 00 1C 9A 01 00 00"},
        {"loadMovie(\"m.swf\", 2);", "83 0E 00 6D 2E 73 77 66 00 5F 6C 65 76 65 6C 32 00"},
        {"loadMovie(u, t);", "96 03 00 00 75 00 1C 96 03 00 00 74 00 1C 9A 01 00 40"},
        {"loadVariables(u, t, \"GET\");", "96 03 00 00 75 00 1C 96 03 00 00 74 00 1C 9A 01 00 C1"},
        {"unloadMovie(3);", "83 09 00 00 5F 6C 65 76 65 6C 33 00"},
        {"gotoAndPlay(5);", "81 02 00 04 00 06"},
        {"gotoAndStop(f);", "96 03 00 00 66 00 1C 9F 01 00 00"},
        {"gotoAndPlay(\"s\", 2);", "81 02 00 01 00 06"},
        {"duplicateMovieClip(m, n, 5);", "96 03 00 00 6D 00 1C 96 03 00 00 6E 00 1C 96 05 00 07 05 40 00 00 24"},
        {"duplicateMovieClip(m, n, d);",
            "96 03 00 00 6D 00 1C 96 03 00 00 6E 00 1C 96 08 00 07 00 40 00 00 00 64 00 1C 47 24"},
        {"getProperty(m, _x);", "96 03 00 00 6D 00 1C 96 05 00 07 00 00 00 00 22 17"},
        {"setProperty(m, _alpha, 50);", "96 03 00 00 6D 00 1C 96 0A 00 07 06 00 00 00 07 32 00 00 00 23"},
        {"getTimer();", "34 17"},
        {"trace(x);", "96 03 00 00 78 00 1C 26"},
        {"set(a, 1);", "96 03 00 00 61 00 1C 96 05 00 07 01 00 00 00 1D"},
        {"eval(x);", "96 03 00 00 78 00 1C 1C 17"},
        {"eval(\"x\");", "96 03 00 00 78 00 1C 17"},
        {"eval(5);", "96 05 00 07 05 00 00 00 17"},
        {"void(x);", "96 03 00 00 78 00 1C 17 96 01 00 03 17"},
        {"f(1, 2);", "96 12 00 07 02 00 00 00 07 01 00 00 00 07 02 00 00 00 00 66 00 3D 17"},
        {"loadMovieNum(u, 1);",
            "96 08 00 07 01 00 00 00 00 75 00 1C 96 13 00 07 02 00 00 00 00 6C 6F 61 64 4D 6F 76 69 65 4E 75 6D 00 3D"},
        {"fscommand(\"quit\", \"\");", "83 10 00 46 53 43 6F 6D 6D 61 6E 64 3A 71 75 69 74 00 00"},
        {"print(m, \"bmovie\");", "96 0B 00 00 70 72 69 6E 74 3A 00 00 6D 00 1C 9A 01 00 00"},
        {"startDrag(m);", "96 15 00 06 00 00 00 00 00 00 00 00 06 00 00 00 00 00 00 00 00 00 6D 00 1C 27"},
        {"stop(); play(); nextFrame(); prevFrame(); stopAllSounds(); toggleHighQuality(); stopDrag();",
            "07 06 04 05 09 08 28"},
        {"getVersion();", "96 0C 00 00 2F 3A 24 76 65 72 73 69 6F 6E 00 1C 17"},
        {"x = Number(s) + String(t) + typeof(u) + targetPath(m);",
            "96 06 00 00 78 00 00 73 00 1C 4A 96 03 00 00 74 00 1C 4B 47 96 03 00 00 75 00 1C 44 47"
            " 96 03 00 00 6D 00 1C 45 47 1D"},
    };
    // Frames count from 1 in scripts and from 0 in the record, so gotoAndPlay(5) writes 4; given a
    // scene as well, only the frame is written. Depths of duplicateMovieClip are raised by 16384:
    // 5 becomes 0x4005 at once, while a variable depth is added to 16384 when the movie runs. eval
    // of a number pushes the number itself, without looking up a variable.
    Check(std::begin(cases), std::end(cases));
}

TEST(AsCodeGenerator, ScriptsThatCannotBeWritten)
{
    // Inside the if, this string still fits its own Push record, but the jump over the branch is
    // signed and reaches no further than 32767 bytes.
    const std::string bigString(40000, 'x');
    // A function body or handler starts without a loop, so a break inside it finds none even when
    // the function stands in a while. Frame 0 would be written as -1, and frame 70000 as 69999,
    // which exceeds 65535. A zero character is refused because strings end at the first zero byte.
    // The last string is too long for a Push record at all.
    const std::string cases[] = {
        "break;",
        "continue;",
        "function f() { break; }",
        "while (c) { function f() { continue; } }",
        "on (press) { break; }",
        "gotoAndPlay(0);",
        "gotoAndStop(70000);",
        "getProperty(m);",
        "duplicateMovieClip(m, n);",
        "startDrag(m, 1, 2);",
        "fscommand(\"quit\");",
        "getURL();",
        "f() = 1;",
        "f()++;",
        "var a.b = 1;",
        "x = \"\\0\";",
        "on (press) ; x = 1;",
        "on (press) ; onClipEvent (load) ;",
        "function f() { } on (press) ;",
        "if (c) { x = \"" + bigString + "\"; }",
        "x = \"" + std::string(70000, 'y') + "\";",
    };
    for (const auto& script : cases) {
        // Cut to 60 characters, so that the scripts of many thousand characters do not flood the
        // failure message.
        SCOPED_TRACE(script.substr(0, 60));
        const Result r = Generate(script, 6);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        // A refusal must not hand out the actions written before the error was found.
        EXPECT_EQ(r.bytes, "");
    }
}

// Runs the tree preparation alone, so that the rewriting can be seen apart from the bytes that
// Generate makes of it.
TEST(AsCodeGenerator, PrepassRewritesTheTree)
{
    static const AsNameTables names;
    AsCodeGenerator generator(names);
    // One statement for each rewrite, next to y = Foo.LEFT, which looks like the key constant but
    // is none and has to keep its shape.
    AsNodeHolder root
        = Parse("x = Key.LEFT; y = Foo.LEFT; a(); function f() { } fscommand(\"go\", v); print(m, \"p\");");
    AsGenState state(5);
    generator.PrepareTree(root.get(), state);
    // The function moves to the front and leaves a NoOp in its old place, so the statements around
    // it keep their positions. Key.LEFT becomes a single Constant that carries the full name, with
    // its former parts turned into NoOp. The literal command of fscommand is joined to its prefix,
    // giving "FSCommand:go", and print's second argument is rewritten in the same way.
    EXPECT_EQ(DumpTree(root.get()), R"(Array
  Define Function = f;
    List
  =
    Identifier = x;
    Constant = Key.LEFT;
      NoOp = Key;
      NoOp = LEFT;
  =
    Identifier = y;
    Value
      Identifier = Foo;
      Attribute = LEFT;
  Function = a;
  NoOp
  Function = fscommand;
    String = "FSCommand:go";
    Identifier = v;
  Function = print;
    Identifier = m;
    String = "print:#p";
)");
}

} // namespace
