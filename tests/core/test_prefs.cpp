/*
 * Checks the preference store from outside: values are set through Prefs, saved by Close, and read
 * back or inspected as an XML file. The fixture points XDG_CONFIG_HOME at a scratch folder, so the
 * user's own preferences stay untouched. Stores of one domain share their values in memory, so a
 * test that wants the file's content calls ResetPrefsForTests before the next Open. Some tests go
 * around the store through File(), to look at the saved file or to plant a damaged one.
 */
#include "core/prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tool_runner.h"

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The text is copied into saved_ before setenv runs, because the pointer from getenv may
        // not survive a change of that variable.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        if (hadOld_)
            saved_ = old;
        setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
        ResetPrefsForTests();
    }
    void TearDown() override
    {
        if (hadOld_)
            setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        // Values still held in memory belong to this test's folder and must not reach the next
        // test in the same process.
        ResetPrefsForTests();
    }
    // The default name belongs to the domain "test.app" opened with 1 as second argument; opened
    // with 0 the same domain uses another file.
    std::filesystem::path File(const std::string& name = "test.app.xml") const
    {
        return dir_.path() / "quillet" / name;
    }
    ScratchDir dir_;
    std::string saved_;
    // Tells a variable that was unset from one that was set but empty, so that TearDown removes it
    // only in the first case.
    bool hadOld_ = false;
};

} // namespace

TEST_F(PrefsTest, EveryTypeSurvivesTheFile)
{
    // XML 1.0 has no way to write the characters 1 and 1F, and a parser turns a raw carriage
    // return into a line feed, so an exact match needs more than plain escaping of <, & and
    // quotes.
    const std::wstring awkward = L"tab\there, line\nbreak, cr\r, <&>\"', \x01\x1F, \x00E9\x4E2D\x1F600";
    const uint8_t bytes[] = {0, 1, 2, 0xFF, 0x80, 0x7F, 0x3D};
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(L"test.app", 1));
        EXPECT_TRUE(prefs.SetInt(L"min", INT32_MIN));
        EXPECT_TRUE(prefs.SetInt(L"max", INT32_MAX));
        EXPECT_TRUE(prefs.SetBool(L"yes", true));
        EXPECT_TRUE(prefs.SetBool(L"no", false));
        EXPECT_TRUE(prefs.SetString(L"text", awkward));
        EXPECT_TRUE(prefs.SetString(L"empty", L""));
        EXPECT_TRUE(prefs.SetString(L"key with\nodd \"chars\" <>", L"v"));
        // Stores prefixes of the array, from no bytes up to all seven, to cover each remainder a
        // grouped text encoding could leave.
        for (uint32_t n = 0; n <= 7; ++n)
            EXPECT_TRUE(prefs.SetData(L"data" + std::to_wstring(n), bytes, n));
        EXPECT_TRUE(prefs.Close());
    }
    ResetPrefsForTests(); // read from the file, not from memory
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(L"test.app", 1));
    int32_t i = 0;
    EXPECT_TRUE(prefs.GetInt(L"min", &i));
    EXPECT_EQ(i, INT32_MIN);
    EXPECT_TRUE(prefs.GetInt(L"max", &i));
    EXPECT_EQ(i, INT32_MAX);
    bool b = false;
    EXPECT_TRUE(prefs.GetBool(L"yes", &b));
    EXPECT_TRUE(b);
    // b still holds true from the read before, so the false expected below must have been written
    // by GetBool. The empty string further down is proved the same way, as s then still holds the
    // awkward text.
    EXPECT_TRUE(prefs.GetBool(L"no", &b));
    EXPECT_FALSE(b);
    std::wstring s;
    EXPECT_TRUE(prefs.GetString(L"text", &s));
    EXPECT_EQ(s, awkward);
    EXPECT_TRUE(prefs.GetString(L"empty", &s));
    EXPECT_EQ(s, L"");
    EXPECT_TRUE(prefs.GetString(L"key with\nodd \"chars\" <>", &s));
    EXPECT_EQ(s, L"v");
    // Starts at 1 because GetData also returns 0 for data it cannot deliver, so a length of 0
    // would prove nothing.
    for (uint32_t n = 1; n <= 7; ++n) {
        uint8_t buffer[16] = {};
        EXPECT_EQ(prefs.GetData(L"data" + std::to_wstring(n), buffer, sizeof buffer), n);
        EXPECT_EQ(std::memcmp(buffer, bytes, n), 0) << n;
    }
    // A key holds one type: reading it as another finds nothing.
    EXPECT_FALSE(prefs.GetBool(L"min", &b));
    EXPECT_FALSE(prefs.GetInt(L"text", &i));
    EXPECT_FALSE(prefs.GetString(L"yes", &s));
    EXPECT_FALSE(prefs.GetInt(L"absent", &i));
}

TEST_F(PrefsTest, CapacitiesAreRespected)
{
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(L"test.app", 1));
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    prefs.SetData(L"d", bytes, 5);
    prefs.SetString(L"s", L"abcdef");

    // Five bytes do not fit into four: the result is 0 rather than a shortened copy, and the 9
    // shows that the buffer was not begun.
    uint8_t small[4] = {9, 9, 9, 9};
    EXPECT_EQ(prefs.GetData(L"d", small, 4), 0u);
    EXPECT_EQ(small[0], 9);
    uint8_t exact[5];
    EXPECT_EQ(prefs.GetData(L"d", exact, 5), 5u);

    // The capacity counts characters without the terminator: with 3, "abcdef" is cut to "abc", the
    // terminator goes to text[3], and text[4] keeps its #. A caller's buffer therefore needs one
    // element more than the number it passes.
    wchar_t text[8];
    std::fill(std::begin(text), std::end(text), L'#');
    EXPECT_TRUE(prefs.GetString(L"s", text, 3));
    EXPECT_EQ(std::wstring(text, 4), std::wstring(L"abc\0", 4));
    EXPECT_EQ(text[4], L'#');
    EXPECT_FALSE(prefs.GetString(L"s", text, 0));
    EXPECT_FALSE(prefs.GetString(L"s", nullptr, 3));
}

TEST_F(PrefsTest, OpeningAndClosingFollowTheRules)
{
    Prefs prefs;
    EXPECT_FALSE(prefs.Open(L"test.app", 2));
    // The domain becomes part of a file name, so one with a path separator is refused.
    EXPECT_FALSE(prefs.Open(L"../escape", 1));
    EXPECT_FALSE(prefs.Open(L"a/b", 1));
    EXPECT_FALSE(prefs.SetInt(L"k", 1)); // closed
    int32_t i;
    EXPECT_FALSE(prefs.GetInt(L"k", &i));

    ASSERT_TRUE(prefs.Open(L"test.app", 1));
    EXPECT_FALSE(prefs.Close()); // nothing written: nothing to do
    // A Close that returned false for lack of changes leaves the store open, and the calls below
    // rely on that.
    EXPECT_TRUE(prefs.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(File()));

    // Keys and strings that cannot be stored give their codes.
    EXPECT_FALSE(prefs.SetString(std::wstring(L"a\0b", 3), L"x"));
    EXPECT_EQ(prefs.GetLastError(), kPrefsErrorStringKey);
    // A lone surrogate such as D800 and a number past 10FFFF have no UTF-8 form. The code tells
    // which setter failed, and for strings whether the key or the value was at fault.
    EXPECT_FALSE(prefs.SetString(L"k", std::wstring(1, wchar_t(0xD800))));
    EXPECT_EQ(prefs.GetLastError(), kPrefsErrorStringValue);
    EXPECT_FALSE(prefs.SetInt(std::wstring(1, wchar_t(0x110000)), 1));
    EXPECT_EQ(prefs.GetLastError(), kPrefsErrorIntKey);
    EXPECT_FALSE(prefs.SetBool(std::wstring(1, wchar_t(0xDFFF)), true));
    EXPECT_EQ(prefs.GetLastError(), kPrefsErrorBoolKey);
    EXPECT_FALSE(prefs.SetData(std::wstring(L"\0", 1), "x", 1));
    EXPECT_EQ(prefs.GetLastError(), kPrefsErrorDataKey);
    EXPECT_TRUE(prefs.SetInt(L"k", 5));
    EXPECT_EQ(prefs.GetLastError(), kPrefsErrorDataKey); // a success leaves it

    // Two stores of one domain see each other's values.
    Prefs other;
    ASSERT_TRUE(other.Open(L"test.app", 1));
    // prefs has not been closed yet, so a new value is visible to other stores of the domain
    // before any Close.
    EXPECT_TRUE(other.GetInt(L"k", &i));
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(prefs.Close());
    EXPECT_FALSE(prefs.IsOpen());

    Prefs host;
    ASSERT_TRUE(host.Open(L"test.app", 0));
    EXPECT_FALSE(host.GetInt(L"k", &i)); // another file
}

TEST_F(PrefsTest, TheFileIsReplacedWholeAndPrivate)
{
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(L"test.app", 1));
        prefs.SetString(L"name", L"first");
        ASSERT_TRUE(prefs.Close());
    }
    struct stat st;
    ASSERT_EQ(stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The old file still exists while its replacement is written beside it, so the two cannot
    // share an inode number.
    ino_t before = st.st_ino;
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(L"test.app", 1));
        prefs.SetString(L"name", L"second");
        ASSERT_TRUE(prefs.Close());
    }
    ASSERT_EQ(stat(File().c_str(), &st), 0);
    EXPECT_NE(st.st_ino, before); // renamed over, never rewritten in place
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    size_t entries = 0;
    for (auto& e : std::filesystem::directory_iterator(File().parent_path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u); // no temporary file left behind
    EXPECT_EQ(RunTool({"xmllint", "--noout", File().string()}).status, 0);

    // When the folder cannot be written, the old file stays and Close fails.
    chmod(File().parent_path().c_str(), 0500);
    // Root may write despite mode 0500, so the block is skipped there. For others the folder can
    // still be read and searched, which lets Open succeed and only the save fail.
    if (access(File().parent_path().c_str(), W_OK) != 0) {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(L"test.app", 1));
        prefs.SetString(L"name", L"third");
        EXPECT_FALSE(prefs.Close());
        EXPECT_EQ(prefs.GetLastError(), kPrefsErrorSync);
    }
    chmod(File().parent_path().c_str(), 0700);
    // Drops "third", which was set but never saved, so that the read below shows what the file
    // holds.
    ResetPrefsForTests();
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(L"test.app", 1));
    std::wstring s;
    EXPECT_TRUE(prefs.GetString(L"name", &s));
    EXPECT_EQ(s, L"second");
}

TEST_F(PrefsTest, AMalformedFileReadsAsEmptyAndIsKeptAside)
{
    std::filesystem::create_directories(File().parent_path());
    // The first text breaks off after a complete value for "a", which must not be salvaged. The
    // last one needs its explicit length of 3, since it begins with a NUL.
    const std::string garbage[] = {
        "<xml><prefs><value key='a' type='int'>1</value>", "not xml at all", "<other/>", std::string("\0\xFF\xFE", 3)};
    for (const auto& g : garbage) {
        // Without this the next Open could be answered from the memory of the round before and
        // miss the newly planted file.
        ResetPrefsForTests();
        ASSERT_TRUE(WriteBytes(File(), std::vector<uint8_t>(g.begin(), g.end())));
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(L"test.app", 1));
        int32_t i;
        EXPECT_FALSE(prefs.GetInt(L"a", &i));
        // Gives Close a change to save, since it returns false when there is none.
        prefs.SetInt(L"b", 2);
        EXPECT_TRUE(prefs.Close());
        auto kept = ReadBytes(File().string() + ".bad");
        EXPECT_EQ(std::string(kept.begin(), kept.end()), g);
    }
    // Values of an unknown type or out of range are ignored, not fatal.
    ResetPrefsForTests();
    // The number for "a" is above the 32-bit limit of 2147483647. "e" comes last to show that
    // reading goes on past the four entries that are dropped.
    const std::string odd
        = "<xml><prefs><value key='a' type='int'>99999999999</value><value key='b' type='colour'>1</value>"
          "<value key='c' type='bool'>maybe</value><value key='d' type='data'>@@@@</value>"
          "<value key='e' type='int'>12</value></prefs></xml>";
    ASSERT_TRUE(WriteBytes(File(), std::vector<uint8_t>(odd.begin(), odd.end())));
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(L"test.app", 1));
    int32_t i = 0;
    bool b;
    uint8_t buffer[8];
    EXPECT_FALSE(prefs.GetInt(L"a", &i));
    EXPECT_FALSE(prefs.GetInt(L"b", &i));
    EXPECT_FALSE(prefs.GetBool(L"c", &b));
    EXPECT_EQ(prefs.GetData(L"d", buffer, 8), 0u);
    EXPECT_TRUE(prefs.GetInt(L"e", &i));
    EXPECT_EQ(i, 12);
}
