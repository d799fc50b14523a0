// The system's reasons in the words an alert ends with.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/system_reason.h"
#include "core/text_encoding.h"

// Zero stands for no error and gives no text at all, which lets callers pass an error number on
// without testing it first.
TEST(SystemReasonTest, CommonReasonsInPlainWordsOthersInTheLibrarysText)
{
    struct Case {
        int error;
        const wchar_t* text;
    } cases[] = {
        {0, L""},
        {EACCES, L"You do not have permission to use this file or folder."},
        {ENOSPC, L"There is no space left on the disk."},
        {EROFS, L"The disk can only be read, not written."},
        {ENAMETOOLONG, L"The name is too long."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemReason(c.error), c.text) << c.error;
    // Any other number gives a sentence, whatever the library says.
    const std::wstring other = SystemReason(EPIPE);
    // Only the shape is checked, because the library's wording for EPIPE can differ between
    // systems and languages.
    ASSERT_FALSE(other.empty());
    EXPECT_EQ(other.back(), L'.');
    EXPECT_FALSE(SystemReason(99999).empty());
}

// A line end is dropped and a full stop added only where none is, so three spellings of "Broken
// pipe" give one sentence. The number 32 appears only when the text is empty or null.
TEST(SystemReasonTest, TheLibrarysTextInAnyBytesBecomesASentence)
{
    struct Case {
        const char* what;
        const char* text;
        const wchar_t* expected;
    } cases[] = {
        {"plain", "Broken pipe", L"Broken pipe."},
        {"with its own full stop", "Broken pipe.", L"Broken pipe."},
        {"with a line end", "Broken pipe\n", L"Broken pipe."},
        {"another language", "Datei oder Verzeichnis nicht gefunden", L"Datei oder Verzeichnis nicht gefunden."},
        {"UTF-8",
            "Kein Speicherplatz mehr verf\xc3\xbc"
            "gbar",
            L"Kein Speicherplatz mehr verf\u00fcgbar."},
        {"invalid UTF-8", "Fehler \xff\xfe\xc0\x80 beim Lesen", nullptr},
        {"a cut sequence at the end", "Fehler \xe2\x82", nullptr},
        {"empty", "", L"The system reported error 32."},
        {"nothing", nullptr, L"The system reported error 32."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring reason = LibraryReason(c.text, 32);
        // Cases without an expected text hold invalid bytes. How many replacement characters these
        // give is left open, so only the properties below are checked.
        if (c.expected) {
            EXPECT_EQ(reason, c.expected);
            continue;
        }
        // What cannot be read shows as the replacement character; the rest
        // stays, and the sentence ends.
        EXPECT_TRUE(reason.starts_with(L"Fehler ")) << WideToUtf8Lossy(reason);
        EXPECT_NE(reason.find(L'\uFFFD'), std::wstring::npos);
        EXPECT_EQ(reason.back(), L'.');
        // Each wide character must be a whole code point: no surrogates, nothing above 10FFFF.
        for (wchar_t ch : reason)
            EXPECT_TRUE(ch < 0xD800 || (ch > 0xDFFF && ch <= 0x10FFFF)) << int(ch);
    }
}

TEST(SystemReasonTest, TheReasonIsTheMessagesLastLine)
{
    EXPECT_EQ(WithSystemReason(L"It failed.", 0), L"It failed.");
    // The line break comes only with a reason; error 0 above leaves the message exactly as it was.
    EXPECT_EQ(WithSystemReason(L"It failed.", ENOSPC), L"It failed.\nThere is no space left on the disk.");
}

TEST(SystemReasonTest, AReadOrAFolderProblemIsFoundByLooking)
{
    char pattern[] = "/tmp/system-reason-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string file = dir + "/file";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // Opening a pipe for reading normally blocks until a writer comes, so a ReadProblem that did
    // this would hang the test here.
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string path;
        // Expected error numbers from ReadProblem and FolderProblem, 0 for no problem. One path
        // can pass one and fail the other: a folder gives EISDIR when read as a file, and a file
        // gives ENOTDIR when taken as a folder.
        int read, folder;
    } cases[] = {
        {"a file", file, 0, ENOTDIR},
        {"a folder", dir, EISDIR, 0},
        {"missing", dir + "/missing", ENOENT, ENOENT},
        {"below a file", file + "/x", ENOTDIR, ENOTDIR},
        {"a name too long", dir + "/" + std::string(300, 'n'), ENAMETOOLONG, ENAMETOOLONG},
        {"a pipe without a writer: never waited on", fifo, 0, ENOTDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadProblem(c.path), c.read);
        EXPECT_EQ(FolderProblem(c.path), c.folder);
    }
    // rmdir removes only an empty folder, so the pipe and the file have to go first.
    std::remove(fifo.c_str());
    std::remove(file.c_str());
    rmdir(dir.c_str());
}
