// The peers of list views, tree lists and tab controls: they show the rows
// the model holds, ask for a closed container's children only when it is
// opened, and a selection or a tab picked in the widget reaches the model's
// handlers.
#include "test_paths.h"
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTabBar>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_backend.h"
#include "platform/toolbox/input.h"
#include "qt_app.h"
#include "ui/list_view.h"
#include "ui/nib_file.h"
#include "ui/tab_control.h"
#include "ui/tree_list.h"
#include "ui/window.h"

using namespace toolbox;

namespace {

class RecordingTree : public TreeList {
public:
    void OnItemSelected(TreeItemHandle item) override { selected.push_back(*item->text); }
    std::vector<std::wstring> selected;
};

class BrowseDialog : public Window {
public:
    bool OnInit() override
    {
        return BindControl(Code("lstv"), &list) && BindControl(Code("tree"), &tree) && BindControl(Code("tabs"), &tabs);
    }
    ListView list;
    RecordingTree tree;
    TabControl tabs;
};

// Lets queued work run: changes made while the user's action was being
// handled are shown from the event loop.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class BrowserPeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qttest::App();
        Reset();
        ResetNibRef();
        NibFile::SetFolder(std::string(QUILLET_SOURCE_DIR) + "/tests/ui/data/layouts");
        session = std::make_unique<qtpeer::Session>();
        ASSERT_TRUE(dialog.CreateFromNib(GetNibRef(), "IDD_BROWSE", nullptr, 0));
    }
    void TearDown() override
    {
        dialog.Destroy();
        session.reset();
        Reset();
    }
    QTreeView* View(Control& c)
    {
        auto* view = qobject_cast<QTreeView*>(session->ControlPeer(*c.GetControlHandle()));
        EXPECT_NE(view, nullptr);
        return view;
    }
    static QString Text(QAbstractItemModel* model, int row, int column, const QModelIndex& parent = {})
    {
        return model->index(row, column, parent).data().toString();
    }
    static QStringList Rows(QAbstractItemModel* model, const QModelIndex& parent = {})
    {
        QStringList rows;
        for (int r = 0; r < model->rowCount(parent); ++r)
            rows << Text(model, r, 0, parent);
        return rows;
    }
    void AddRow(uint32_t row, const wchar_t* name, const wchar_t* size)
    {
        ListItem item;
        item.mask = kListItemText;
        item.row = row;
        item.text = name;
        ASSERT_GE(dialog.list.InsertItem(item), 0);
        item.row = std::min<uint32_t>(row, uint32_t(dialog.list.GetItemCount() - 1));
        item.column = 1;
        item.text = size;
        ASSERT_TRUE(dialog.list.SetItem(item));
    }
    TreeItemHandle AddItem(TreeItemHandle parent, const wchar_t* text)
    {
        TreeListInsert insert;
        insert.parent = parent;
        insert.item.mask = kTreeItemText;
        insert.item.text = text;
        return dialog.tree.InsertItem(insert);
    }

    std::unique_ptr<qtpeer::Session> session;
    BrowseDialog dialog;
};

TEST_F(BrowserPeerTest, ListShowsTheModelsRowsAndReportsTheSelection)
{
    ListColumn name;
    name.mask = kListColumnTitle;
    name.title = L"Name";
    dialog.list.InsertColumn(0, name);
    ListColumn size;
    size.mask = kListColumnTitle | kListColumnWidth;
    size.format = kListFormatRight;
    size.title = L"Size %";
    size.width = 60;
    dialog.list.InsertColumn(1, size);
    AddRow(0, L"one", L"1 KB");
    dialog.Show(true);
    AddRow(1, L"two", L"2 KB");
    AddRow(0, L"zero", L"0 KB"); // inserting in front moves the others down

    QTreeView* view = View(dialog.list);
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    EXPECT_EQ(Rows(model), (QStringList{"zero", "one", "two"}));
    EXPECT_EQ(Text(model, 2, 1), QString("2 KB"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QString("Size %"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(view->header()->sectionSize(0), 100);
    EXPECT_GE(view->header()->sectionSize(1), 60); // the last one fills the rest
    EXPECT_FALSE(view->rootIsDecorated());

    std::vector<std::wstring> heard;
    dialog.list.AddListener([&](const ListItem* item) { heard.push_back(item ? item->text : L"none"); });
    // The user picks the second row in the widget.
    view->selectionModel()->select(model->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(dialog.list.GetSelected(), 1);
    EXPECT_EQ(heard, (std::vector<std::wstring>{L"one"}));
    // A selection made in code shows in the widget.
    dialog.list.SelectItem(2, true);
    Settle();
    QModelIndexList rows = view->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().row(), 2);
    EXPECT_EQ(heard.back(), L"two");

    dialog.list.DeleteAllItems();
    EXPECT_EQ(model->rowCount(), 0);
}

// A list whose rows stay is not gone over row by row: a cell that changes
// is repainted where it is in view, one out of view shows its new text when
// asked, and rows added or removed later still reach the view.
TEST_F(BrowserPeerTest, ChangedCellsOfAListWhoseRowsStayReachTheView)
{
    ListColumn name;
    name.mask = kListColumnTitle;
    name.title = L"Name";
    dialog.list.InsertColumn(0, name);
    auto insert = [this](uint32_t row, const std::wstring& text) {
        ListItem item;
        item.mask = kListItemText;
        item.row = row;
        item.text = text;
        ASSERT_GE(dialog.list.InsertItem(item), 0);
    };
    for (uint32_t i = 0; i < 200; ++i)
        insert(i, std::to_wstring(i));
    dialog.Show(true);
    Settle();
    QTreeView* view = View(dialog.list);
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    ASSERT_EQ(model->rowCount(), 200);
    // The last row is out of view.
    ASSERT_LT(view->indexAt(QPoint(0, view->viewport()->height() - 1)).row(), 199);

    std::vector<std::pair<int, int>> told;
    QObject::connect(model, &QAbstractItemModel::dataChanged,
        [&told](const QModelIndex& from, const QModelIndex& to) { told.emplace_back(from.row(), to.row()); });
    auto set = [this](uint32_t row, const wchar_t* text) {
        ListItem item;
        item.mask = kListItemText;
        item.row = row;
        item.text = text;
        ASSERT_TRUE(dialog.list.SetItem(item));
    };
    set(0, L"first");
    set(199, L"last");
    Settle();
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const auto& r) { return r.first <= 0 && r.second >= 0; }));
    EXPECT_EQ(Text(model, 0, 0), QString("first"));
    EXPECT_EQ(Text(model, 199, 0), QString("last"));

    insert(1, L"added");
    Settle();
    ASSERT_EQ(model->rowCount(), 201);
    EXPECT_EQ(Text(model, 1, 0), QString("added"));
    EXPECT_EQ(Text(model, 200, 0), QString("last"));
    dialog.list.DeleteAllItems();
    Settle();
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(BrowserPeerTest, TreeFetchesChildrenOnlyWhenOpened)
{
    TreeItemHandle effects = AddItem(nullptr, L"effects");
    TreeItemHandle zoom = AddItem(effects, L"zoom");
    AddItem(effects, L"Fade");
    AddItem(zoom, L"in");
    AddItem(nullptr, L"Basic");
    dialog.tree.Sort();
    dialog.Show(true);
    QTreeView* view = View(dialog.tree);
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    EXPECT_TRUE(view->rootIsDecorated());
    EXPECT_EQ(Rows(model), (QStringList{"Basic", "effects"}));
    QModelIndex effects_row = model->index(1, 0);
    // A closed container shows its triangle but holds no rows yet.
    EXPECT_TRUE(model->hasChildren(effects_row));
    EXPECT_FALSE(model->hasChildren(model->index(0, 0)));
    EXPECT_EQ(model->rowCount(effects_row), 0);
    EXPECT_FALSE(dialog.tree.IsOpen(effects->id));

    // The user opens it: the model opens it too and the children arrive sorted.
    view->expand(effects_row);
    Settle();
    EXPECT_TRUE(dialog.tree.IsOpen(effects->id));
    effects_row = model->index(1, 0);
    EXPECT_EQ(Rows(model, effects_row), (QStringList{"Fade", "zoom"}));
    EXPECT_TRUE(view->isExpanded(effects_row));

    // The user picks "zoom": the tree's own handler hears of it.
    view->selectionModel()->select(
        model->index(1, 0, effects_row), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(dialog.tree.selected, (std::vector<std::wstring>{L"zoom"}));
    EXPECT_EQ(dialog.tree.GetSelectedItem(), zoom);

    // Opened in code: the widget follows.
    dialog.tree.Expand(zoom, kTreeOpen);
    Settle();
    effects_row = model->index(1, 0);
    QModelIndex zoom_row = model->index(1, 0, effects_row);
    EXPECT_TRUE(view->isExpanded(zoom_row));
    EXPECT_EQ(Rows(model, zoom_row), (QStringList{"in"}));

    // The user closes "effects": the branch leaves the model's browser, and
    // opening it again fetches anew.
    view->collapse(effects_row);
    Settle();
    EXPECT_FALSE(dialog.tree.IsOpen(effects->id));
    EXPECT_FALSE(dialog.tree.IsOpen(zoom->id));
    effects_row = model->index(1, 0);
    EXPECT_EQ(model->rowCount(effects_row), 0);
    view->expand(effects_row);
    Settle();
    EXPECT_EQ(Rows(model, model->index(1, 0)), (QStringList{"Fade", "zoom"}));

    dialog.tree.DeleteAll();
    Settle();
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(BrowserPeerTest, TabBarShowsThePagesAndAPickSelectsThePane)
{
    for (int32_t id : {1000, 1001, 1002})
        dialog.tabs.AddPane(&dialog, id);
    dialog.tabs.SelectTab(0, false);
    dialog.Show(true);
    QWidget* peer = session->ControlPeer(*dialog.tabs.GetControlHandle());
    ASSERT_NE(peer, nullptr);
    QTabBar* bar = peer->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 3);
    EXPECT_EQ(bar->tabText(2), QString("Actions & links"));
    EXPECT_EQ(bar->currentIndex(), 0);
    ControlRef tabs_ref = *dialog.tabs.GetControlHandle();
    QWidget* first_pane = session->ControlPeer(tabs_ref->embedded[0]);
    QWidget* third_pane = session->ControlPeer(tabs_ref->embedded[2]);
    ASSERT_NE(first_pane, nullptr);
    EXPECT_TRUE(first_pane->isVisible());
    EXPECT_FALSE(third_pane->isVisible());

    int heard = 0;
    dialog.tabs.AddListener([&](TabControl*) { ++heard; });
    bar->setCurrentIndex(2); // as a click on the third tab
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(GetControlValue(tabs_ref), 3);
    EXPECT_FALSE(first_pane->isVisible());
    EXPECT_TRUE(third_pane->isVisible());

    dialog.tabs.SelectTab(1, true); // in code: the bar follows
    EXPECT_EQ(bar->currentIndex(), 1);
    EXPECT_EQ(heard, 2);
}

} // namespace
