// A tree of items, each with an icon and a text, in one column of a list
// browser with disclosure triangles. The object holds the tree; the browser
// (a display peer, or none at all) knows only item ids, asks the object for
// each item's icon, text and whether it has children, and receives the
// children of an item only when the item is opened.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/toolbox/browser.h"
#include "ui/control.h"

constexpr uint32_t kTreeItemText = 0x1;
constexpr uint32_t kTreeItemIcon = 0x2;
constexpr uint32_t kTreeItemValue = 0x4;
constexpr uint32_t kTreeItemSelectedIcon = 0x20;

struct TreeItem;
using TreeItemHandle = TreeItem*;

// The same record serves the tree's own items and the records callers pass.
struct TreeItem {
    uint32_t mask = 0;
    TreeItemHandle handle = nullptr;
    std::optional<std::wstring> text;
    int32_t icon = -1;
    int32_t selected_icon = -1;
    uint32_t value = 0;
    uint32_t id = 0;
    TreeItemHandle parent = nullptr;
    std::vector<std::unique_ptr<TreeItem>> children;
};

struct TreeListInsert {
    TreeItemHandle parent = nullptr; // null (or a value below 4): the top level
    TreeItemHandle insert_after = nullptr; // items are always appended
    TreeItem item;
};

// Expand modes.
constexpr int32_t kTreeClose = 0;
constexpr int32_t kTreeOpen = 2;
constexpr int32_t kTreeToggle = 4;

class TreeList : public Control, public toolbox::BrowserSource {
public:
    // A row the browser shows: the item and its depth.
    struct Row {
        TreeItemHandle item;
        int depth;
    };
    using Listener = std::function<void(TreeList*)>;
    using DragCallback = std::function<bool(uint32_t item_id)>;

    TreeList() = default;
    ~TreeList() override;
    using Control::Create;
    bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds);
    bool OnAttached() override;

    virtual int32_t CompareItems(TreeItemHandle a, TreeItemHandle b);
    virtual void OnItemSelected(TreeItemHandle item);
    virtual void OnItemHook(TreeItemHandle item);
    // The order of a sorted list's siblings: by text, ignoring case, unless
    // the list knows better.
    virtual bool SortsBefore(const TreeItem* a, const TreeItem* b) const;

    int32_t AddIcon(toolbox::IconRef icon);
    TreeItemHandle InsertItem(const TreeListInsert& insert);
    bool GetItem(TreeItem& record) const;
    TreeItemHandle GetFirstChild(TreeItemHandle item) const;
    TreeItemHandle GetNextSibling(TreeItemHandle item) const;
    TreeItemHandle GetSelectedItem() const;
    bool SelectItem(TreeItemHandle item);
    bool Expand(TreeItemHandle item, int32_t mode);
    bool Sort();
    bool DeleteAll();

    // The browser's side. What it asks by id:
    std::optional<std::wstring> ItemText(uint32_t id) const;
    toolbox::IconRef ItemIcon(uint32_t id) const;
    bool IsContainer(uint32_t id) const;
    // What it reports: a selection, and the user opening or closing an item.
    void BrowserSelected(uint32_t id) override;
    bool BrowserOpen(uint32_t id, bool open) override;
    // The rows the browser shows, top to bottom.
    std::vector<Row> ShownRows() const;
    bool IsOpen(uint32_t id) const { return open_ids.count(id) != 0; }

    // The same, as a browser on screen asks: one column of items with icon
    // and text, the ids shown in each open container.
    std::vector<toolbox::BrowserColumn> BrowserColumns() const override;
    std::vector<uint32_t> BrowserItems(uint32_t container) const override;
    std::optional<std::wstring> BrowserText(uint32_t id, uint32_t property) const override
    {
        return property == 1 ? ItemText(id) : std::nullopt;
    }
    toolbox::IconRef BrowserIcon(uint32_t id) const override { return ItemIcon(id); }
    bool BrowserIsContainer(uint32_t id) const override { return IsContainer(id); }
    bool BrowserIsOpen(uint32_t id) const override { return IsOpen(id); }
    std::vector<uint32_t> BrowserSelection() const override { return browser_selection; }

    uint32_t SelectedId() const { return selected_id; }
    void SetSuppressSelection(bool suppress) { suppress_selection = suppress; }

protected:
    TreeItemHandle Find(uint32_t id) const;
    bool Contains(TreeItemHandle handle) const;
    const std::vector<std::unique_ptr<TreeItem>>* SiblingsOf(TreeItemHandle item) const;
    void AddToBrowser(uint32_t id, uint32_t container);
    void RemoveFromBrowser(TreeItemHandle item);
    // The items of the list that the browser holds, in the order it shows them.
    std::vector<TreeItem*> ShownOrder(const std::vector<std::unique_ptr<TreeItem>>& list) const;
    void ShowChildren(const std::vector<std::unique_ptr<TreeItem>>& list, int depth, std::vector<Row>& rows) const;

    std::vector<std::unique_ptr<TreeItem>> top_items;
    std::vector<Listener> listeners; // for subclasses; the base never fires it
    std::vector<toolbox::IconRef> icon_table;
    DragCallback accept_drag_callback, receive_drag_callback, add_drag_item_callback;
    uint32_t next_id = 1;
    uint32_t selected_id = 0;
    bool suppress_selection = false;
    uint32_t column_min_width = 20;
    uint32_t column_max_width = 400;

    // The browser's own state: the ids it holds (with their container), the
    // open containers, the selection and whether it keeps the rows sorted.
    std::map<uint32_t, uint32_t> browser_ids;
    std::set<uint32_t> open_ids;
    std::vector<uint32_t> browser_selection;
    bool sorted = false;
};
