#include <gtest/gtest.h>

#include "ui/list_view.h"
#include "ui_fixture.h"

namespace {

using namespace toolbox;

class ListViewTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        OpenPlain(window);
        ASSERT_TRUE(list.Create(&window, Code("list"), Rect{10, 10, 200, 300}));
        ListColumn column;
        column.mask = kListColumnTitle;
        column.title = L"Name";
        ASSERT_EQ(list.InsertColumn(0, column), 0);
    }
    int32_t Add(uint32_t row, const wchar_t* text, uint32_t value = 0)
    {
        ListItem item;
        item.mask = kListItemText | kListItemValue;
        item.row = row;
        item.text = text;
        item.value = value;
        return list.InsertItem(item);
    }
    RecordingWindow window;
    ListView list;
};

TEST_F(ListViewTest, InsertAtZeroRenumbersRowsAndPositionIsLimited)
{
    EXPECT_EQ(Add(0, L"a"), 0);
    EXPECT_EQ(Add(1, L"b"), 1);
    EXPECT_EQ(Add(5, L"c"), 2); // past the end: appended
    EXPECT_EQ(Add(0, L"first"), 0);
    ASSERT_EQ(list.GetItemCount(), 4);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(list.Rows()[i].id, i + 1);
    // The browser asks by id: id 1 now shows the new row, id 2 the old first.
    EXPECT_EQ(list.CellText(1, 1), L"first");
    EXPECT_EQ(list.CellText(2, 1), L"a");
    EXPECT_EQ(list.CellText(4, 1), L"c");
    EXPECT_EQ(list.CellText(4, 0), std::nullopt);
    EXPECT_EQ(list.CellText(5, 1), std::nullopt);
    EXPECT_EQ(list.CellText(1, 2), std::nullopt);
}

TEST_F(ListViewTest, ColumnsWidthsTitlesAndInsertingAtFront)
{
    Add(0, L"a", 7);
    Add(1, L"b");
    ListColumn size;
    size.mask = kListColumnTitle | kListColumnWidth;
    size.width = 40;
    size.title = L"100% size"; // taken literally, never as a format
    EXPECT_EQ(list.InsertColumn(0, size), 0);
    ASSERT_EQ(list.Columns().size(), 2u);
    EXPECT_EQ(list.Columns()[0].title, L"100% size");
    EXPECT_EQ(list.Columns()[0].width, 40u);
    EXPECT_EQ(list.Columns()[1].width, 100u); // no width given
    for (const auto& row : list.Rows())
        ASSERT_EQ(row.cells.size(), 2u);
    EXPECT_EQ(list.CellText(1, 1), std::nullopt); // the new empty first cell
    EXPECT_EQ(list.CellText(1, 2), L"a");

    ListItem read;
    read.mask = kListItemText | kListItemValue;
    read.row = 0;
    read.column = 1;
    read.text = L"stale";
    ASSERT_TRUE(list.GetItem(read));
    EXPECT_EQ(read.text, L"a");
    EXPECT_EQ(read.value, 7u);
    read.column = 0;
    ASSERT_TRUE(list.GetItem(read));
    EXPECT_EQ(read.text, L""); // a cell without text reads as empty
    read.column = 2;
    EXPECT_FALSE(list.GetItem(read));

    ListItem write;
    write.mask = kListItemText;
    write.row = 1;
    write.column = 0;
    write.text = L"12";
    EXPECT_TRUE(list.SetItem(write));
    EXPECT_EQ(list.CellText(2, 1), L"12");
    write.row = 2;
    EXPECT_FALSE(list.SetItem(write));

    ui::SetLocalizedSource([](int32_t n, std::wstring* out) {
        if (n != 42)
            return false;
        *out = L"Style %d";
        return true;
    });
    ListColumn numbered;
    numbered.mask = kListColumnTitle;
    numbered.title_string = 42;
    EXPECT_EQ(list.InsertColumn(9, numbered), 2);
    EXPECT_EQ(list.Columns()[2].title, L"Style %d");
    EXPECT_EQ(list.Columns()[2].index, 2u);
    EXPECT_EQ(list.Rows()[0].cells.size(), 3u);
}

TEST_F(ListViewTest, SelectionAndListeners)
{
    Add(0, L"a");
    Add(1, L"b");
    Add(2, L"c", 3);
    EXPECT_EQ(list.GetSelected(), -1);
    EXPECT_TRUE(list.SelectItem(2, true));
    EXPECT_EQ(list.GetSelected(), 2);
    EXPECT_TRUE(list.SelectItem(2, false));
    EXPECT_EQ(list.GetSelected(), -1);

    std::vector<std::wstring> heard;
    list.AddListener([&](const ListItem* item) {
        heard.push_back(item ? item->text + L"/" + std::to_wstring(item->row) : L"none");
        list.BrowserSelected(1); // re-entry is refused
    });
    list.BrowserSelected(3);
    list.BrowserSelected(9);
    EXPECT_EQ(heard, (std::vector<std::wstring>{L"c/2", L"none"}));
    EXPECT_EQ(list.GetSelected(), 0); // the nested selection still took effect

    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetSelected(), -1);
    EXPECT_EQ(Add(3, L"again"), 0);
    EXPECT_EQ(list.Rows()[0].id, 1u);
}

TEST_F(ListViewTest, AUserSelectionIsAHitOfTheList)
{
    Add(0, L"a");
    Add(1, L"b");
    ControlRef c = *list.GetControlHandle();
    // A selection made in code is no click.
    list.SelectItem(0, true);
    EXPECT_TRUE(window.commands.empty());
    ClickBrowserItem(c, 2);
    EXPECT_EQ(list.GetSelected(), 1);
    EXPECT_EQ(window.commands, (std::vector<uint32_t>{Code("list")}));
    // A disabled list takes no clicks.
    DeactivateControl(c);
    EXPECT_EQ(ClickBrowserItem(c, 1), eventNotHandledErr);
    EXPECT_EQ(list.GetSelected(), 1);
    EXPECT_EQ(window.commands.size(), 1u);
}

TEST_F(ListViewTest, WithoutBrowserNothingIsInserted)
{
    ListView loose;
    ListItem item;
    item.mask = kListItemText;
    item.text = L"x";
    EXPECT_EQ(loose.InsertItem(item), -1);
    EXPECT_EQ(loose.GetItemCount(), 0);
    EXPECT_EQ(loose.GetSelected(), -1);
}

} // namespace

namespace {

// What a browser on screen sees of the list, through the control alone.
TEST_F(ListViewTest, BrowserSourceServesTheControlUntilTheListGoes)
{
    ControlRef handle = *list.GetControlHandle();
    BrowserSource* source = GetBrowserSource(handle);
    ASSERT_EQ(source, static_cast<BrowserSource*>(&list));
    ListColumn size;
    size.mask = kListColumnTitle | kListColumnWidth;
    size.format = kListFormatRight;
    size.title = L"Size %d";
    size.width = 0x10050; // 16 bits used
    list.InsertColumn(1, size);
    Add(0, L"b");
    Add(0, L"a");
    const std::vector<BrowserColumn> columns = source->BrowserColumns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].title, L"Name");
    EXPECT_EQ(columns[0].width, 100);
    EXPECT_FALSE(columns[0].right_aligned);
    EXPECT_EQ(columns[1].title, L"Size %d");
    EXPECT_EQ(columns[1].width, 0x50);
    EXPECT_TRUE(columns[1].right_aligned);
    EXPECT_EQ(source->BrowserItems(0), (std::vector<uint32_t>{1, 2}));
    EXPECT_TRUE(source->BrowserItems(1).empty()); // rows are no containers
    EXPECT_EQ(source->BrowserText(1, 1), L"a");
    EXPECT_EQ(source->BrowserText(2, 2), std::nullopt);
    source->BrowserSelected(2);
    EXPECT_EQ(list.GetSelected(), 1);
    EXPECT_EQ(source->BrowserSelection(), (std::vector<uint32_t>{2}));

    // A list bound to a layout's control goes before the control: it leaves
    // no source behind.
    ControlRef kept = nullptr;
    WindowRef w = *window.GetWindowRefPtr();
    ASSERT_EQ(CreateControl(w, ControlKind::ListView, Rect{0, 0, 50, 50}, L"", &kept), noErr);
    SetControlID(kept, ControlID{Code("lst2"), 0});
    auto bound = std::make_unique<ListView>();
    ASSERT_TRUE(bound->Attach(Code("lst2"), &w, 0));
    EXPECT_EQ(GetBrowserSource(kept), static_cast<BrowserSource*>(bound.get()));
    bound.reset();
    EXPECT_EQ(GetBrowserSource(kept), nullptr);
}

} // namespace

TEST_F(ListViewTest, ChangesInsideAnUpdateReachTheBrowserOnce)
{
    // A list filled row by row inside an update is shown to the browser once,
    // at the outermost end, however many rows and cells it took; the rows'
    // ids follow their places as always.
    const int before = list.RefreshCount();
    {
        ListUpdate outer(list);
        {
            ListUpdate inner(list);
            for (uint32_t i = 0; i < 1000; ++i)
                Add(i, L"row");
            Add(0, L"first");
        }
        ListItem cell;
        cell.mask = kListItemText;
        cell.row = 500;
        cell.text = L"middle";
        ASSERT_TRUE(list.SetItem(cell));
        EXPECT_EQ(list.RefreshCount(), before);
    }
    EXPECT_EQ(list.RefreshCount(), before + 1);
    ASSERT_EQ(list.GetItemCount(), 1001);
    for (uint32_t i : {0u, 1u, 500u, 1000u})
        EXPECT_EQ(list.Rows()[i].id, i + 1);
    EXPECT_EQ(list.CellText(1, 1), L"first");
    EXPECT_EQ(list.CellText(501, 1), L"middle");
    // An update that changed nothing shows nothing.
    {
        ListUpdate idle(list);
    }
    EXPECT_EQ(list.RefreshCount(), before + 1);
    // Outside an update every change is shown at once.
    Add(3, L"one more");
    EXPECT_EQ(list.RefreshCount(), before + 2);
    EXPECT_EQ(list.CellText(4, 1), L"one more");
    EXPECT_EQ(list.Rows()[1001].id, 1002u);
}
