// A table of text cells in a list browser. The object keeps the whole table;
// the browser (a display peer, or none at all) knows only row ids (position
// + 1) and column ids (position + 1) and asks the object for each cell.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolbox/browser.h"
#include "ui/control.h"

// Column record of ListView::InsertColumn.
constexpr uint32_t kListColumnTitle = 0x10;
constexpr uint32_t kListColumnWidth = 0x20;
constexpr uint32_t kListFormatRight = 0x20; // right-justified header

struct ListColumn {
    uint32_t mask = 0;
    uint32_t format = 0;
    uint32_t width = 0;
    const wchar_t* title = nullptr;
    int32_t title_string = 0; // a localized string, when the title text is null
};

// Item record of the cell operations.
constexpr uint32_t kListItemText = 0x1;
constexpr uint32_t kListItemValue = 0x10;

struct ListItem {
    uint32_t mask = 0;
    uint32_t row = 0;
    uint32_t column = 0;
    std::wstring text; // owned here, so a read can never overrun the caller
    uint32_t value = 0;
};

class ListView : public Control, public toolbox::BrowserSource {
public:
    struct ColumnEntry {
        uint32_t mask = 0, format = 0, width = 0, index = 0;
        std::optional<std::wstring> title;
    };
    struct Cell {
        std::optional<std::wstring> text;
        uint32_t value = 0;
    };
    struct Row {
        uint32_t id = 0;
        std::vector<Cell> cells;
    };
    // Told of each row selected, by the user or in code; null when that row
    // does not exist.
    using Listener = std::function<void(const ListItem*)>;

    using Control::Create;
    ~ListView() override;
    bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds);
    bool OnAttached() override;

    int32_t InsertColumn(uint32_t position, const ListColumn& column);
    int32_t InsertItem(const ListItem& item);
    bool SetItem(const ListItem& item);
    bool GetItem(ListItem& item) const;
    int32_t GetItemCount() const;
    int32_t GetSelected() const;
    bool SelectItem(uint32_t row, bool select);
    bool DeleteAllItems();
    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    // Changes made between BeginUpdate and EndUpdate reach the browser once,
    // at the outermost EndUpdate: a list filled row by row would otherwise
    // be shown again, whole, for every cell of every row.
    void BeginUpdate() { ++updating; }
    void EndUpdate();

    // The browser's side: the text of a cell, asked for by ids; nothing for
    // property 0 or a cell outside the table.
    std::optional<std::wstring> CellText(uint32_t row_id, uint32_t property_id) const;
    // The browser reports that the user selected the row.
    void BrowserSelected(uint32_t row_id) override;

    // What a browser on screen asks: one container (the top level) of row
    // ids, the columns, the cells and the selection.
    std::vector<toolbox::BrowserColumn> BrowserColumns() const override;
    std::vector<uint32_t> BrowserItems(uint32_t container) const override;
    std::optional<std::wstring> BrowserText(uint32_t id, uint32_t property) const override
    {
        return CellText(id, property);
    }
    std::vector<uint32_t> BrowserSelection() const override { return selected_ids; }
    uint64_t BrowserShape() const override { return shape; }
    const std::vector<ColumnEntry>& Columns() const { return columns; }
    const std::vector<Row>& Rows() const { return rows; }
    // The browser's selection, as row ids.
    const std::vector<uint32_t>& SelectedIds() const { return selected_ids; }
    // How often the browser was told to show the model again, for tests.
    int RefreshCount() const { return refreshes; }

protected:
    void Refresh();
    void Fire(const ListItem* item);

    std::vector<ColumnEntry> columns;
    std::vector<Row> rows;
    std::vector<Listener> listeners;
    bool firing = false;
    std::vector<uint32_t> selected_ids;
    int refreshes = 0;
    // Counts the changes of the rows themselves (BrowserShape).
    uint64_t shape = 1;
    int updating = 0;
    bool refresh_pending = false;
};

// BeginUpdate and EndUpdate of a list, for a scope.
class ListUpdate {
public:
    explicit ListUpdate(ListView& list)
        : list_(list)
    {
        list_.BeginUpdate();
    }
    ~ListUpdate() { list_.EndUpdate(); }
    ListUpdate(const ListUpdate&) = delete;
    ListUpdate& operator=(const ListUpdate&) = delete;

private:
    ListView& list_;
};
