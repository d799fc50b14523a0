/*
 * Tests the tree list on two sides: the calls a program makes with item handles, and the
 * BrowserSource interface through which the toolbox browser asks for rows by numeric ID. Both work
 * on the same items, so opening a container through either one is seen by the other. IDs are given
 * out from 1 in the order of insertion and do not change when the tree is sorted, which lets the
 * tests write some of them as plain numbers. ID 0 stands for the root.
 */
#include <gtest/gtest.h>

#include "ui/tree_list.h"
#include "ui_fixture.h"

namespace {

using namespace toolbox;

class RecordingTree : public TreeList {
public:
    // Needs an item that has a text, since both pointers are followed unchecked.
    void OnItemSelected(TreeItemHandle item) override { selected.push_back(*item->text); }
    std::vector<std::wstring> selected;
};

class TreeTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        OpenPlain(window);
        ASSERT_TRUE(tree.Create(&window, Code("tree"), Rect{0, 0, 200, 150}));
    }
    // A null parent puts the item at the top level. The mask tells the tree which fields of the
    // record count, so a field set without its bit would not be meant.
    TreeItemHandle Add(TreeItemHandle parent, const wchar_t* text, uint32_t value = 0)
    {
        TreeListInsert insert;
        insert.parent = parent;
        insert.item.mask = kTreeItemText | kTreeItemValue;
        insert.item.text = text;
        insert.item.value = value;
        return tree.InsertItem(insert);
    }
    // Turns the visible rows into text with one space per level, so "  in" is an item two levels
    // down.
    std::vector<std::wstring> Shown()
    {
        std::vector<std::wstring> out;
        for (const auto& row : tree.ShownRows())
            out.push_back(std::wstring(size_t(row.depth), L' ') + *row.item->text);
        return out;
    }
    RecordingWindow window;
    RecordingTree tree;
};

TEST_F(TreeTest, ContainersOpenLazilyAndSort)
{
    TreeItemHandle effects = Add(nullptr, L"effects");
    TreeItemHandle basic = Add(nullptr, L"Basic");
    TreeItemHandle zoom = Add(effects, L"zoom");
    Add(effects, L"Fade");
    Add(zoom, L"in");
    Add(nullptr, L"plain");
    // Third to be inserted, after effects and Basic. Fade, in, plain and blur then get 4 to 7.
    EXPECT_EQ(zoom->id, 3u);
    EXPECT_TRUE(tree.IsContainer(effects->id));
    EXPECT_FALSE(tree.IsContainer(basic->id));
    // The children of a closed item are the tree's alone.
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"effects", L"Basic", L"plain"}));
    EXPECT_TRUE(tree.Expand(effects, kTreeOpen));
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"effects", L" zoom", L" Fade", L"Basic", L"plain"}));
    Add(effects, L"blur"); // an open container shows a new child at once
    // Case is ignored within each level: blur, Fade, zoom. By character code Fade would come
    // before blur.
    EXPECT_TRUE(tree.Sort());
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"Basic", L"effects", L" blur", L" Fade", L" zoom", L"plain"}));
    EXPECT_TRUE(tree.Expand(zoom, kTreeToggle));
    EXPECT_EQ(Shown().back(), L"plain");
    // Rows 0 to 4 are Basic, effects, blur, Fade and zoom, so the child of zoom is row 5 and plain
    // has moved to row 6.
    EXPECT_EQ(Shown()[5], L"  in");
    EXPECT_TRUE(tree.Expand(effects, 1)); // closing hides the whole branch
    EXPECT_EQ(Shown(), (std::vector<std::wstring>{L"Basic", L"effects", L"plain"}));
    // Closing a container also closes those inside it. When effects is opened again further down,
    // zoom therefore holds nothing.
    EXPECT_FALSE(tree.IsOpen(zoom->id));

    // A browser on screen asks the same by container: a closed one holds
    // nothing, an open one its children in the shown order.
    BrowserSource* source = GetBrowserSource(*tree.GetControlHandle());
    // The cast matters: the browser holds a pointer to the base part of the tree, which need not
    // have the address of the whole object.
    ASSERT_EQ(source, static_cast<BrowserSource*>(&tree));
    EXPECT_EQ(source->BrowserItems(0), (std::vector<uint32_t>{basic->id, effects->id, 6}));
    EXPECT_TRUE(source->BrowserItems(effects->id).empty());
    EXPECT_TRUE(source->BrowserIsContainer(effects->id));
    EXPECT_FALSE(source->BrowserIsContainer(basic->id));
    EXPECT_TRUE(source->BrowserOpen(effects->id, true));
    EXPECT_TRUE(source->BrowserIsOpen(effects->id));
    EXPECT_EQ(source->BrowserItems(effects->id), (std::vector<uint32_t>{7, 4, zoom->id})); // blur, Fade, zoom
    EXPECT_TRUE(source->BrowserItems(zoom->id).empty());
    EXPECT_EQ(source->BrowserText(zoom->id, 1), L"zoom");
    // Columns count from 1 and there is just one, so column 2 has no text at all, as opposed to an
    // empty one.
    EXPECT_EQ(source->BrowserText(zoom->id, 2), std::nullopt);
    EXPECT_EQ(source->BrowserColumns().size(), 1u);
    EXPECT_TRUE(source->BrowserOpen(effects->id, false));

    EXPECT_FALSE(tree.Expand(basic, kTreeOpen)); // no children: nothing to open
    // 5 is no known action; it is refused and not treated as a toggle.
    EXPECT_FALSE(tree.Expand(effects, 5));
    EXPECT_FALSE(tree.Expand(nullptr, kTreeOpen));
}

TEST_F(TreeTest, NavigationAndQueries)
{
    TreeItemHandle a = Add(nullptr, L"a", 11);
    TreeItemHandle b = Add(nullptr, L"b");
    TreeItemHandle a1 = Add(a, L"a1");
    TreeItemHandle a2 = Add(a, L"a2");
    EXPECT_EQ(tree.GetFirstChild(nullptr), a);
    EXPECT_EQ(tree.GetFirstChild(a), a1);
    EXPECT_EQ(tree.GetFirstChild(b), nullptr);
    EXPECT_EQ(tree.GetNextSibling(a), b);
    EXPECT_EQ(tree.GetNextSibling(a1), a2);
    // The search stays among the children of one parent: after a2 comes nothing, although b
    // follows it in the tree.
    EXPECT_EQ(tree.GetNextSibling(a2), nullptr);
    EXPECT_EQ(tree.GetNextSibling(b), nullptr);
    EXPECT_EQ(a2->parent, a);

    TreeItem record;
    // For GetItem the mask says which fields are to be filled in.
    record.mask = kTreeItemText | kTreeItemValue;
    record.handle = a;
    ASSERT_TRUE(tree.GetItem(record));
    EXPECT_EQ(record.text, L"a");
    EXPECT_EQ(record.value, 11u);
    // An item that was never inserted. Lookups and insertions must recognise that the handle is
    // not the tree's own and refuse it.
    TreeItem stranger;
    record.handle = &stranger;
    EXPECT_FALSE(tree.GetItem(record));
    EXPECT_EQ(tree.GetNextSibling(&stranger), nullptr);
    TreeListInsert orphan;
    orphan.parent = &stranger;
    EXPECT_EQ(tree.InsertItem(orphan), nullptr);

    EXPECT_TRUE(tree.DeleteAll());
    EXPECT_EQ(tree.GetFirstChild(nullptr), nullptr);
    // Numbering starts over after DeleteAll, so an ID kept from before may now name a different
    // item.
    EXPECT_EQ(Add(nullptr, L"again")->id, 1u);
}

TEST_F(TreeTest, SelectionIsReportedUnlessSuppressed)
{
    TreeItemHandle a = Add(nullptr, L"a");
    TreeItemHandle b = Add(nullptr, L"b");
    // Its parent is never opened in this test, so it has no row that could be selected.
    TreeItemHandle hidden = Add(a, L"inside");
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_TRUE(tree.SelectItem(b));
    EXPECT_EQ(tree.GetSelectedItem(), b);
    EXPECT_FALSE(tree.SelectItem(hidden)); // not in the browser yet
    tree.SetSuppressSelection(true);
    // Suppression silences the report alone; the selection itself still moves to a.
    EXPECT_TRUE(tree.SelectItem(a));
    tree.SetSuppressSelection(false);
    EXPECT_EQ(tree.SelectedId(), a->id);
    EXPECT_EQ(tree.GetSelectedItem(), a);
    tree.BrowserSelected(b->id); // a click
    // One entry from SelectItem(b) and one from the click. The silent selection of a and the
    // refused one left no trace.
    EXPECT_EQ(tree.selected, (std::vector<std::wstring>{L"b", L"b"}));
    // Passing null clears the selection even though the answer is false.
    EXPECT_FALSE(tree.SelectItem(nullptr));
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
}

TEST_F(TreeTest, IconsComeFromTheTable)
{
    auto folder = std::make_shared<IconData>();
    // The answer for the first icon is 1, yet items refer to that icon by index 0.
    EXPECT_EQ(tree.AddIcon(folder), 1);
    TreeListInsert insert;
    insert.item.mask = kTreeItemText | kTreeItemIcon;
    insert.item.text = L"with";
    insert.item.icon = 0;
    TreeItemHandle with = tree.InsertItem(insert);
    insert.item.icon = 7; // outside the table: shown without an icon
    TreeItemHandle bad = tree.InsertItem(insert);
    TreeItemHandle none = Add(nullptr, L"none");
    // Compares the shared pointers, so it must be the very same icon and not an equal one.
    EXPECT_EQ(tree.ItemIcon(with->id), folder);
    EXPECT_EQ(tree.ItemIcon(bad->id), nullptr);
    // This item was inserted without the icon bit in its mask, so it does not fall back to icon 0.
    EXPECT_EQ(tree.ItemIcon(none->id), nullptr);
    EXPECT_EQ(tree.ItemText(none->id), L"none");
    EXPECT_EQ(tree.ItemText(99), std::nullopt);
}

} // namespace
