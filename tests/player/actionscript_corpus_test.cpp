// Scripts compiled by our ActionScript compiler, checked by independent
// implementations: avm1-parser decodes every action and finds each branch
// target on an action boundary, and Ruffle runs the script and prints its
// traces, which must equal the text the script is meant to produce.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "actionscript/as_compiler.h"
#include "actionscript/compile_snippet.h"
#include "core/path.h"
#include "player_support.h"
#include "swf/control_tags.h"
#include "swf/display_list_tags.h"
#include "swf/swf_file_writer.h"

namespace fs = std::filesystem;
using playertest::PlayMovie;
using playertest::PlayRequest;
using playertest::RunProgram;
using playertest::Slurp;

namespace {

const fs::path kHarness = playertest::Harness();
// Every trace line of the corpus starts with this, so the player's own
// console lines are told apart.
const std::string kMark = "=> ";

// Holds pointers to string literals, so the copies that ValuesIn makes stay valid for the whole
// run. The text in traces must end every line with a newline, the last one too, because Traces()
// adds one to each line it keeps.
struct Script {
    const char* name;
    const char* text;
    const char* traces; // one line a trace, without the mark
};

// Expected texts are worked out by hand from the scripts. In the first case 2 is skipped and 5
// ends the loop, leaving "0134"; in the second, k adds 1, 3 and 5 to make 9. The for-in cases
// print only sums and counts, so they do not depend on enumeration order, and looping over a
// missing member must trace nothing. twice() is called above its definition. -8 >>> 28 keeps the
// top four bits of 0xFFFFFFF8, giving 15, and 4294967312 does not fit in 32 bits.
const Script kCorpus[] = {
    {"for_with_break_and_continue",
        R"(var s = "";
        for (i = 0; i < 10; i++) { if (i == 2) continue; if (i == 5) break; s += i; }
        trace("=> " + s);)",
        "0134\n"},
    {"while_and_do_while",
        R"(n = 0; k = 0;
        while (true) { n++; if (n > 6) break; if (n % 2 == 0) continue; k += n; }
        trace("=> " + k);
        j = 3;
        do { trace("=> d" + j); j--; } while (j > 0);
        m = 0;
        do { m++; if (m < 3) continue; break; } while (true);
        trace("=> " + m);)",
        "9\nd3\nd2\nd1\n3\n"},
    {"if_else_and_functions",
        R"(trace("=> " + twice(4));
        function sign(x) { if (x > 0) return "pos"; else if (x < 0) return "neg"; else return "zero"; }
        trace("=> " + sign(5) + sign(-2) + sign(0));
        function twice(v) { return v * 2; }
        f = function (a, b) { return a - b; };
        trace("=> " + f(10, 4));)",
        "8\nposnegzero\n6\n"},
    {"for_in",
        R"(o = {a: 1, b: 2, c: 3};
        total = 0; count = 0;
        for (k in o) { if (k == "b") continue; total += o[k]; count++; }
        trace("=> " + total + " " + count);
        for (k in o.missing) { trace("=> never"); }
        p = {inner: {x: 5, y: 6}};
        sum = 0;
        for (k in p.inner) sum += p.inner[k];
        trace("=> " + sum);)",
        "4 2\n11\n"},
    {"object_and_array_literals",
        R"(a = [1, "two", [3, 4]];
        trace("=> " + a.length + " " + a[1] + " " + a[2][1]);
        p = {x: 10, y: {z: "deep"}};
        trace("=> " + (p.x + 1) + " " + p.y.z);
        q = {"s k": 1, 7: "seven"};
        trace("=> " + q["s k"] + " " + q[7]);
        e = [];
        trace("=> " + e.length);)",
        "3 two 4\n11 deep\n1 seven\n0\n"},
    {"builtins_with_one_to_three_arguments",
        R"(trace("=> " + (Number("12") + 1));
        trace("=> " + String(5) + 5);
        trace("=> " + typeof("x"));
        s = "abcdef";
        trace("=> " + s.substr(1, 3));
        trace("=> " + Math.max(2, 7));
        set("v", 4);
        trace("=> " + v + eval("v"));
        trace("=> " + Key.LEFT + " " + (Math.PI > 3));
        trace("=> " + s.substr(0, 5).toUpperCase());
        trace("=> " + (void(s) == undefined));)",
        "13\n55\nstring\nbcd\n7\n44\n37 true\nABCDE\ntrue\n"},
    {"operators_and_assignments",
        R"(o = {n: 1};
        o.n++; ++o.n;
        trace("=> " + o.n);
        arr = [5]; arr[0] += 2;
        trace("=> " + arr[0]);
        delete o.n;
        trace("=> " + (o.n == undefined));
        x = 0 || "fallback"; y = 1 && 2;
        trace("=> " + x + " " + y);
        trace("=> " + (3 > 2 ? "yes" : "no") + " " + (2 >= 3 ? "yes" : "no"));
        a = b = 5; d = 1; c = d += 2;
        trace("=> " + (a + b) + " " + c);
        trace("=> " + ~5 + " " + (7 % 3) + " " + (1 << 4) + " " + (-8 >>> 28));
        trace("=> " + (0x10 + 4294967296));
        w = {t: "in"};
        with (w) { trace("=> " + t); })",
        "3\n7\ntrue\nfallback 2\nyes no\n10 3\n-6 1 16 15\n4294967312\nin\n"},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Script& script, std::ostream* os) { *os << script.name; }

// The marked trace lines of the player's console, mark removed.
std::string Traces(const std::string& log)
{
    std::string out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        // The mark counts only with a space before it, so a line that starts with the mark is
        // passed over. In "x => 0134" the match is at 1, and skipping the space and the three
        // characters of the mark starts the copy at 5, giving "0134".
        const auto at = line.find(" " + kMark);
        if (at != std::string::npos)
            out += line.substr(at + 1 + kMark.size()) + "\n";
    }
    return out;
}

class ActionScriptCorpus : public ::testing::TestWithParam<Script> {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so a missing install is reported by
        // this message and not by a puzzling failure of the decoder.
        ASSERT_TRUE(fs::exists(kHarness / "node_modules" / "avm1-parser"))
            << "run scripts/install-deps to install the player modules";
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, and
        // templ holds the real name only after the call.
        std::string templ = (fs::temp_directory_path() / "as-corpus-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    // Runs even when SetUp stopped early; dir_ is then still an empty path, which names nothing to
    // delete.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_P(ActionScriptCorpus, DecodesAndRuns)
{
    const Script& script = GetParam();

    // The raw actions, for the independent decoder.
    AsCompiler* compiler = CreateAsCompiler();
    AsNode* tree = compiler->compile(script.text);
    ASSERT_NE(tree, nullptr) << compiler->errorMessage();
    // generate() must come before copyCode(): its return value sizes the buffer that copyCode()
    // fills without being told a length. Zero counts as a failure.
    const std::uint32_t n = compiler->generate(tree, 5);
    ASSERT_GT(n, 0u) << compiler->errorMessage();
    std::vector<char> code(n);
    compiler->copyCode(reinterpret_cast<std::uint8_t*>(code.data()));
    // Tree and compiler are let go only once the bytes are in code, which the rest of the test
    // uses on its own.
    tree->Release();
    compiler->release();
    const fs::path bin = dir_ / "actions.bin";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before node opens it.
    std::ofstream(bin, std::ios::binary).write(code.data(), static_cast<std::streamsize>(code.size()));
    const fs::path decoded = dir_ / "decoded.txt";
    // A failed decode does not end the test, so the same run also shows whether the player accepts
    // the script.
    EXPECT_EQ(RunProgram({"node", (kHarness / "avm1.mjs").string(), bin.string()}, decoded), 0) << Slurp(decoded);

    // The snippet's tag in a movie of its own, played.
    std::wstring wide(script.text, script.text + std::strlen(script.text));
    // Compiles the same text a second time through the snippet entry point, so both ways into the
    // compiler are covered by each case.
    auto tag = CompileSnippet(wide, 5);
    ASSERT_TRUE(tag);
    const fs::path movie = dir_ / "corpus.swf";
    SwfFileWriter w(false);
    w.SetMovie(2000, 2000, 12.0f, 5);
    ASSERT_TRUE(w.Begin(Path(movie.wstring()), false));
    // The script's tag precedes ShowFrame, so its actions belong to the first frame and run
    // without any input.
    w.AddTag(std::move(tag));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(w.End(), 0u);

    PlayRequest r;
    r.movie = movie;
    // The stage of 2000 by 2000 twips is 100 by 100 pixels, at 20 twips a pixel.
    r.width = r.height = 100;
    r.shots = {{300, dir_ / "shot.png"}};
    r.log = dir_ / "play.log";
    int status = 0;
    const std::string text = PlayMovie(r, status);
    ASSERT_EQ(status, 0) << text;
    EXPECT_EQ(text.find(" ERROR "), std::string::npos) << text;
    // Compares the whole text, so a missing, extra or reordered trace fails as well as a wrong
    // value.
    EXPECT_EQ(Traces(text), script.traces) << text;
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, ActionScriptCorpus, ::testing::ValuesIn(kCorpus),
    [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct ClickTagCase {
    const char* name;
    const char* flashvars;
    const char* opened; // the expected "[open]" line, or "" for none
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ClickTagCase.
void PrintTo(const ClickTagCase& c, std::ostream* os) { *os << c.name; }

// The addresses are percent-encoded so that a "=" inside one, written %3D, is not read as a
// FlashVars separator; the player reports the decoded form. The guard compares the first five
// characters: "http:" passes, while "javas" and "ftp:/" do not.
const ClickTagCase kClickTagCases[] = {
    {"web_address", "clickTAG=http%3A%2F%2Fexample.test%2Fad%3Fid%3D7", "[open] http://example.test/ad?id=7 _blank\n"},
    {"script_address", "clickTAG=javascript%3Aalert(1)", ""},
    {"other_scheme", "clickTAG=ftp%3A%2F%2Fexample.test%2F", ""},
};

class ClickTagSnippet : public ::testing::TestWithParam<ClickTagCase> { };

// The handler the movies carry for the address handed to them in clickTAG,
// compiled as a frame script so that it runs as soon as the movie loads: it
// opens web addresses in a new window and nothing else.
TEST_P(ClickTagSnippet, OpensOnlyWebAddresses)
{
    const ClickTagCase& c = GetParam();
    ASSERT_TRUE(fs::exists(kHarness / "node_modules" / "@ruffle-rs" / "ruffle"))
        << "run scripts/install-deps to install the player modules";
    std::string templ = (fs::temp_directory_path() / "as-clicktag-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    const fs::path dir = templ;

    auto tag
        = CompileSnippet(L"if(_root.clickTAG.substr(0,5)==\"http:\") {\ngetURL(_root.clickTAG, \"_blank\");\n}", 5);
    ASSERT_TRUE(tag);
    const fs::path movie = dir / "clicktag.swf";
    SwfFileWriter w(false);
    w.SetMovie(2000, 2000, 12.0f, 5);
    ASSERT_TRUE(w.Begin(Path(movie.wstring()), false));
    w.AddTag(std::move(tag));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(w.End(), 0u);

    PlayRequest r;
    r.movie = movie;
    r.width = r.height = 100;
    r.shots = {{300, dir / "shot.png"}};
    r.log = dir / "play.log";
    r.flashvars = c.flashvars;
    r.open_urls = true;
    int status = 0;
    const std::string text = PlayMovie(r, status);
    // The log is already in text, so the directory can go before the checks below, which may leave
    // the test early.
    fs::remove_all(dir);
    // Must hold before opened is judged: a player that failed to run would also report no opened
    // page and so match the refused cases.
    ASSERT_EQ(status, 0) << text;
    // Collects each report from "[open] " onward, dropping any console prefix; it stays empty when
    // nothing was opened, which is what the refused cases expect.
    std::string opened;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find("[open] ") != std::string::npos)
            opened += line.substr(line.find("[open] ")) + "\n";
    EXPECT_EQ(opened, c.opened) << text;
}

INSTANTIATE_TEST_SUITE_P(Addresses, ClickTagSnippet, ::testing::ValuesIn(kClickTagCases),
    [](const ::testing::TestParamInfo<ClickTagCase>& info) { return std::string(info.param.name); });

} // namespace
