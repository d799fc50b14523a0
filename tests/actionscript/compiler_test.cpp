// The compile operation: preprocessor, scanner and parser in turn, and the
// error fields a failure leaves in the compiler object.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "actionscript/as_compiler.h"
#include "tree_dump.h"

namespace {

TEST(AsCompiler, CompilesToATree)
{
    AsCompiler* c = CreateAsCompiler();
    AsNodeHolder tree(c->compile("// set x\nx = 1; /* done */\n"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(DumpTree(tree.get()), "Array\n  =\n    Identifier = x;\n    Number = 1;\n");
    EXPECT_EQ(c->errorCode(), 0);
    EXPECT_EQ(c->copyCode(nullptr), 0u);
    c->release();
}

TEST(AsCompiler, ASecondCompileSeesOnlyItsOwnScript)
{
    AsCompiler c;
    AsNodeHolder first(c.compile("#define A\nx = 1;\n"));
    ASSERT_TRUE(first);
    AsNodeHolder second(c.compile("#ifdef A\nlost = 1;\n#endif\ny = 2;"));
    ASSERT_TRUE(second);
    EXPECT_EQ(DumpTree(second.get()), "Array\n  =\n    Identifier = y;\n    Number = 2;\n");
    EXPECT_EQ(c.ScriptText(), " \n\n\ny = 2;\n");
    EXPECT_EQ(c.LineNumbers(), (std::vector<std::int32_t>{1, 2, 3, 4}));
}

TEST(AsCompiler, EmptyTextGivesNoTreeAndKeepsTheErrorFields)
{
    AsCompiler c;
    EXPECT_EQ(c.compile("x = ;"), nullptr);
    const std::string message = c.errorMessage();
    EXPECT_EQ(c.compile(""), nullptr);
    EXPECT_EQ(c.compile(nullptr), nullptr);
    EXPECT_EQ(c.errorCode(), 4);
    EXPECT_EQ(c.errorMessage(), message);
}

TEST(AsCompiler, Errors)
{
    struct Case {
        const char* script;
        int code;
        const char* message; // exact text
        const char* file;
        int line;
        int column;
        const char* lineText;
    };
    const Case cases[] = {
        // A parse error on line 2 points at the record of output line 2.
        {"x = 1;\ny = ;\nz = 3;", 4, "line 2:5: unexpected token: ;", "Main", 2, 5, "y = ;"},
        {"a = 1;\n// note\nf(1,\n  = 2);", 4, "line 4:3: unexpected token: =", "Main", 4, 3, "  = 2);"},
        // The include on line 3 fails before line 3 is recorded.
        {"a = 1;\nb = 2;\n#include \"nowhere.as\"\n", 4, "Main:3:10: Could not find file: \"nowhere.as\"", "Main", 0,
            10, "No Line"},
        {"#define 7\n", 4, "Main:1:9: Unsupported value for #define: 7", "Main", 0, 9, "No Line"},
        // Trailing text that starts no statement is an error, not dropped.
        {"x = 1; } y = 2;", 4, "line 1:8: expecting EOF, found '}'", "Main", 1, 8, "x = 1; } y = 2;"},
        // Scanner errors are stream errors and carry no position.
        {"x = 1;\ny = @;", 2, "unexpected char: '@'", "Main", 0, 0, "No Line"},
        {"x = 1;\n#bad\n", 2, "unexpected char: '#'", "Main", 0, 0, "No Line"},
        {"s = \"open\n", 2, "expecting ''\"'', found '0x0A'", "Main", 0, 0, "No Line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        AsCompiler compiler;
        EXPECT_EQ(compiler.compile(c.script), nullptr);
        EXPECT_EQ(compiler.errorCode(), c.code);
        EXPECT_STREQ(compiler.errorMessage(), c.message);
        EXPECT_STREQ(compiler.errorFile(), c.file);
        EXPECT_EQ(compiler.errorLine(), c.line);
        EXPECT_EQ(compiler.errorColumn(), c.column);
        EXPECT_STREQ(compiler.errorLineText(), c.lineText);
    }
}

// Truncated and bit-flipped scripts either compile or fail with an error
// code; nothing crashes and (under the sanitizers) nothing leaks.
TEST(AsCompiler, DamagedScripts)
{
    const std::string script = "#define A 1\n#ifdef A\nvar t = [1, 'two', {k: 0x1F}];\n#endif\n"
                               "on (release, keyPress \"<Enter>\") { if (_root.clickTAG.substr(0,5)==\"http:\") {\n"
                               "getURL(_root.clickTAG, \"_blank\"); } else { for (k in o) { delete o[k]; } } }\n"
                               "function f(a, b) { return a ? b : -a * 2.5e3; } /* end */ x = new Date(f(1, 2)).y++;\n";
    std::mt19937 random(1234);
    for (int i = 0; i < 3000; ++i) {
        std::string damaged = script;
        if (i % 3 == 0) {
            damaged.resize(random() % damaged.size());
        } else {
            for (int flips = 1 + random() % 3; flips > 0; --flips) {
                damaged[random() % damaged.size()] ^= static_cast<char>(1u << (random() % 8));
            }
        }
        AsCompiler compiler;
        AsNodeHolder tree(compiler.compile(damaged.c_str()));
        if (!tree && !damaged.empty() && damaged[0] != '\0') {
            EXPECT_TRUE(compiler.errorCode() == 2 || compiler.errorCode() == 4) << damaged;
        }
    }
}

} // namespace
