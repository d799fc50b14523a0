/*
 * Keeps a tree of owned items and, beside it, the browser's view of that tree in ids. browser_ids
 * maps each id in the view to its container, open_ids holds the opened containers, and
 * browser_selection the selected id. InsertItem stores an item and enters it in the view if its
 * container is open; BrowserOpen brings children in or takes a whole branch out. The control gets
 * this object as its source in OnAttached, and the query methods answer it by id. Sorting affects
 * only the order in which items are listed, not the stored order.
 */
#include "ui/tree_list.h"

#include <algorithm>
#include <cwctype>

#include "ui/window.h"

using namespace toolbox;

namespace {

bool TopLevel(TreeItemHandle parent)
{
    // Small values stand for the top level, as callers pass 0 to 3 for it.
    return reinterpret_cast<uintptr_t>(parent) < 4;
}

bool TextBefore(const TreeItem* a, const TreeItem* b)
{
    // The conditional yields a temporary, and binding it to the reference keeps it alive to the
    // end of the function. An item without text compares as empty and so comes before those with
    // text.
    const std::wstring& x = a->text ? *a->text : std::wstring();
    const std::wstring& y = b->text ? *b->text : std::wstring();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
        [](wchar_t p, wchar_t q) { return std::towlower(wint_t(p)) < std::towlower(wint_t(q)); });
}

} // namespace

TreeList::~TreeList()
{
    // The control may outlive this object; its browser must not ask it again.
    if (control)
        SetBrowserSource(control, nullptr);
    DeleteAll();
}

bool TreeList::Create(Window* window, uint32_t command, const Rect& bounds)
{
    if (!Control::Create(window, command, bounds, std::wstring()))
        return false;
    if (!NewControl(window, ControlKind::TreeList, bounds, std::wstring()))
        return false;
    if (!FinishCreate(window, command))
        return false;
    return OnAttached();
}

bool TreeList::OnAttached()
{
    // Ids start at 1 because container 0 stands for the top level. Numbering restarts here, so
    // attaching has to come before the first insertion.
    next_id = 1;
    selected_id = 0;
    if (!control)
        return false;
    SetControlReference(control, this);
    SetBrowserSource(control, this);
    return true;
}

int32_t TreeList::CompareItems(TreeItemHandle, TreeItemHandle) { return 1; }
void TreeList::OnItemSelected(TreeItemHandle) { }
void TreeList::OnItemHook(TreeItemHandle) { }
// ShownOrder passes this to std::stable_sort, so it must be a strict weak ordering: an item never
// sorts before itself.
bool TreeList::SortsBefore(const TreeItem* a, const TreeItem* b) const { return TextBefore(a, b); }

int32_t TreeList::AddIcon(IconRef icon)
{
    icon_table.push_back(std::move(icon));
    // This is the table's new size, not an index: the first icon answers 1 but sits at index 0,
    // which is how ItemIcon counts.
    return int32_t(icon_table.size());
}

TreeItemHandle TreeList::InsertItem(const TreeListInsert& insert)
{
    // Only an item of this tree can take children.
    if (!TopLevel(insert.parent) && !Contains(insert.parent))
        return nullptr;
    auto item = std::make_unique<TreeItem>();
    // Taken before the item is moved into its list; the item stays at the same address, so the
    // handle holds until the item is deleted.
    TreeItemHandle handle = item.get();
    const TreeItem& from = insert.item;
    item->handle = handle;
    item->mask = from.mask;
    // Only fields named in the mask are copied; the others keep the defaults of a new TreeItem.
    if (from.mask & kTreeItemText)
        item->text = from.text;
    if (from.mask & kTreeItemIcon)
        item->icon = from.icon;
    if (from.mask & kTreeItemSelectedIcon)
        item->selected_icon = from.selected_icon;
    if (from.mask & kTreeItemValue)
        item->value = from.value;
    item->id = next_id++;
    uint32_t container = 0;
    if (TopLevel(insert.parent)) {
        top_items.push_back(std::move(item));
    } else {
        TreeItemHandle parent = insert.parent;
        item->parent = parent;
        container = parent->id;
        parent->children.push_back(std::move(item));
    }
    if (!control)
        return nullptr; // no browser: the item stays in the tree
    // The item is already in the tree here, so a lookup of its id during the redraw finds it.
    AddToBrowser(handle->id, container);
    return handle;
}

void TreeList::AddToBrowser(uint32_t id, uint32_t container)
{
    // A closed container's children reach the browser when it is opened.
    if (container != 0 && (!browser_ids.count(container) || !open_ids.count(container)))
        return;
    browser_ids[id] = container;
    if (control)
        Draw1Control(control);
}

bool TreeList::GetItem(TreeItem& record) const
{
    if (!record.handle || !Contains(record.handle))
        return false;
    // The caller's mask chooses what is filled in; other fields of the record stay as they were.
    if (record.mask & kTreeItemText)
        record.text = record.handle->text;
    if (record.mask & kTreeItemValue)
        record.value = record.handle->value;
    return true;
}

TreeItemHandle TreeList::GetFirstChild(TreeItemHandle item) const
{
    // A handle is checked before it is read: it may name nothing of ours.
    if (item && !Contains(item))
        return nullptr;
    // A null handle asks for the first item of the top level.
    const auto& list = item ? item->children : top_items;
    return list.empty() ? nullptr : list.front().get();
}

const std::vector<std::unique_ptr<TreeItem>>* TreeList::SiblingsOf(TreeItemHandle item) const
{
    if (!item || !Contains(item))
        return nullptr;
    return item->parent ? &item->parent->children : &top_items;
}

TreeItemHandle TreeList::GetNextSibling(TreeItemHandle item) const
{
    const auto* list = SiblingsOf(item);
    if (!list)
        return nullptr;
    // The bound leaves out the last item, which has no next sibling and falls through to null.
    for (size_t i = 0; i + 1 < list->size(); ++i)
        if ((*list)[i].get() == item)
            return (*list)[i + 1].get();
    return nullptr;
}

bool TreeList::Contains(TreeItemHandle handle) const
{
    // Walks the whole tree and compares addresses only, so a handle can be tested without being
    // read. The cost grows with the number of items.
    std::vector<const std::vector<std::unique_ptr<TreeItem>>*> stack{&top_items};
    while (!stack.empty()) {
        const auto* list = stack.back();
        stack.pop_back();
        for (const auto& item : *list) {
            if (item.get() == handle)
                return true;
            stack.push_back(&item->children);
        }
    }
    return false;
}

TreeItemHandle TreeList::Find(uint32_t id) const
{
    std::vector<const std::vector<std::unique_ptr<TreeItem>>*> stack{&top_items};
    while (!stack.empty()) {
        const auto* list = stack.back();
        stack.pop_back();
        for (const auto& item : *list) {
            if (item->id == id)
                return item.get();
            stack.push_back(&item->children);
        }
    }
    return nullptr;
}

TreeItemHandle TreeList::GetSelectedItem() const
{
    // selected_id keeps its old value when the selection is emptied, so the list has to be checked
    // first.
    if (browser_selection.empty())
        return nullptr;
    return Find(selected_id);
}

bool TreeList::SelectItem(TreeItemHandle item)
{
    browser_selection.clear();
    // An item inside a closed container is not in the view and cannot be selected; asking for it,
    // or for null, just clears the selection.
    const bool selectable = item && Contains(item) && browser_ids.count(item->id);
    if (selectable) {
        browser_selection.push_back(item->id);
        // The browser reports its own selection changes, as a click would.
        BrowserSelected(item->id);
    }
    if (control)
        Draw1Control(control);
    return selectable;
}

void TreeList::BrowserSelected(uint32_t id)
{
    if (!browser_ids.count(id))
        return;
    // The state is set before the notice goes out, so GetSelectedItem already gives the new item
    // inside OnItemSelected. suppress_selection holds back the notice, not the change.
    browser_selection.assign(1, id);
    selected_id = id;
    if (suppress_selection)
        return;
    if (TreeItemHandle item = Find(id))
        OnItemSelected(item);
}

bool TreeList::BrowserOpen(uint32_t id, bool open)
{
    TreeItemHandle item = Find(id);
    if (!item || !browser_ids.count(id))
        return false;
    if (open) {
        if (item->children.empty())
            return false; // not a container
        // Opening an open item again adds nothing but still succeeds. The children come in closed,
        // and their own children wait until they are opened too.
        if (open_ids.insert(id).second)
            for (const auto& child : item->children)
                browser_ids[child->id] = id;
    } else if (open_ids.erase(id)) {
        // Closing also forgets which descendants were open or selected, so a reopened branch shows
        // its children closed.
        for (const auto& child : item->children)
            RemoveFromBrowser(child.get());
    }
    if (control)
        Draw1Control(control);
    return true;
}

void TreeList::RemoveFromBrowser(TreeItemHandle item)
{
    browser_ids.erase(item->id);
    open_ids.erase(item->id);
    std::erase(browser_selection, item->id);
    for (const auto& child : item->children)
        RemoveFromBrowser(child.get());
}

bool TreeList::Expand(TreeItemHandle item, int32_t mode)
{
    if (!item || mode < 0 || mode > 4 || !Contains(item))
        return false;
    // Toggle reverses the present state; of the other modes, those from kTreeOpen up open and the
    // lower ones close.
    bool open = mode == kTreeToggle ? !IsOpen(item->id) : mode >= kTreeOpen;
    return BrowserOpen(item->id, open);
}

bool TreeList::Sort()
{
    if (!control)
        return false;
    // The flag lasts, so items inserted later are listed in order too. DeleteAll leaves it set.
    sorted = true;
    Draw1Control(control);
    return true;
}

bool TreeList::DeleteAll()
{
    browser_ids.clear();
    open_ids.clear();
    browser_selection.clear();
    top_items.clear();
    // Ids are used again after this, so an id kept from before may name a different item. The icon
    // table stays.
    next_id = 1;
    if (control)
        Draw1Control(control);
    return true;
}

std::optional<std::wstring> TreeList::ItemText(uint32_t id) const
{
    // No value can mean either an unknown id or an item without text.
    TreeItemHandle item = Find(id);
    return item ? item->text : std::nullopt;
}

IconRef TreeList::ItemIcon(uint32_t id) const
{
    TreeItemHandle item = Find(id);
    if (!item || item->icon < 0 || size_t(item->icon) >= icon_table.size())
        return nullptr;
    return icon_table[size_t(item->icon)];
}

bool TreeList::IsContainer(uint32_t id) const
{
    TreeItemHandle item = Find(id);
    // The same test as in BrowserOpen, which refuses to open an item without children.
    return item && !item->children.empty();
}

std::vector<TreeItem*> TreeList::ShownOrder(const std::vector<std::unique_ptr<TreeItem>>& list) const
{
    std::vector<TreeItem*> order;
    for (const auto& item : list)
        if (browser_ids.count(item->id))
            order.push_back(item.get());
    // Equal texts keep their insertion order: "b", "A", "a" are listed as "A", "a", "b".
    if (sorted)
        std::stable_sort(
            order.begin(), order.end(), [this](const TreeItem* a, const TreeItem* b) { return SortsBefore(a, b); });
    return order;
}

void TreeList::ShowChildren(const std::vector<std::unique_ptr<TreeItem>>& list, int depth, std::vector<Row>& rows) const
{
    for (TreeItem* item : ShownOrder(list)) {
        rows.push_back(Row{item, depth});
        // Each open item is followed at once by its branch: an open top item with two closed
        // children gives depths 0, 1, 1.
        if (open_ids.count(item->id))
            ShowChildren(item->children, depth + 1, rows);
    }
}

std::vector<TreeList::Row> TreeList::ShownRows() const
{
    std::vector<Row> rows;
    ShowChildren(top_items, 0, rows);
    return rows;
}

std::vector<BrowserColumn> TreeList::BrowserColumns() const
{
    return {BrowserColumn{std::wstring(), int32_t(column_max_width), false}};
}

std::vector<uint32_t> TreeList::BrowserItems(uint32_t container) const
{
    std::vector<uint32_t> ids;
    const std::vector<std::unique_ptr<TreeItem>>* list = &top_items;
    if (container != 0) {
        TreeItemHandle item = Find(container);
        // A closed or unknown container answers with an empty list, even if the tree holds
        // children for it.
        if (!item || !browser_ids.count(container) || !open_ids.count(container))
            return ids;
        list = &item->children;
    }
    for (TreeItem* item : ShownOrder(*list))
        ids.push_back(item->id);
    return ids;
}
