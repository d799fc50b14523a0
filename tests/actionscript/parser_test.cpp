// The ActionScript parser: tree shapes for the script forms, and the errors
// (with their positions) that end a parse.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "AsLexer.hpp"
#include "AsParser.hpp"
#include "actionscript/as_node.h"
#include "tree_dump.h"
#include <antlr/MismatchedTokenException.hpp>
#include <antlr/NoViableAltException.hpp>
#include <antlr/RecognitionException.hpp>
#include <antlr/TokenStreamException.hpp>

namespace {

// Runs script text through the scanner and parser, without the preprocessor, and checks the
// resulting tree or the exception that ended the parse. Parse builds the chain of stream, AsLexer
// and AsParser for one script and hands back just the tree, which is read after that chain is
// gone. Tree shapes are compared as DumpTree text, and errors by exception type and position.
// Since Parse catches nothing, each test decides which exceptions it expects. The last tests cover
// the nesting limit and scanner errors that surface through the parser.
AsNodeHolder Parse(const std::string& text)
{
    std::istringstream in(text);
    AsLexer lexer(in);
    AsParser parser(lexer);
    return parser.program();
}

// The root's kind depends on the script: plain statements give Array, and with event handlers the
// last one decides, so "on" followed by "onClipEvent" gives MovieClip and the reverse order gives
// Button. In a var list just the first name becomes Define Variable; in "var a = 1, b = 2;" the b
// is a plain Identifier.
TEST(AsParser, Trees)
{
    struct Case {
        const char* script;
        // Exact DumpTree text, two spaces of indent for each level below the root. A node's value
        // follows its kind, so a bare "List" is a node with no value.
        const char* tree;
    };
    // Several shapes depend on how many items there are. A single parameter stands directly under
    // Define Function, two are wrapped in a List, and with none the only child is the body's List.
    // Code that walks the tree has to tell these cases apart by the number of children.
    const Case cases[] = {
        {"", "Array\n"},
        {"x = 1;", R"(Array
  =
    Identifier = x;
    Number = 1;
)"},
        {"var a = 1, b = 2;", R"(Array
  ExpressionList
    =
      Define Variable = a;
      Number = 1;
    =
      Identifier = b;
      Number = 2;
)"},
        {"var a;", "Array\n  Define Variable = a;\n"},
        {"var a.b = 1;", R"(Array
  =
    Define Variable
      Identifier = a;
      Attribute = b;
    Number = 1;
)"},
        {"on (press, release) { x = 1; }", R"(Button
  On
    Identifier = press;
    Identifier = release;
    List
      =
        Identifier = x;
        Number = 1;
)"},
        {"on (keyPress \"<left>\") { x = 1; }", R"(Button
  On
    String = "<left>";
    List
      =
        Identifier = x;
        Number = 1;
)"},
        {"onClipEvent (enterFrame) { x++; }", R"(MovieClip
  OnClipEvent
    Identifier = enterFrame;
    List
      x++
        Identifier = x;
)"},
        {"on (press) {x=1;} onClipEvent (load) {x=2;}", R"(MovieClip
  On
    Identifier = press;
    List
      =
        Identifier = x;
        Number = 1;
  OnClipEvent
    Identifier = load;
    List
      =
        Identifier = x;
        Number = 2;
)"},
        {"onClipEvent (load, 'data') ; on (release, keyPress '<Enter>') ;", R"(Button
  OnClipEvent
    Identifier = load;
    String = "data";
    NoOp
  On
    Identifier = release;
    String = "<Enter>";
    NoOp
)"},
        {"if (a) if (b) c(); else d();", R"(Array
  if
    Identifier = a;
    if
      Identifier = b;
      Function = c;
      Function = d;
)"},
        {"for (;;) x++;", R"(Array
  for
    NoOp
    NoOp
    NoOp
    x++
      Identifier = x;
)"},
        {"for (var i = 0, j; i < 3; i++, j--) ;", R"(Array
  for
    ExpressionList
      =
        Define Variable = i;
        Number = 0;
      Identifier = j;
    <
      Identifier = i;
      Number = 3;
    ExpressionList
      x++
        Identifier = i;
      x--
        Identifier = j;
    NoOp
)"},
        {"for (k in o) f(k);", R"(Array
  for..in
    Identifier = k;
    Identifier = o;
    Function = f;
      Identifier = k;
)"},
        {"a = b = c;", R"(Array
  =
    Identifier = a;
    =
      Identifier = b;
      Identifier = c;
)"},
        {"a - b - c;", R"(Array
  -
    -
      Identifier = a;
      Identifier = b;
    Identifier = c;
)"},
        {"a ? b : c ? d : e;", R"(Array
  ?
    Identifier = a;
    Identifier = b;
    ?
      Identifier = c;
      Identifier = d;
      Identifier = e;
)"},
        {"a++--;", "Array\n  x--\n    x++\n      Identifier = a;\n"},
        {"s = 'a\\nb';", "Array\n  =\n    Identifier = s;\n    String = \"a\\nb\";\n"},
        {"function f() { }", "Array\n  Define Function = f;\n    List\n"},
        {"function f(a) { }", "Array\n  Define Function = f;\n    Identifier = a;\n    List\n"},
        {"function f(a, b) { return a; }", R"(Array
  Define Function = f;
    List
      Identifier = a;
      Identifier = b;
    List
      Return
        Identifier = a;
)"},
        {"o = { a: 1, 'b': 2 };", R"(Array
  =
    Identifier = o;
    Define Object
      Define Attribute
        Identifier = a;
        Number = 1;
      Define Attribute
        String = "b";
        Number = 2;
)"},
        {"f(x);", "Array\n  Function = f;\n    Identifier = x;\n"},
        {"a.b(x);", R"(Array
  Value
    Identifier = a;
    NoOp = b;
    Method = b;
      Identifier = x;
)"},
        {"a[0](1);", R"(Array
  Value
    Identifier = a;
    Subscript
      Number = 0;
    Function
      Number = 1;
)"},
        {"a.(1);", "Array\n  Value\n    Identifier = a;\n    Method\n      Number = 1;\n"},
        {"new A(1).b;", R"(Array
  Value
    NewObject = A;
      Number = 1;
    Attribute = b;
)"},
        {"x = -a * !b + ~c % +d << e >= f instanceof G != g & h ^ i | j && k || l;", R"(Array
  =
    Identifier = x;
    ||
      &&
        |
          ^
            &
              !=
                >=
                  <<
                    +
                      *
                        -x
                          Identifier = a;
                        !
                          Identifier = b;
                      %
                        ~
                          Identifier = c;
                        +x
                          Identifier = d;
                    Identifier = e;
                  instanceof
                    Identifier = f;
                    Identifier = G;
                Identifier = g;
              Identifier = h;
            Identifier = i;
          Identifier = j;
        Identifier = k;
      Identifier = l;
)"},
        {"delete o.p; ++i; --j; x >>>= [1, [], function (a) {}];", R"(Array
  delete
    Value
      Identifier = o;
      Attribute = p;
  ++x
    Identifier = i;
  --x
    Identifier = j;
  >>>=
    Identifier = x;
    Define Array
      Number = 1;
      Define Array
      Define Method
        Identifier = a;
        List
)"},
        {"do { x--; } while (x > 0); with (o) { break; continue; } while (t) ;", R"(Array
  do..while
    List
      x--
        Identifier = x;
    >
      Identifier = x;
      Number = 0;
  With
    Identifier = o;
    List
      Break
      Continue
  while
    Identifier = t;
    NoOp
)"},
        {"{ { x = 1; } { y: 2 }; } ;", R"(Array
  List
    List
      =
        Identifier = x;
        Number = 1;
    Define Object
      Define Attribute
        Identifier = y;
        Number = 2;
  NoOp
)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            auto root = Parse(c.script);
            // Stops the whole test on a null tree, because the next line would otherwise dump
            // through a null pointer.
            ASSERT_TRUE(root);
            EXPECT_EQ(DumpTree(root.get()), c.tree);
        } catch (const antlr::ANTLRException& e) {
            // ANTLRException is the common base of scanner and parser errors, so either kind is
            // reported against its script and the loop moves on to the next row.
            ADD_FAILURE() << e.toString();
        }
    }
}

// Which of the two parser exceptions a script must raise: no alternative fits at a point of
// choice, or one particular token was required and another was found.
enum class Error { kNoViableAlt, kMismatchedToken };

// These rows also pin down what the grammar leaves out. A handler or if body may not be an empty
// pair of braces, although a function body may, and an assignment is not accepted as a condition
// or an argument. An object literal needs at least one attribute.
TEST(AsParser, Errors)
{
    struct Case {
        const char* script;
        Error error;
        // Usually the start of the token that did not fit. When the text runs out it is one past
        // the last character, so "x = 1" fails at column 6. For "a.;" it is the dot in column 2,
        // not the semicolon.
        int line, column;
    };
    const Case cases[] = {
        {"on (release) { }", Error::kNoViableAlt, 1, 16},
        {"if (a) { }", Error::kNoViableAlt, 1, 10},
        {"o = {};", Error::kNoViableAlt, 1, 6},
        {"for (var k in o) f(k);", Error::kNoViableAlt, 1, 12},
        {"x = 1 y = 2;", Error::kNoViableAlt, 1, 7},
        {"x = 1", Error::kNoViableAlt, 1, 6},
        {"break", Error::kMismatchedToken, 1, 6},
        {"if (a = 1) b();", Error::kMismatchedToken, 1, 7},
        {"f(a = 1);", Error::kMismatchedToken, 1, 5},
        {"++a++;", Error::kNoViableAlt, 1, 4},
        {"a.;", Error::kNoViableAlt, 1, 2},
        {"on (1 + 2) {}", Error::kMismatchedToken, 1, 7},
        {"onClipEvent (keyPress x) {}", Error::kNoViableAlt, 1, 14},
        {"x = 1;\ny = (2;", Error::kMismatchedToken, 2, 7},
        {"function f(a) x;", Error::kMismatchedToken, 1, 15},
        // A script ends at the end of its text: trailing text that cannot
        // start a statement is an error, not silently dropped.
        {"x = 1; } y = 2;", Error::kMismatchedToken, 1, 8},
        {"x = 1; else", Error::kMismatchedToken, 1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            Parse(c.script);
            // Reached when Parse returns normally. The failure is not fatal, so the remaining rows
            // still run.
            ADD_FAILURE() << "parsed without error";
        } catch (const antlr::NoViableAltException& e) {
            EXPECT_EQ(c.error, Error::kNoViableAlt) << e.toString();
            EXPECT_EQ(e.getLine(), c.line);
            EXPECT_EQ(e.getColumn(), c.column);
        } catch (const antlr::MismatchedTokenException& e) {
            EXPECT_EQ(c.error, Error::kMismatchedToken) << e.toString();
            EXPECT_EQ(e.getLine(), c.line);
            EXPECT_EQ(e.getColumn(), c.column);
        }
    }
}

// The message has to name the missing token as it is written in a script. After "break" that is a
// semicolon, and seeing it in the text shows that token names reach the exception.
TEST(AsParser, MismatchMessageNamesTheTokens)
{
    try {
        Parse("break");
        FAIL();
    } catch (const antlr::MismatchedTokenException& e) {
        // Looks for the semicolon with its double quotes and leaves the rest of the wording free.
        EXPECT_NE(e.getMessage().find("\";\""), std::string::npos) << e.getMessage();
    }
}

// Nesting is capped so a hostile script cannot exhaust the stack, and each
// brace is guessed once so nested blocks do not take exponential time. The cap
// is far above anything a real script needs.
TEST(AsParser, NestingIsBounded)
{
    // Builds the nested scripts by plain repetition; opening and closing parts are repeated
    // equally often, so depth is the only unusual thing about them.
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    // Together with the 100 levels further down this brackets the cap: it may be moved, but has to
    // stay above what 100 levels need and below 100000.
    const int deep = 100000;
    // One script for each way the grammar can recurse: parentheses, unary operators, blocks,
    // nested statements, array literals, chained assignments, conditionals and call arguments. A
    // new recursive rule needs its own row, since a limit on one path says nothing about another.
    const std::string hostile[] = {
        "x = " + repeat("(", deep) + "1" + repeat(")", deep) + ";",
        "x = " + repeat("- ", deep) + "1;",
        repeat("{ ", deep) + "x = 1;" + repeat(" }", deep),
        repeat("if (a) ", deep) + "x = 1;",
        "x = " + repeat("[", deep) + repeat("]", deep) + ";",
        repeat("a = ", deep) + "1;",
        "x = " + repeat("a ? b : ", deep) + "c;",
        "x = " + repeat("f(", deep) + repeat(")", deep) + ";",
    };
    for (const auto& script : hostile) {
        // The refusal must be an ordinary recognition error, which compile() can report with a
        // position like any other parse error. Just 20 characters are printed on failure, as these
        // scripts run to hundreds of thousands.
        EXPECT_THROW(Parse(script), antlr::RecognitionException) << script.substr(0, 20);
    }
    // Deep enough to show up repeated guessing as well: if each nested brace were parsed twice,
    // 100 levels would take about 2 to the power 100 steps and the test would not end.
    const int fine = 100;
    const std::string ordinary[] = {
        "x = " + repeat("(", fine) + "1" + repeat(")", fine) + ";",
        repeat("{ ", fine) + "x = 1;" + repeat(" }", fine),
        repeat("if (a) ", fine) + "x = 1;",
        repeat("a = ", fine) + "1;",
    };
    for (const auto& script : ordinary)
        EXPECT_NO_THROW(Parse(script)) << script;
}

// A scanner error must leave the parser as a TokenStreamException, not turned into a
// RecognitionException. The two types are unrelated below ANTLRException, and the compiler object
// reports them under different codes, 2 for the scanner and 4 for the parser.
TEST(AsParser, ScannerErrorsPassThrough) { EXPECT_THROW(Parse("x = 1 # 2;"), antlr::TokenStreamException); }

} // namespace
