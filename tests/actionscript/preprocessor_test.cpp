// The preprocessor: output text, line records, definitions, includes and
// the directive quirks scripts may rely on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "actionscript/as_compiler.h"
#include <antlr/RecognitionException.hpp>
#include <antlr/TokenStreamRecognitionException.hpp>

namespace fs = std::filesystem;

namespace {

// Runs scripts through the preprocessor and checks its output text, the definitions it keeps and
// the record it makes for each output line. Records turns the compiler's parallel line lists into
// values that can be compared, and Preprocess calls the preprocessing step alone, so its
// exceptions reach the test directly. Tests that need include files use the IncludeFolder fixture,
// which builds a folder on disk and removes it afterwards. Some of those go through compile()
// instead, to see how a failure ends up in the error fields.
struct Record {
    std::string file;
    int line;
    std::string text;
    bool operator==(const Record&) const = default;
};

// Prints a record as file:line:'text', so that a failed comparison shows which line differs.
std::ostream& operator<<(std::ostream& os, const Record& r)
{
    return os << r.file << ":" << r.line << ":'" << r.text << "'";
}

// The three lists run in parallel, one entry for each output line. The loop is bounded by the file
// list, so the other two must be at least as long.
std::vector<Record> Records(const AsCompiler& c)
{
    std::vector<Record> out;
    for (std::size_t i = 0; i < c.LineFiles().size(); ++i) {
        out.push_back({c.LineFiles()[i], c.LineNumbers()[i], c.LineTexts()[i]});
    }
    return out;
}

// The name "Main" is what records and errors show for the script's own text, as opposed to the
// path of an included file.
void Preprocess(AsCompiler& c, const std::string& text)
{
    std::istringstream in(text);
    c.AsPreprocessor(in, "Main");
}

TEST(AsPreprocessor, WorkedExample)
{
    AsCompiler c;
    Preprocess(c,
        "x = 1; // set\n"
        "/* note\n"
        "end */ y = 2;\n"
        "#define DEBUG\n"
        "#ifndef DEBUG\n"
        "trace(x);\n"
        "#endif\n");
    EXPECT_EQ(c.ScriptText(), "\n\nx = 1;  y = 2;\n \n \n\n\n");
    const std::vector<Record> expected = {
        {"Main", 1, ""},
        {"Main", 2, ""},
        {"Main", 3, "x = 1;  y = 2;"},
        {"Main", 4, " "},
        {"Main", 5, " "},
        {"Main", 6, ""},
        {"Main", 7, ""},
    };
    EXPECT_EQ(Records(c), expected);
    EXPECT_EQ(c.Defines(), (std::map<std::string, std::string>{{"DEBUG", ""}}));
}

// Directives leave their spaces and line ends in the output, which keeps lines aligned with the
// input. A first definition wins over a second, "#define A B" defines B and not A, and a
// definition inside a switched-off part still counts.
TEST(AsPreprocessor, Lines)
{
    struct Case {
        std::string input;
        std::string output;
        std::vector<int> lines; // of the records, all in "Main"
        std::map<std::string, std::string> defines;
    };
    const Case cases[] = {
        {"", "", {}, {}},
        {"a\nb\n", "a\nb\n", {1, 2}, {}},
        {"a\r\nb\rc\n", "a\nb\nc\n", {1, 2, 3}, {}},
        {"a\nb", "a\nb\n", {1, 2}, {}},
        // Names are never substituted.
        {"#define A\n#ifdef A\nA\n#endif\n", " \n \nA\n\n", {1, 2, 3, 4}, {{"A", ""}}},
        {"#define A 1\n#ifndef A\nx\n#else\ny\n#endif\nz", "  \n \n\n\ny\n\nz\n", {1, 2, 3, 4, 5, 6, 7}, {{"A", "1"}}},
        {"#define A 1\n#define A 2\n", "  \n  \n", {1, 2}, {{"A", "1"}}},
        {"#define A B\n", "  \n", {1}, {{"B", ""}}},
        {"#define A", " \n", {1}, {}},
        {"#define A \"s\" +\n", "  \"s\" +\n", {1}, {{"A", ""}}},
        {"#define X0x1F\n", " \n", {1}, {{"X0x1F", ""}}},
        // Conditions do not nest; the first "#endif" switches everything on.
        {"#define B\n#ifdef A\nx\n#ifdef B\ny\n#endif\nz\n", " \n \n\n\ny\n\nz\n", {1, 2, 3, 4, 5, 6, 7}, {{"B", ""}}},
        {"#ifdef A\n#define C\n#endif\n", " \n\n\n", {1, 2, 3}, {{"C", ""}}},
        {"#endif\n#else\nx\n", "\n\n\n", {1, 2, 3}, {}},
        // Directive words need no separator after them.
        {"#endiff\n", "f\n", {1}, {}},
        // A pending condition waits for its name across the line break.
        {"#ifdef\nA\nx\n#endif\n", "\n\n\n\n", {1, 2, 3, 4}, {}},
        {"x // c\ny\n", "\nx y\n", {1, 2}, {}},
        {"x // c", "\nx \n", {1, 2}, {}},
        {"/* a\nb */ /* c\nd */ x\n", "\n\n  x\n", {1, 2, 3}, {}},
        // A block comment first writes an empty line for each line up to its own
        // first one, so its own line gets two records.
        {"a /* b */ c\n", "\na  c\n", {1, 1}, {}},
        {"s = \"#define // \x80\";\n", "s = \"#define // \x80\";\n", {1}, {}},
        {"// \x80\xff\n/* \x81 */x\n", "\n\nx\n", {1, 2, 2}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        AsCompiler compiler;
        Preprocess(compiler, c.input);
        EXPECT_EQ(compiler.ScriptText(), c.output);
        std::vector<int> lines;
        for (const auto& r : Records(compiler)) {
            EXPECT_EQ(r.file, "Main");
            lines.push_back(r.line);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(compiler.Defines(), c.defines);
        // Each record's text is its output line.
        std::string joined;
        // Checks that record i describes output line i. The compiler relies on this to turn a
        // parse error's output line into a file, line and text.
        for (const auto& t : compiler.LineTexts())
            joined += t + "\n";
        EXPECT_EQ(joined, c.output);
    }
}

// Errors raised by the preprocessor itself, not its scanner. The position is that of the refused
// value, so "#define 5" fails at column 9, where the 5 stands.
TEST(AsPreprocessor, OwnErrors)
{
    struct Case {
        std::string input;
        std::string message;
        int line, column;
    };
    const Case cases[] = {
        {"x;\n#define 5\n", "Unsupported value for #define: 5", 2, 9},
        {"#include \"missing.as\"", "Could not find file: \"missing.as\"", 1, 10},
        // A name in single quotes is text; the next double-quoted string, even
        // an ordinary one later on, is taken as the file name.
        {"#include 'a.as'\nx = \"q\";\n", "Could not find file: \"q\"", 2, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        AsCompiler compiler;
        try {
            Preprocess(compiler, c.input);
            ADD_FAILURE() << "no error";
        } catch (const antlr::RecognitionException& e) {
            EXPECT_EQ(e.getMessage(), c.message);
            EXPECT_EQ(e.getFilename(), "Main");
            EXPECT_EQ(e.getLine(), c.line);
            EXPECT_EQ(e.getColumn(), c.column);
        }
    }
}

TEST(AsPreprocessor, LexicalErrors)
{
    // A byte such as 0x80 is refused here in plain code, though the table above accepts it inside
    // strings and comments. A half-written directive word is an error as well, not ordinary text.
    const char* inputs[]
        = {"#foo\n", "#inc\n", "a @ b\n", "a ` b\n", "a \\ b\n", "a \x0b b\n", "a \x80 b\n", "s = \"open\n", "/* open"};
    for (const char* input : inputs) {
        AsCompiler compiler;
        EXPECT_THROW(Preprocess(compiler, input), antlr::TokenStreamRecognitionException) << input;
    }
}

// A private folder with include files, used as an include folder.
class IncludeFolder : public ::testing::Test {
protected:
    // The include folder is a subfolder of the private one, which leaves room for files that exist
    // but lie outside it.
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "as_include_XXXXXX").string();
        // mkdtemp writes the final name over the six X characters, so it needs a writable buffer,
        // and pattern holds the real path only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directory(root_ / "inc");
        folder_ = (root_ / "inc").string();
    }
    void TearDown() override { fs::remove_all(root_); }
    // Paths are relative to the private folder, not the include folder, hence the "inc/" prefix in
    // the tests. Missing parent folders are created.
    void Write(const fs::path& path, const std::string& text)
    {
        fs::create_directories((root_ / path).parent_path());
        // Binary mode keeps "\r\n" as given. The stream is a temporary, so the file is closed and
        // complete when this statement ends.
        std::ofstream(root_ / path, std::ios::binary) << text;
    }
    fs::path root_;
    std::string folder_;
};

TEST_F(IncludeFolder, IncludedLinesComeFirstWithTheirOwnRecords)
{
    Write("inc/lib.as", "a = 1;\r\nb = 2;");
    AsCompiler c;
    c.addIncludePath(folder_.c_str());
    Preprocess(c, "  #include \"lib.as\" \nc = 3;\n");
    EXPECT_EQ(c.ScriptText(), "a = 1;\nb = 2;\n    \nc = 3;\n");
    const std::string lib = folder_ + "/lib.as";
    const std::vector<Record> expected
        = {{lib, 1, "a = 1;"}, {lib, 2, "b = 2;"}, {"Main", 1, "    "}, {"Main", 2, "c = 3;"}};
    EXPECT_EQ(Records(c), expected);
}

TEST_F(IncludeFolder, ErrorsInAnIncludedFileNameThatFile)
{
    Write("inc/bad.as", "ok = 1;\nq = ;\n");
    AsCompiler c;
    c.addIncludePath(folder_.c_str());
    EXPECT_EQ(c.compile("#include \"bad.as\"\nx = 1;\n"), nullptr);
    EXPECT_EQ(c.errorCode(), 4);
    EXPECT_EQ(c.errorFile(), folder_ + "/bad.as");
    EXPECT_EQ(c.errorLine(), 2);
    EXPECT_STREQ(c.errorLineText(), "q = ;");
}

// The text x = 1; survives only if FAST is still defined after the include and the open "#ifdef
// NOTHING" no longer switches lines off.
TEST_F(IncludeFolder, DefinitionsOutliveTheIncludedFile)
{
    Write("inc/defs.as", "#define FAST\n#ifdef NOTHING\n");
    AsCompiler c;
    c.addIncludePath(folder_.c_str());
    Preprocess(c, "#include \"defs.as\"\n#ifdef FAST\nx = 1;\n#endif\n");
    EXPECT_TRUE(c.IsDefined("FAST"));
    // The condition left open in the included file ended with it.
    EXPECT_EQ(c.LineTexts().back(), "");
    EXPECT_NE(c.ScriptText().find("x = 1;"), std::string::npos);
}

// ResolveInclude gives the full path, or an empty string when it refuses. Quotes around the name
// are optional, and a backslash counts as a folder separator.
TEST_F(IncludeFolder, ResolvesOnlyInsideTheFolder)
{
    Write("outside.as", "x = 1;\n");
    Write("inc/sub/ok.as", "x = 2;\n");
    // The link has an allowed name but points outside the folder, so the place it leads to must
    // decide. outside.as really exists, which means these refusals are not simply missing files.
    fs::create_symlink(root_ / "outside.as", root_ / "inc/link.as");
    fs::create_directory(root_ / "inc/dir.as");
    AsCompiler c;
    c.addIncludePath(folder_.c_str());
    EXPECT_EQ(c.ResolveInclude("\"sub/ok.as\""), folder_ + "/sub/ok.as");
    EXPECT_EQ(c.ResolveInclude("sub\\ok.as"), folder_ + "/sub/ok.as");
    EXPECT_EQ(c.ResolveInclude("\"../outside.as\""), "");
    EXPECT_EQ(c.ResolveInclude("\"sub/../../outside.as\""), "");
    EXPECT_EQ(c.ResolveInclude("\"link.as\""), "");
    EXPECT_EQ(c.ResolveInclude((root_ / "outside.as").string()), "");
    EXPECT_EQ(c.ResolveInclude("\"dir.as\""), "");
    EXPECT_EQ(c.ResolveInclude("\"missing.as\""), "");
}

TEST_F(IncludeFolder, CyclesAndDepthAreRefused)
{
    Write("inc/self.as", "#include \"self.as\"\n");
    Write("inc/a.as", "#include \"b.as\"\n");
    Write("inc/b.as", "#include \"a.as\"\n");
    // n0 to n15 open as 16 nested files and n16 is refused. The chain runs on to n20, so depth and
    // not a missing file is what stops it.
    for (int i = 0; i < 20; ++i) {
        Write("inc/n" + std::to_string(i) + ".as", "#include \"n" + std::to_string(i + 1) + ".as\"\n");
    }
    Write("inc/n20.as", "x = 1;\n");
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"#include \"self.as\"\n", "File includes itself: \"self.as\""},
        {"#include \"a.as\"\n", "File includes itself: \"a.as\""},
        {"#include \"n0.as\"\n", "Includes nested too deeply: \"n16.as\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        AsCompiler compiler;
        compiler.addIncludePath(folder_.c_str());
        EXPECT_EQ(compiler.compile(c.script), nullptr);
        EXPECT_EQ(compiler.errorCode(), 4);
        // Searches for the text instead of comparing it whole, because a position naming a file in
        // the temporary folder can come before it.
        EXPECT_NE(std::string(compiler.errorMessage()).find(c.message), std::string::npos) << compiler.errorMessage();
    }
}

} // namespace
