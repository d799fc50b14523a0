// Snippet compilation: the wrapper movie's bytes, the DoAction tag read back
// from it, and the scripts that give no tag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actionscript/as_compiler.h"
#include "actionscript/compile_snippet.h"
#include "as_hex.h"
#include "swf/swf_out_stream.h"

namespace {

const wchar_t* const kClickTag = L"if(_root.clickTAG.substr(0,5)==\"http:\") {\ngetURL(_root.clickTAG, \"_blank\");\n}";

// The clickTAG handler's actions at version 5, worked out by hand from the
// action formats (constant pool first; every name a pool reference).
const char* const kClickTagActions = R"(
    88 25 00 05 00  5F 72 6F 6F 74 00  63 6C 69 63 6B 54 41 47 00  73 75 62 73 74 72 00
                    68 74 74 70 3A 00  5F 62 6C 61 6E 6B 00
    96 15 00  07 05 00 00 00  06 00 00 00 00 00 00 00 00  07 02 00 00 00  08 00
    1C  96 02 00 08 01  4E  96 02 00 08 02  52  96 02 00 08 03  49  12
    9D 02 00 15 00
    96 02 00 08 00  1C  96 02 00 08 01  4E  96 02 00 08 04  9A 01 00 00)";

std::string TagBytes(const DoActionTag& tag)
{
    SwfOutStream stream(5);
    tag.Write(stream);
    return Hex(stream.Bytes());
}

TEST(CompileSnippet, ClickTagHandler)
{
    auto tag = CompileSnippet(kClickTag, 5);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->TagCode(), 12);
    EXPECT_EQ(tag->Actions().size(), 17u);
    // 110 action bytes and the end byte: the long record header.
    EXPECT_EQ(TagBytes(*tag), Tidy(std::string("3F 03 6F 00 00 00") + kClickTagActions + " 00"));
}

TEST(CompileSnippet, VersionFourGivesAnEmptyTag)
{
    auto tag = CompileSnippet(kClickTag, 4);
    ASSERT_TRUE(tag);
    EXPECT_TRUE(tag->Actions().empty());
}

TEST(CompileSnippet, NoTag)
{
    const wchar_t* const scripts[] = {
        L"",
        L"if (", // does not parse
        L"on (release) { getURL(u); }", // a button script
        L"onClipEvent (load) { stop(); }", // a clip script
        L"break;", // cannot be written
        L"gotoAndPlay(0);",
    };
    for (const wchar_t* script : scripts) {
        SCOPED_TRACE(std::string(script, script + std::wcslen(script)));
        EXPECT_FALSE(CompileSnippet(script, 5));
    }
}

TEST(CompileSnippet, GenerationErrorsReachTheCompilerObject)
{
    AsCompiler* compiler = CreateAsCompiler();
    AsNode* tree = compiler->compile("x = 1;\nbreak;");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(compiler->generate(tree, 5), 0u);
    EXPECT_EQ(compiler->errorCode(), AsCompiler::kGenerateError);
    EXPECT_STREQ(compiler->errorFile(), "Main");
    EXPECT_EQ(compiler->errorLine(), 0);
    EXPECT_STRNE(compiler->errorMessage(), "");
    tree->Release();
    compiler->release();
}

TEST(CompileSnippet, RecordHeaderFormsMeetAt62Bytes)
{
    // x = "<k letters>"; is a Push of 3 + 3 + k + 2 bytes and a SetVariable.
    struct Case {
        std::size_t letters;
        std::uint32_t actionBytes;
        std::size_t movieSize;
        const char* header; // bytes 21 on
    };
    const Case cases[] = {
        {53, 62, 119, "3E 03 96"},
        {54, 63, 120, "3F 03 3F 00 00 00 96"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actionBytes);
        const std::wstring script = L"x = \"" + std::wstring(c.letters, L'q') + L"\";";
        AsCompiler* compiler = CreateAsCompiler();
        AsNode* tree = compiler->compile(std::string(script.begin(), script.end()).c_str());
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(compiler->generate(tree, 5), c.actionBytes);
        std::vector<std::uint8_t> code(c.actionBytes);
        compiler->copyCode(code.data());
        tree->Release();
        compiler->release();

        const auto movie = BuildSnippetMovie(code.data(), c.actionBytes, 5);
        ASSERT_EQ(movie.size(), c.movieSize);
        const std::string header = Tidy(c.header);
        EXPECT_EQ(Hex(movie.data() + 21, (header.size() + 1) / 3), header);
        // Signature, version, length, frame rectangle, rate and count.
        EXPECT_EQ(Hex(movie.data(), 21),
            Tidy("46 57 53 05") + " " + Hex(std::vector<std::uint8_t>{static_cast<std::uint8_t>(c.movieSize), 0, 0, 0})
                + " " + Tidy("78 00 05 5F 00 00 0F A0 00 00 0C 01 00"));
        // The End tag and padding close the movie.
        EXPECT_EQ(Hex(movie.data() + movie.size() - 2, 2), "00 00");

        auto tag = CompileSnippet(script, 5);
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->Actions().size(), 2u);
    }
}

} // namespace
