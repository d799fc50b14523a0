#include "platform/qt/qt_browser_peers.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QPointer>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolbox/browser.h"
#include "platform/toolbox/input.h"

using namespace toolbox;

namespace qtpeer {

namespace {

QString ToQ(const std::wstring& text) { return QString::fromStdWString(text); }

// A source could describe a loop of containers; the view never follows one
// deeper than this, nor takes more items than this in all.
constexpr int kMaxDepth = 64;
constexpr size_t kMaxItems = 100000;

// The ids the view holds, as a tree: a node's children are known to the
// view once it has been fetched (the container is open).
struct Node {
    uint32_t id = 0;
    Node* parent = nullptr;
    // The node's place among its parent's children when it was added.
    size_t row = 0;
    bool fetched = false;
    std::vector<std::unique_ptr<Node>> children;
};

bool SameShape(const Node& a, const Node& b)
{
    if (a.id != b.id || a.fetched != b.fetched || a.children.size() != b.children.size())
        return false;
    for (size_t i = 0; i < a.children.size(); ++i)
        if (!SameShape(*a.children[i], *b.children[i]))
            return false;
    return true;
}

void Reparent(Node& node)
{
    for (auto& child : node.children) {
        child->parent = &node;
        Reparent(*child);
    }
}

// The model the view asks; every answer comes from the control's source,
// looked up anew each time, so a control or source that went away shows
// nothing rather than being read.
class BrowserModel : public QAbstractItemModel {
public:
    BrowserModel(ControlRef control, QObject* parent)
        : QAbstractItemModel(parent)
        , control_(control)
    {
        root_.fetched = true;
    }

    BrowserSource* Source() const { return GetBrowserSource(control_); }
    Node& Root() { return root_; }

    // What Update found.
    enum class Found { kReset, kSameItems, kCountedSame };
    // Replaces what the view holds when the source's rows differ from it.
    // Where the rows are the same, texts and icons may have changed: the
    // view is told of every row, unless the source's count of changes says
    // the rows stand as they stood (the view then shows the rows it shows
    // anew, and any other when it comes into view).
    Found Update()
    {
        BrowserSource* source = Source();
        std::vector<BrowserColumn> columns;
        if (source)
            columns = source->BrowserColumns();
        if (columns.empty())
            columns.push_back(BrowserColumn{});
        const bool same_columns = columns.size() == columns_.size()
            && std::equal(columns.begin(), columns.end(), columns_.begin(), [](const auto& a, const auto& b) {
                   return a.title == b.title && a.width == b.width && a.right_aligned == b.right_aligned;
               });
        // A source that counts its changes says whether its items still
        // stand as the view holds them, without their being gone over.
        const uint64_t shape = source ? source->BrowserShape() : 0;
        if (same_columns && shape != 0 && source == shape_source_ && shape == shape_)
            return Found::kCountedSame;
        Node fresh;
        fresh.fetched = true;
        if (source) {
            size_t budget = kMaxItems;
            Build(*source, fresh, 0, budget);
        }
        shape_source_ = source;
        shape_ = shape;
        if (same_columns && SameShape(fresh, root_)) {
            ChangedBelow(root_);
            return Found::kSameItems;
        }
        beginResetModel();
        root_.children = std::move(fresh.children);
        Reparent(root_);
        columns_ = std::move(columns);
        endResetModel();
        return Found::kReset;
    }

    void ChangedAll() { ChangedBelow(root_); }
    // The top-level rows first to last may show other texts or icons.
    void ChangedRows(int first, int last)
    {
        last = std::min(last, int(root_.children.size()) - 1);
        if (first <= last && first >= 0)
            emit dataChanged(index(first, 0, {}), index(last, columnCount({}) - 1, {}));
    }

    const std::vector<BrowserColumn>& Columns() const { return columns_; }

    QModelIndex IndexOf(const Node* node) const
    {
        if (!node || node == &root_ || !node->parent)
            return {};
        const auto& siblings = node->parent->children;
        if (node->row < siblings.size() && siblings[node->row].get() == node)
            return createIndex(int(node->row), 0, const_cast<Node*>(node));
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == node)
                return createIndex(int(i), 0, const_cast<Node*>(node));
        return {};
    }

    Node* Find(Node& from, uint32_t id)
    {
        // A list's ids follow the rows' places.
        if (id >= 1 && id <= from.children.size() && from.children[id - 1]->id == id)
            return from.children[id - 1].get();
        for (auto& child : from.children) {
            if (child->id == id)
                return child.get();
            if (Node* found = Find(*child, id))
                return found;
        }
        return nullptr;
    }

    Node* NodeOf(const QModelIndex& index) const
    {
        return index.isValid() ? static_cast<Node*>(index.internalPointer()) : const_cast<Node*>(&root_);
    }

    // The user closed a container: the view forgets its rows, so opening it
    // again fetches them anew.
    void Forget(const QModelIndex& index)
    {
        Node* node = NodeOf(index);
        if (node == &root_ || !node->fetched)
            return;
        if (!node->children.empty()) {
            beginRemoveRows(index, 0, int(node->children.size()) - 1);
            node->children.clear();
            node->fetched = false;
            endRemoveRows();
        } else {
            node->fetched = false;
        }
    }

    // Set while the user's action runs in the source; changes the source
    // reports meanwhile are shown once control is back in the event loop.
    int acting = 0;
    std::function<void()> open_hook;

    int columnCount(const QModelIndex& parent) const override
    {
        return parent.column() > 0 ? 0 : int(std::max<size_t>(columns_.size(), 1));
    }
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.column() > 0 ? 0 : int(NodeOf(parent)->children.size());
    }
    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        if (row < 0 || column < 0 || column >= columnCount(parent))
            return {};
        const Node* node = NodeOf(parent);
        if (size_t(row) >= node->children.size())
            return {};
        return createIndex(row, column, node->children[size_t(row)].get());
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        return child.isValid() ? IndexOf(NodeOf(child)->parent) : QModelIndex();
    }
    bool hasChildren(const QModelIndex& parent) const override
    {
        if (parent.column() > 0)
            return false;
        const Node* node = NodeOf(parent);
        if (node == &root_ || node->fetched)
            return !node->children.empty();
        BrowserSource* source = Source();
        return source && source->BrowserIsContainer(node->id);
    }
    bool canFetchMore(const QModelIndex& parent) const override
    {
        if (!parent.isValid() || parent.column() > 0)
            return false;
        const Node* node = NodeOf(parent);
        BrowserSource* source = Source();
        return !node->fetched && source && source->BrowserIsContainer(node->id);
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (!canFetchMore(parent))
            return;
        Node* node = NodeOf(parent);
        ++acting;
        Source()->BrowserOpen(node->id, true);
        --acting;
        BrowserSource* source = Source();
        std::vector<uint32_t> ids = source ? source->BrowserItems(node->id) : std::vector<uint32_t>();
        if (ids.size() > kMaxItems)
            ids.resize(kMaxItems);
        if (!ids.empty())
            beginInsertRows(parent, 0, int(ids.size()) - 1);
        for (uint32_t id : ids) {
            auto child = std::make_unique<Node>();
            child->id = id;
            child->parent = node;
            child->row = node->children.size();
            node->children.push_back(std::move(child));
        }
        node->fetched = true;
        nested_ = true;
        if (!ids.empty())
            endInsertRows();
        if (open_hook)
            open_hook();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        BrowserSource* source = Source();
        if (!index.isValid() || !source)
            return {};
        const Node* node = NodeOf(index);
        if (role == Qt::DisplayRole) {
            std::optional<std::wstring> text = source->BrowserText(node->id, uint32_t(index.column() + 1));
            return text ? QVariant(ToQ(*text)) : QVariant();
        }
        if (role == Qt::DecorationRole && index.column() == 0) {
            IconRef icon = source->BrowserIcon(node->id);
            if (!icon)
                return {};
            // Folders are drawn as the desktop draws them; each icon is
            // looked up once, since the style reads its pictures from files
            // each time it is asked.
            if (icon->file.empty() && (icon->type == Code("fldr") || icon->type == Code("ofld"))) {
                const bool open = icon->type == Code("ofld");
                QIcon& folder = open ? open_folder_ : folder_;
                if (folder.isNull())
                    folder = QIcon::fromTheme(open ? QStringLiteral("folder-open") : QStringLiteral("folder"),
                        QApplication::style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirIcon));
                return folder;
            }
            if (icon->file.empty())
                return {};
            auto [it, fresh] = icons_.try_emplace(icon->file);
            if (fresh)
                it->second = QIcon(QString::fromStdString(icon->file));
            return it->second;
        }
        if (role == Qt::TextAlignmentRole && size_t(index.column()) < columns_.size()
            && columns_[size_t(index.column())].right_aligned)
            return QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= columns_.size())
            return {};
        const BrowserColumn& column = columns_[size_t(section)];
        if (role == Qt::DisplayRole)
            return ToQ(column.title);
        if (role == Qt::TextAlignmentRole)
            return QVariant(int((column.right_aligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    void Build(BrowserSource& source, Node& node, int depth, size_t& budget)
    {
        for (uint32_t id : source.BrowserItems(node.id)) {
            if (budget == 0)
                return;
            --budget;
            auto child = std::make_unique<Node>();
            child->id = id;
            child->parent = &node;
            child->row = node.children.size();
            if (depth < kMaxDepth && source.BrowserIsOpen(id)) {
                child->fetched = true;
                Build(source, *child, depth + 1, budget);
                nested_ = nested_ || !child->children.empty();
            }
            node.children.push_back(std::move(child));
        }
    }

    // Texts and icons may have changed where the rows did not.
    void ChangedBelow(Node& node)
    {
        if (node.children.empty())
            return;
        QModelIndex parent = IndexOf(&node);
        emit dataChanged(index(0, 0, parent), index(int(node.children.size()) - 1, columnCount(parent) - 1, parent));
        // A plain list's rows hold none: they are not gone over one by one.
        if (!nested_)
            return;
        for (auto& child : node.children)
            ChangedBelow(*child);
    }

    ControlRef control_;
    Node root_;
    std::vector<BrowserColumn> columns_;
    // The source's count of changes when the view last went over its items.
    const BrowserSource* shape_source_ = nullptr;
    uint64_t shape_ = 0;
    // Whether an item has ever held items of its own in the view.
    bool nested_ = false;
    mutable std::map<std::string, QIcon> icons_;
    mutable QIcon folder_, open_folder_;
};

class BrowserPeer : public QTreeView {
public:
    BrowserPeer(ControlRef control, QWidget* parent)
        : QTreeView(parent)
        , control_(control)
        , model_(*new BrowserModel(control, this))
    {
        const bool tree = control->kind == ControlKind::TreeList;
        setRootIsDecorated(tree);
        setHeaderHidden(tree);
        setItemsExpandable(tree);
        setUniformRowHeights(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setModel(&model_);
        model_.open_hook = [this] { ShowLater(); };
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            if (syncing_)
                return;
            QModelIndexList rows = selectionModel()->selectedRows();
            BrowserSource* source = model_.Source();
            if (rows.isEmpty() || !source)
                return;
            // The list hears of the selection, then its window of the click.
            QPointer<BrowserPeer> self(this);
            ++model_.acting;
            ClickBrowserItem(control_, model_.NodeOf(rows.front())->id);
            if (!self)
                return;
            --model_.acting;
            ShowLater();
        });
        connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
            if (syncing_)
                return;
            BrowserSource* source = model_.Source();
            if (!source)
                return;
            ++model_.acting;
            source->BrowserOpen(model_.NodeOf(index)->id, false);
            --model_.acting;
            model_.Forget(index);
            ShowLater();
        });
    }

    void Sync()
    {
        if (model_.acting) {
            ShowLater();
            return;
        }
        syncing_ = true;
        switch (model_.Update()) {
        case BrowserModel::Found::kReset:
            for (size_t i = 0; i < model_.Columns().size(); ++i)
                header()->resizeSection(int(i), std::max(1, int(model_.Columns()[i].width)));
            ExpandOpen(model_.Root());
            break;
        case BrowserModel::Found::kCountedSame: {
            // Only the rows in view are told: the view asks the others for
            // their texts when it shows them.
            const QModelIndex top = indexAt(QPoint(0, 0));
            const QModelIndex bottom = indexAt(QPoint(0, viewport()->height() - 1));
            if (top.parent().isValid() || bottom.parent().isValid())
                model_.ChangedAll();
            else if (top.isValid())
                model_.ChangedRows(top.row(), bottom.isValid() ? bottom.row() : model_.rowCount({}) - 1);
            break;
        }
        case BrowserModel::Found::kSameItems: break;
        }
        SyncSelection();
        syncing_ = false;
    }

private:
    // A change the source reported while it was busy with the user's action
    // is shown once that action is over, never from inside the view's own
    // handling of it.
    void ShowLater()
    {
        if (pending_)
            return;
        pending_ = true;
        QPointer<BrowserPeer> self(this);
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            self->pending_ = false;
            self->Sync();
        });
    }

    void ExpandOpen(Node& node)
    {
        for (auto& child : node.children) {
            if (!child->fetched)
                continue;
            expand(model_.IndexOf(child.get()));
            ExpandOpen(*child);
        }
    }

    void SyncSelection()
    {
        BrowserSource* source = model_.Source();
        std::vector<uint32_t> wanted = source ? source->BrowserSelection() : std::vector<uint32_t>();
        std::vector<uint32_t> shown;
        for (const QModelIndex& row : selectionModel()->selectedRows())
            shown.push_back(model_.NodeOf(row)->id);
        if (shown == wanted)
            return;
        QItemSelection selection;
        QModelIndex first;
        for (uint32_t id : wanted) {
            Node* node = model_.Find(model_.Root(), id);
            QModelIndex index = model_.IndexOf(node);
            if (!index.isValid())
                continue;
            if (!first.isValid())
                first = index;
            selection.select(index, index.siblingAtColumn(model_.columnCount(index.parent()) - 1));
        }
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (first.isValid()) {
            selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
            scrollTo(first);
        }
    }

    ControlRef control_;
    // A child of the view, so it outlives the view's own clean-up.
    BrowserModel& model_;
    bool syncing_ = false;
    bool pending_ = false;
};

// The row of tabs over a panel; the panes, which are controls of their own,
// lie on top of the panel.
class TabPeer : public QWidget {
public:
    TabPeer(ControlRef control, QWidget* parent)
        : QWidget(parent)
        , control_(control)
        , bar_(new QTabBar(this))
        , panel_(new QFrame(this))
    {
        panel_->setFrameShape(QFrame::StyledPanel);
        bar_->setExpanding(false);
        // The keyboard's focus on the control is on its row of tabs, where
        // the arrows choose a tab.
        setFocusProxy(bar_);
        connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
            if (syncing_ || index < 0)
                return;
            // A click sets the value to the tab's number, and the control's
            // handlers decide what it shows.
            ControlRef c = control_;
            SetControlValue(c, index + 1);
            ClickControl(c);
        });
    }

    void Sync(ControlRef c)
    {
        syncing_ = true;
        QStringList titles;
        for (ControlRef pane : c->embedded)
            if (pane->kind == ControlKind::UserPane)
                titles << ToQ(pane->text);
        while (titles.size() < c->maximum)
            titles << QString();
        QStringList shown;
        for (int i = 0; i < bar_->count(); ++i)
            shown << bar_->tabText(i);
        if (shown != titles) {
            while (bar_->count() > 0)
                bar_->removeTab(0);
            for (const QString& title : titles)
                bar_->addTab(title);
        }
        bar_->setCurrentIndex(c->value - 1);
        syncing_ = false;
        Layout();
    }

    QTabBar* Bar() const { return bar_; }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        Layout();
    }

private:
    void Layout()
    {
        int h = std::min(height(), bar_->sizeHint().height());
        bar_->setGeometry(0, 0, width(), h);
        panel_->setGeometry(0, h, width(), std::max(0, height() - h));
    }

    ControlRef control_;
    QTabBar* bar_;
    QFrame* panel_;
    bool syncing_ = false;
};

} // namespace

QWidget* MakeBrowserPeer(ControlRef control, QWidget* parent) { return new BrowserPeer(control, parent); }

void SyncBrowserPeer(ControlRef, QWidget* peer)
{
    if (auto* browser = dynamic_cast<BrowserPeer*>(peer))
        browser->Sync();
}

QWidget* MakeTabPeer(ControlRef control, QWidget* parent) { return new TabPeer(control, parent); }

void SyncTabPeer(ControlRef control, QWidget* peer)
{
    if (auto* tabs = dynamic_cast<TabPeer*>(peer))
        tabs->Sync(control);
}

} // namespace qtpeer
