// The saved project kept in memory: every text of a large project, however
// far into it and however long, is compared with its own saved bytes, so
// that the answer to "does the project differ?" names exactly the texts
// that changed.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "animation/text_data.h"
#include "animation/text_item.h"
#include "app/saved_project.h"
#include "app_fixture.h"

using apptest::AppTest;

namespace {

using SavedProjectTest = AppTest;

TEST_F(SavedProjectTest, EveryTextOfALargeProjectIsComparedWithItsOwnSavedBytes)
{
    // Texts of many lengths, some megabytes in all, and one text alone
    // longer than a megabyte, in the middle.
    constexpr int kTexts = 6000, kLong = 3217;
    text_data document;
    for (int i = 0; i < kTexts; ++i) {
        auto* item = new text_item();
        item->SetText(i == kLong ? std::wstring(600000, L'\u00e4')
                                 : L"Text " + std::to_wstring(i) + std::wstring(std::size_t(i % 97), L'.'));
        document.InsertItem(item, i);
    }
    const SavedProject::Frame frame{"<head>", "</tail>"};
    SavedProject saved;
    saved.Take(document, frame);
    ASSERT_FALSE(saved.Differs(document, frame, nullptr, {}));

    // Each text shown as it stands matches what was kept for it, and shown
    // as its neighbour it does not.
    for (int i = 0; i < kTexts; ++i) {
        const text_item& item = *document.ItemAt(i);
        const text_item& neighbour = *document.ItemAt(i == 0 ? 1 : i - 1);
        ASSERT_FALSE(saved.Differs(document, frame, &item, SavedProject::Bytes(item))) << "text " << i;
        ASSERT_TRUE(saved.Differs(document, frame, &item, SavedProject::Bytes(neighbour))) << "text " << i;
    }

    // A text the record names differs until it is as it was saved again.
    for (const int i : {0, kLong - 1, kLong, kLong + 1, kTexts - 1}) {
        SCOPED_TRACE(i);
        text_item& item = *document.ItemAt(i);
        const std::wstring was = item.text;
        item.SetText(was + L"!");
        document.NoteItemChange(&item);
        EXPECT_TRUE(saved.Differs(document, frame, nullptr, {}));
        item.SetText(was);
        EXPECT_FALSE(saved.Differs(document, frame, nullptr, {}));
        EXPECT_TRUE(document.GetChanges().items.empty());
    }
}

} // namespace
