// The ActionScript scanner: token types, texts, positions and the errors that
// end a compilation.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "AsLexer.hpp"
#include <antlr/TokenStreamRecognitionException.hpp>

namespace {

// Feeds short texts to the ActionScript scanner and checks the tokens that come out, where they
// start, and what is thrown for text that cannot be scanned. Lex drains a scanner into Tok values,
// which carry no position, so the token table compares whole lists, while the position and error
// tests drive AsLexer themselves. Each input gets a stream and scanner of its own, since line,
// column and unread text belong to that pair. The end of input is itself a token and repeats, so a
// draining loop has to test for it.
struct Tok {
    int type;
    std::string text;
    bool operator==(const Tok&) const = default;
};

// Lets a failed comparison print a token list readably, an identifier a as 6:'a', instead of as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const Tok& t) { return os << t.type << ":'" << t.text << "'"; }

// Token types as the parser numbers them.
enum : int {
    // Just the types the tables below use, hence the gaps. If the token numbering changes these
    // must change with it; a wrong kEof would also keep Lex from ever stopping.
    kEof = 1,
    kLCurly = 4,
    kIdent = 6,
    kLParen = 7,
    kRParen = 8,
    kSemi = 9,
    kRCurly = 10,
    kIf = 11,
    kElse = 12,
    kAssign = 26,
    kAssignLsr = 34,
    kSelect = 38,
    kAlternate = 39,
    kEq = 45,
    kNe = 46,
    kLthan = 47,
    kLsl = 52,
    kMinus = 56,
    kMultiply = 57,
    kDivide = 58,
    kInc = 60,
    kDot = 67,
    kNumber = 69,
    kString = 70,
    kQuoted = 71,
};

// Returns the tokens before the end token, which is left out, so empty text gives an empty list. A
// scanner error is not caught here and leaves the calling test as an exception.
std::vector<Tok> Lex(const std::string& text)
{
    std::istringstream in(text);
    AsLexer lexer(in);
    std::vector<Tok> out;
    for (;;) {
        auto t = lexer.nextToken();
        if (t->getType() == kEof)
            break;
        out.push_back({t->getType(), t->getText()});
    }
    return out;
}

// Operators take the longest match: ">>>=" is one token, but "===" splits into "==" and "=". A
// point joins a number only beside a digit, so "a.5" gives a and ".5", while ".e5" gives a dot and
// a name. Comments are unknown at this stage, because the preprocessor has already taken them out.
TEST(AsLexer, TokenTable)
{
    struct Case {
        std::string input;
        std::vector<Tok> tokens;
    };
    const Case cases[] = {
        {"", {}},
        {"if If IF onclipevent true typeof else",
            {{kIf, "if"}, {kIdent, "If"}, {kIdent, "IF"}, {kIdent, "onclipevent"}, {kIdent, "true"}, {kIdent, "typeof"},
                {kElse, "else"}}},
        {"a>>>=b", {{kIdent, "a"}, {kAssignLsr, ">>>="}, {kIdent, "b"}}},
        {"===", {{kEq, "=="}, {kAssign, "="}}},
        {"<<<", {{kLsl, "<<"}, {kLthan, "<"}}},
        {"!==", {{kNe, "!="}, {kAssign, "="}}},
        {"5.a", {{kNumber, "5."}, {kIdent, "a"}}},
        {"a.b", {{kIdent, "a"}, {kDot, "."}, {kIdent, "b"}}},
        {"a.5", {{kIdent, "a"}, {kNumber, ".5"}}},
        {".e5", {{kDot, "."}, {kIdent, "e5"}}},
        {"1.5.3", {{kNumber, "1.5"}, {kNumber, ".3"}}},
        {"1..2", {{kNumber, "1."}, {kNumber, ".2"}}},
        {"3e4.5", {{kNumber, "3e4"}, {kNumber, ".5"}}},
        {"09 0777 2E-3 .5e+2", {{kNumber, "09"}, {kNumber, "0777"}, {kNumber, "2E-3"}, {kNumber, ".5e+2"}}},
        {"0x1F.8", {{kNumber, "0x1F.8"}}},
        {"0x1e5", {{kNumber, "0x1e5"}}},
        {"12abc", {{kNumber, "12"}, {kIdent, "abc"}}},
        {"{(;)}?:",
            {{kLCurly, "{"}, {kLParen, "("}, {kSemi, ";"}, {kRParen, ")"}, {kRCurly, "}"}, {kSelect, "?"},
                {kAlternate, ":"}}},
        {"x++-y", {{kIdent, "x"}, {kInc, "++"}, {kMinus, "-"}, {kIdent, "y"}}},
        {"// /*", {{kDivide, "/"}, {kDivide, "/"}, {kDivide, "/"}, {kMultiply, "*"}}},
        // Escapes stay exactly as written, quotes included.
        {R"("a\nb" 'it''s')", {{kString, R"("a\nb")"}, {kQuoted, "'it'"}, {kQuoted, "'s'"}}},
        {R"('say "hi"' "it's")", {{kQuoted, R"('say "hi"')"}, {kString, R"("it's")"}}},
        {R"("\uu00e9\0777\47\t")", {{kString, R"("\uu00e9\0777\47\t")"}}},
        {"\"\x80\xff\x03\"", {{kString, "\"\x80\xff\x03\""}}},
        {"$_a9", {{kIdent, "$_a9"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lex(c.input), c.tokens) << "input: " << c.input;
    }
}

TEST(AsLexer, LinesAndColumns)
{
    struct Case {
        std::string input;
        int line, column; // of the token "x"
    };
    const Case cases[] = {
        {"x", 1, 1},
        {"\tx", 1, 9},
        {"ab\tx", 1, 9},
        {"abcdefgh\tx", 1, 17},
        {"\r\nx", 2, 1},
        {"\n\rx", 3, 1},
        {"\r\rx", 3, 1},
        {"a\n  x", 2, 3},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        AsLexer lexer(in);
        antlr::RefToken t = lexer.nextToken();
        // Every input needs x as a token of its own: the end token repeats with empty text, so
        // without an x this loop would not finish.
        while (t->getText() != "x")
            t = lexer.nextToken();
        EXPECT_EQ(t->getLine(), c.line) << c.input;
        EXPECT_EQ(t->getColumn(), c.column) << c.input;
    }
}

TEST(AsLexer, EndOfInputRepeats)
{
    std::istringstream in("");
    AsLexer lexer(in);
    for (int i = 0; i < 3; ++i) {
        auto t = lexer.nextToken();
        EXPECT_EQ(t->getType(), kEof);
        EXPECT_EQ(t->getText(), "");
        EXPECT_EQ(t->getLine(), 1);
        EXPECT_EQ(t->getColumn(), 1);
    }
}

// The scanner reports every error as a token stream error wrapping the
// recognition error; the wrapped error's message tells which kind it was:
// "unexpected char" when no alternative fits, "expecting" (in the runtime's
// own quoting) when one required character is missing.
TEST(AsLexer, Errors)
{
    struct Case {
        std::string input;
        std::string message;
        // Position of the character that was refused, not of the token's start. In "12else" the e
        // is taken as the start of an exponent, so the error falls on the l in column 4.
        int line, column;
    };
    // A line end after one octal digit is an unexpected character, but after two digits the escape
    // is complete and the same line end is reported as a missing closing quote.
    const Case cases[] = {
        {"12else", "unexpected char: 'l'", 1, 4},
        {"0x", "unexpected char: EOF", 1, 3},
        {"0xg", "unexpected char: 'g'", 1, 3},
        {"1e", "unexpected char: EOF", 1, 3},
        {"1e+;", "unexpected char: ';'", 1, 4},
        {"a # b", "unexpected char: '#'", 1, 3},
        {"@", "unexpected char: '@'", 1, 1},
        {"`", "unexpected char: '`'", 1, 1},
        {"\\", "unexpected char: '\\'", 1, 1},
        {"\x0b", "unexpected char: 0x0B", 1, 1},
        {"\x03", "unexpected char: 0x03", 1, 1},
        {"x\n\xe9", "unexpected char: 0xE9", 2, 1},
        {R"("\x")", "unexpected char: 'x'", 1, 3},
        {R"("\v")", "unexpected char: 'v'", 1, 3},
        {R"("\a")", "unexpected char: 'a'", 1, 3},
        {R"("\8")", "unexpected char: '8'", 1, 3},
        {R"("\/")", "unexpected char: '/'", 1, 3},
        {R"("\u123")", "unexpected char: '\"'", 1, 7},
        {"\"\\3\n\"", "unexpected char: 0x0A", 1, 4},
        {"\"\\3", "unexpected char: EOF", 1, 4},
        {"\"\\37\n\"", "expecting ''\"'', found '0x0A'", 1, 5},
        {"\"abc\n\"", "expecting ''\"'', found '0x0A'", 1, 5},
        {"'abc", "expecting ''''', found 'EOF'", 1, 5},
        {"\"a\x01\"", "expecting ''\"'', found '0x01'", 1, 3},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        AsLexer lexer(in);
        try {
            // Good tokens may come before the bad character, like the a in "a # b", so reading
            // goes on until something is thrown. Reaching the end token instead leads to the
            // failure below.
            for (;;) {
                if (lexer.nextToken()->getType() == kEof)
                    break;
            }
            ADD_FAILURE() << "no error for: " << c.input;
        } catch (const antlr::TokenStreamRecognitionException& e) {
            EXPECT_EQ(e.getMessage(), c.message) << c.input;
            EXPECT_EQ(e.getLine(), c.line) << c.input;
            EXPECT_EQ(e.getColumn(), c.column) << c.input;
        }
    }
}

} // namespace
