// The system's reasons in the words an alert ends with.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "core/system_reason.h"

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
    ASSERT_FALSE(other.empty());
    EXPECT_EQ(other.back(), L'.');
    EXPECT_FALSE(SystemReason(99999).empty());
}
