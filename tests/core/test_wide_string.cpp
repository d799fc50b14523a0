/*
 * Checks that text survives the conversions between 4-byte wide characters, UTF-16 units, UTF-8
 * and Mac Roman bytes, and that the parsing, formatting and Pascal-string helpers keep to their
 * limits. Literals go in and exact results are compared; the Mac Roman table is held against
 * Python's codec through two scratch files. The localized-string tests depend on an environment
 * variable, which their fixture points at test data and puts back afterwards.
 */
#include "test_paths.h"
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/localized_strings.h"
#include "core/text_encoding.h"
#include "core/wide_string.h"
#include "test_support.h"

TEST(PlatformStringTest, CharactersAboveBmpBecomeSurrogatePairs)
{
    // As UTF-16 the second character splits: 0x1F680 - 0x10000 = 0xF680, whose top ten bits 0x3D
    // give 0xD83D and low ten bits 0x280 give 0xDE80, so two characters count as length 3.
    const wchar_t rocket[] = {L'a', 0x1F680, 0};
    CFStr s(rocket);
    EXPECT_EQ(s.Length(), 3);
    const std::wstring units = s.ToWString();
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[1], 0xD83D);
    EXPECT_EQ(units[2], 0xDE80);
    // The pair converts back to one character when written out as UTF-8.
    EXPECT_EQ(s.ToString(kTextEncodingUTF8), "a\xF0\x9F\x9A\x80");

    char16_t* raw = s.ToUniChars();
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw[3], 0);
    delete[] raw;

    // The limit passed is 2 while the array holds 3: the terminator is written on top of the
    // limit.
    wchar_t buf[3];
    EXPECT_TRUE(CFStr::ToWide(s.Get(), buf, 2));
    EXPECT_EQ(buf[0], L'a');
    EXPECT_EQ(buf[2], 0);
}

TEST(PlatformStringTest, NullInputsGiveNothing)
{
    EXPECT_FALSE(CFStringFromWide(nullptr).has_value());
    EXPECT_FALSE(CFStringFromCString(nullptr).has_value());
    CFStr s(static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(s.IsNull());
    EXPECT_EQ(s.Length(), 0);
    EXPECT_EQ(s.ToWString(), L"");
    EXPECT_EQ(s.ToUniChars(), nullptr);
    EXPECT_FALSE(s.Assign(nullptr));
    wchar_t buf[4];
    EXPECT_FALSE(CFStr::ToWide(s.Get(), buf, 3));
}

TEST(PlatformStringTest, PascalStringsUseMacRomanAndRefuseWhatDoesNotFit)
{
    // One length byte and at most 255 characters, hence 256 bytes; below, 255 characters fit and
    // 256 are refused.
    unsigned char pascal[256];
    EXPECT_TRUE(CFStr(L"caf\u00e9 \u20ac").ToPascal(pascal));
    EXPECT_EQ(pascal[0], 6);
    EXPECT_EQ(std::memcmp(pascal + 1, "caf\x8E \xDB", 6), 0);

    // U+4E2D has no Mac Roman byte, and the whole conversion is refused rather than the character
    // replaced.
    EXPECT_FALSE(CFStr(L"\u4e2d").ToPascal(pascal));
    EXPECT_FALSE(CFStr(std::wstring(256, L'x').c_str()).ToPascal(pascal));
    EXPECT_TRUE(CFStr(std::wstring(255, L'x').c_str()).ToPascal(pascal));
    EXPECT_EQ(pascal[0], 255);

    // Narrow text in, through the system encoding.
    EXPECT_EQ(NarrowToWide("caf\x8E"), L"caf\u00e9");
    EXPECT_EQ(WideToNarrow(L"caf\u00e9"), "caf\x8E");
    EXPECT_EQ(WideToNarrow(L"\u4e2d"), "");
}

// The whole upper half of our Mac Roman table against Python's codec.
TEST_F(ScratchTest, MacRomanTableAgreesWithPython)
{
    // Bytes go in by rising value, so character b - 0x80 of Python's output belongs to byte b.
    std::string high;
    for (int b = 0x80; b <= 0xFF; ++b)
        high.push_back(static_cast<char>(b));
    WriteFile(L"in.bin", high);
    const std::string script = "import sys; data = open(sys.argv[1], 'rb').read().decode('mac_roman');"
                               "open(sys.argv[2], 'wb').write(data.encode('utf-8'))";
    ASSERT_EQ(RunProgram({"/usr/bin/python3", "-c", script, NativeAt(L"in.bin"), NativeAt(L"out.txt")}), 0);
    const std::wstring expected = Utf8ToWide(ReadFile(L"out.txt"));
    ASSERT_EQ(expected.size(), 128u);
    for (int b = 0x80; b <= 0xFF; ++b) {
        EXPECT_EQ(static_cast<wchar_t>(MacRomanToUnicode(static_cast<unsigned char>(b))), expected[b - 0x80]) << b;
        unsigned char back = 0;
        EXPECT_TRUE(UnicodeToMacRoman(expected[b - 0x80], back));
        EXPECT_EQ(back, b);
    }
}

TEST(Utf8Test, MalformedBytesBecomeReplacementCharacters)
{
    // A lead byte cut off at the end gives one replacement character; in the two cases below each
    // bad byte gives its own.
    EXPECT_EQ(Utf8ToWide("a\xC3"), L"a\uFFFD");
    EXPECT_EQ(Utf8ToWide("\xC0\xAF"), L"\uFFFD\uFFFD"); // overlong
    EXPECT_EQ(Utf8ToWide("\xED\xA0\x80"), L"\uFFFD\uFFFD\uFFFD"); // surrogate
    EXPECT_EQ(Utf8ToWide("\xF0\x9F\x9A\x80"), std::wstring(1, 0x1F680));
    std::string out;
    const wchar_t lone[] = {0xD800, 0};
    EXPECT_FALSE(WideToUtf8(lone, out));
}

TEST(WStringTest, ReserveDropsContentsOnlyWhenGrowing)
{
    WString w;
    EXPECT_EQ(w.Length(), 0);
    // Capacity counts the terminator: 1 for an empty string, 6 for the five letters of hello.
    EXPECT_EQ(w.Capacity(), 1);
    ASSERT_TRUE(w.Assign(L"hello"));
    EXPECT_EQ(w.Capacity(), 6);
    w.Reserve(6);
    EXPECT_STREQ(w.Get(), L"hello");
    w.Reserve(3);
    EXPECT_STREQ(w.Get(), L"hello");
    // Only growth past 6 empties the string, so text to be kept must be assigned after Reserve.
    w.Reserve(20);
    EXPECT_STREQ(w.Get(), L"");
    EXPECT_EQ(w.Capacity(), 20);

    EXPECT_FALSE(w.Assign(nullptr));
    EXPECT_TRUE(w.Assign(L"Abc"));
    EXPECT_TRUE(w.Equals(L"aBC", false));
    EXPECT_FALSE(w.Equals(L"aBC", true));
    EXPECT_TRUE(w.AssignCFString(CFStringFromWide(L"42px")));
    EXPECT_EQ(w.ToInt(), 42);
    EXPECT_TRUE(w.Assign(L"2.5e1"));
    EXPECT_DOUBLE_EQ(w.ToDouble(), 25.0);
}

TEST(WideHelpersTest, CompareNoCase)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int expected;
    } cases[] = {
        {L"ABC", L"abd", -1},
        {L"abc", L"ABC", 0},
        {L"ab", L"abc", -1},
        {L"abc", L"ab", 1},
        {L"\u00c9t\u00e9", L"\u00e9T\u00c9", 0},
        {nullptr, L"", 0},
    };
    // The result is exactly -1, 0 or 1, null counts as empty text, and case folding reaches beyond
    // ASCII to accented letters.
    for (const Case& c : cases)
        EXPECT_EQ(CompareNoCase(c.a, c.b), c.expected) << (c.a ? c.a : L"(null)");
}

TEST(WideHelpersTest, TrimWhitespace)
{
    EXPECT_EQ(TrimWhitespace(L"  a b\t"), L"a b");
    EXPECT_EQ(TrimWhitespace(L" \t\r\n"), L"");
    EXPECT_EQ(TrimWhitespace(L""), L"");
    EXPECT_EQ(TrimWhitespace(nullptr), L"");
}

TEST(WideHelpersTest, NumbersIgnoreTheProcessLocale)
{
    // Reading skips leading blanks, stops at the first character that does not fit and gives 0
    // without digits; a number too large clamps to LONG_MAX.
    struct IntCase {
        const wchar_t* text;
        long expected;
    } ints[] = {{L"12px", 12}, {L"abc", 0}, {L"  -7", -7}, {L"+3", 3}, {L"", 0}, {L"-", 0},
        {L"99999999999999999999999", LONG_MAX}};
    for (const IntCase& c : ints)
        EXPECT_EQ(WideToLong(c.text, 10), c.expected) << c.text;
    std::int32_t out = 0;
    EXPECT_EQ(ParseWideInt(L"2147483648", &out), INT32_MAX);
    EXPECT_EQ(out, INT32_MAX);

    struct DoubleCase {
        const wchar_t* text;
        double expected;
    } doubles[] = {{L"12,5", 12.0}, {L"12.5", 12.5}, {L" -0.25x", -0.25}, {L".5", 0.5}, {L"1e3", 1000.0}, {L"abc", 0.0},
        {L"1e999", HUGE_VAL}};
    for (const DoubleCase& c : doubles)
        EXPECT_DOUBLE_EQ(WideToDouble(c.text), c.expected) << c.text;

    // Six significant digits, as printf's %g gives: 1234567 rounds to 1.23457e+06, 100000 still
    // fits plainly, and 0.0001 is the smallest power of ten written without an exponent.
    struct FormatCase {
        double value;
        const char* expected;
    } formats[] = {{12, "12"}, {0.5, "0.5"}, {29.97, "29.97"}, {1234567, "1.23457e+06"}, {0.00001, "1e-05"},
        {0.1, "0.1"}, {-3.25, "-3.25"}, {100000, "100000"}, {0.0001, "0.0001"}};
    for (const FormatCase& c : formats)
        EXPECT_EQ(FormatDoubleG(c.value), c.expected) << c.value;

    wchar_t buf[256];
    IntToWide(-2147483647 - 1, buf);
    EXPECT_STREQ(buf, L"-2147483648");
}

TEST(WideHelpersTest, PascalStrings)
{
    const unsigned char pascal[] = {3, 'a', 0xE9, 'z'};
    EXPECT_EQ(PascalToWide(pascal), L"a\u00e9z"); // bytes taken as they are, no sign extension

    unsigned char out[256];
    WideToPascal(L"x\u0141", out);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[2], 0x41); // the low byte only

    // The extension comes without its dot. Only the part after the last dot is replaced, so a.b.c
    // with d gives a.b.d, and an empty extension takes the dot away too.
    struct Case {
        const char* name;
        const wchar_t* ext;
        const char* expected;
    } cases[] = {{"movie.swf", L"html", "movie.html"}, {"movie.swf", L"", "movie"}, {"movie", L"", "movie"},
        {"movie", L"swf", "movie.swf"}, {"a.b.c", L"d", "a.b.d"}};
    for (const Case& c : cases) {
        unsigned char name[256];
        name[0] = static_cast<unsigned char>(std::strlen(c.name));
        std::memcpy(name + 1, c.name, name[0]);
        EXPECT_TRUE(ReplacePascalExtension(name, c.ext));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), c.expected) << c.name;
    }
    unsigned char full[256];
    // With no dot to cut at, 255 characters would grow to 259; the name is refused and its length
    // stays.
    full[0] = 255;
    std::memset(full + 1, 'x', 255);
    EXPECT_FALSE(ReplacePascalExtension(full, L"swf"));
    EXPECT_EQ(full[0], 255);
}

class LocalizedStringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("QUILLET_RESOURCE_DIR");
        // Copied, as setenv may change the storage that getenv returned.
        if (old)
            saved_ = old;
        // Tells an unset variable from one set to empty text, so TearDown knows whether to remove
        // it.
        hadValue_ = old != nullptr;
        setenv("QUILLET_RESOURCE_DIR", (std::string(QUILLET_TEST_DATA_DIR) + "/resources").c_str(), 1);
        // Must follow setenv, so that the strings are next loaded from the new folder.
        ResetLocalizedStrings();
    }
    void TearDown() override
    {
        if (hadValue_)
            setenv("QUILLET_RESOURCE_DIR", saved_.c_str(), 1);
        else
            unsetenv("QUILLET_RESOURCE_DIR");
        ResetLocalizedStrings();
    }
    std::string saved_;
    bool hadValue_ = false;
};

TEST_F(LocalizedStringTest, MissingKeysShowDigitsInWStringAndNothingInCFStr)
{
    WString text;
    EXPECT_TRUE(LoadLocalizedString(text, 10000));
    EXPECT_STREQ(text.Get(), L"Error");
    EXPECT_STREQ(WString(10001).Get(), L"Caf\u00e9 & more");

    // A key with no string still returns true and shows its digits, whereas CFStr stays null.
    EXPECT_TRUE(LoadLocalizedString(text, 12345));
    EXPECT_STREQ(text.Get(), L"12345");
    EXPECT_TRUE(CFStr(12345).IsNull());
    EXPECT_EQ(CFStr(10000).ToWString(), L"Error");
}

TEST_F(LocalizedStringTest, ResourceRootFollowsTheEnvironment)
{
    EXPECT_EQ(GetResourceRoot().GetText(), Utf8ToWide(std::string(QUILLET_TEST_DATA_DIR) + "/resources"));
    unsetenv("QUILLET_RESOURCE_DIR");
    // From the build tree the staged data tree is used.
    EXPECT_TRUE(Path(GetResourceRoot().GetText() + L"/strings/en.xml").IsRegularFile());
}

TEST_F(LocalizedStringTest, ShippedStringsNameTheAlertButtons)
{
    unsetenv("QUILLET_RESOURCE_DIR");
    // Comes after the variable is gone, or strings from the fixture's test data could still
    // answer.
    ResetLocalizedStrings();
    const wchar_t* expected[] = {L"OK", L"Cancel", L"Yes", L"No"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(WString(11100 + i).Get(), expected[i]) << i;
}
