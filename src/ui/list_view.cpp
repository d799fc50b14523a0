/*
 * Holds the rows and columns of a list and answers the browser's questions about them by id.
 * Changes to the table end in Refresh, which redraws the control or, inside an update scope, only
 * notes that a redraw is due. Selections made by the user and in code both pass through
 * BrowserSelected, which stores the row id and has Fire tell the listeners. Create has to come
 * before the rows, since InsertItem refuses to work without a control.
 */
#include "ui/list_view.h"

#include <algorithm>

#include "ui/localized.h"
#include "ui/window.h"

using namespace toolbox;

namespace {
constexpr uint32_t kDefaultColumnWidth = 100;
constexpr size_t kTitleLimit = 255;
} // namespace

ListView::~ListView()
{
    // The control may outlive this object; its browser must not ask it again.
    if (control)
        SetBrowserSource(control, nullptr);
    // Comes after the browser is detached, because this call redraws the control.
    DeleteAllItems();
}

bool ListView::Create(Window* window, uint32_t command, const Rect& bounds)
{
    if (!Control::Create(window, command, bounds, std::wstring()))
        return false;
    if (!NewControl(window, ControlKind::ListView, bounds, std::wstring()))
        return false;
    if (!FinishCreate(window, command))
        return false;
    return OnAttached();
}

bool ListView::OnAttached()
{
    if (!control)
        return false;
    SetControlReference(control, this);
    // The browser keeps this object's address, so the object must stay in place while attached.
    SetBrowserSource(control, this);
    return true;
}

void ListView::Refresh()
{
    // A refresh held back here is not counted in refreshes.
    if (updating > 0) {
        refresh_pending = true;
        return;
    }
    ++refreshes;
    if (control)
        Draw1Control(control);
}

void ListView::EndUpdate()
{
    // With two nested scopes the first call brings the count from 2 to 1 and does nothing; the
    // second reaches 0 and refreshes once, if anything changed. A call without its BeginUpdate is
    // ignored.
    if (updating > 0 && --updating == 0 && refresh_pending) {
        refresh_pending = false;
        Refresh();
    }
}

int32_t ListView::InsertColumn(uint32_t position, const ListColumn& record)
{
    ColumnEntry entry;
    entry.mask = record.mask;
    entry.format = record.format;
    // Only the low 16 bits of a width count: 65636 becomes 100.
    entry.width = (record.mask & kListColumnWidth) ? (record.width & 0xFFFF) : kDefaultColumnWidth;
    if (record.mask & kListColumnTitle) {
        // Taken literally: a title is never a format, so a "%" in it stays.
        std::wstring title = record.title ? std::wstring(record.title) : ui::LocalizedOrKey(record.title_string);
        if (title.size() > kTitleLimit)
            title.resize(kTitleLimit);
        entry.title = std::move(title);
    }
    size_t at = std::min<size_t>(position, columns.size());
    // The order of creation, not the position: a third column inserted at 0 gets index 2.
    entry.index = uint32_t(columns.size());
    columns.insert(columns.begin() + at, std::move(entry));
    ++shape;
    // A row made before there were any columns already has one cell, and the first column takes
    // that cell over instead of adding another. Later columns put a blank cell in each row at
    // their own position, so the texts stay under their headers.
    for (Row& row : rows)
        if (row.cells.size() < columns.size())
            row.cells.insert(row.cells.begin() + std::min(at, row.cells.size()), Cell{});
    Refresh();
    return int32_t(at);
}

int32_t ListView::InsertItem(const ListItem& record)
{
    if (!control)
        return -1;
    Row row;
    Cell first;
    if (record.mask & kListItemText)
        first.text = record.text;
    if (record.mask & kListItemValue)
        first.value = record.value;
    row.cells.push_back(std::move(first));
    row.cells.resize(std::max<size_t>(columns.size(), 1));
    // A row number past the end appends: with 3 rows, a request for row 10 lands at 3 and gets id
    // 4.
    size_t at = std::min<size_t>(record.row, rows.size());
    rows.insert(rows.begin() + at, std::move(row));
    ++shape;
    // The browser asks for cells by row id, so the ids follow the positions;
    // those before the new row keep theirs.
    for (size_t i = at; i < rows.size(); ++i)
        rows[i].id = uint32_t(i + 1);
    Refresh();
    return int32_t(at);
}

bool ListView::SetItem(const ListItem& record)
{
    if (record.row >= rows.size() || record.column >= rows[record.row].cells.size())
        return false;
    Cell& cell = rows[record.row].cells[record.column];
    if (record.mask & kListItemText)
        cell.text = record.text;
    if (record.mask & kListItemValue)
        cell.value = record.value;
    Refresh();
    return true;
}

bool ListView::GetItem(ListItem& record) const
{
    if (record.row >= rows.size() || record.column >= rows[record.row].cells.size())
        return false;
    const Cell& cell = rows[record.row].cells[record.column];
    // A cell that was never given text reads as an empty string here, while CellText reports it as
    // having none.
    if (record.mask & kListItemText)
        record.text = cell.text.value_or(std::wstring());
    if (record.mask & kListItemValue)
        record.value = cell.value;
    return true;
}

int32_t ListView::GetItemCount() const { return control ? int32_t(rows.size()) : 0; }

int32_t ListView::GetSelected() const
{
    if (!control || selected_ids.empty())
        return -1;
    return int32_t(selected_ids.front()) - 1;
}

// Deselecting, or naming a row that does not exist, clears the selection without telling the
// listeners. Selecting row 3 stores id 4 and tells them before the redraw.
bool ListView::SelectItem(uint32_t row, bool select)
{
    selected_ids.clear();
    // Only a row the browser holds can be selected; the browser reports a
    // selection made in code as it reports a click.
    if (select && row < rows.size())
        BrowserSelected(row + 1);
    Refresh();
    return true;
}

bool ListView::DeleteAllItems()
{
    // The rows' own storage goes too: a list that once held a large
    // project would otherwise keep room for all its rows.
    std::vector<Row>().swap(rows);
    ++shape;
    selected_ids.clear();
    Refresh();
    return true;
}

std::optional<std::wstring> ListView::CellText(uint32_t row_id, uint32_t property_id) const
{
    // Both ids start at 1, so 0 must be refused before 1 is taken off: row 2, property 1 is
    // rows[1].cells[0].
    if (property_id == 0 || row_id == 0 || row_id > rows.size())
        return std::nullopt;
    const Row& row = rows[row_id - 1];
    if (property_id > row.cells.size())
        return std::nullopt;
    return row.cells[property_id - 1].text;
}

// Listeners get a pointer to a local item, valid only during the call. For an id outside the table
// they get null, and the stored selection stays as it was.
void ListView::BrowserSelected(uint32_t row_id)
{
    if (row_id >= 1 && row_id <= rows.size()) {
        selected_ids.assign(1, row_id);
        ListItem item;
        item.mask = kListItemText | kListItemValue;
        item.row = row_id - 1;
        item.column = 0;
        if (GetItem(item))
            return Fire(&item);
    }
    Fire(nullptr);
}

void ListView::Fire(const ListItem* item)
{
    // A listener that selects again does not start another round.
    if (firing)
        return;
    firing = true;
    // A copy, so a listener may add another during the round; the new one is first called in the
    // next. The firing flag belongs to this list alone, so a listener may still select in a
    // different list, as the font dialog does.
    auto copy = listeners;
    for (auto& listener : copy)
        listener(item);
    firing = false;
}

std::vector<BrowserColumn> ListView::BrowserColumns() const
{
    std::vector<BrowserColumn> shown;
    for (const ColumnEntry& column : columns)
        shown.push_back(BrowserColumn{
            column.title.value_or(std::wstring()), int32_t(column.width), (column.format & kListFormatRight) != 0});
    return shown;
}

std::vector<uint32_t> ListView::BrowserItems(uint32_t container) const
{
    std::vector<uint32_t> ids;
    // The table is flat: the top level, container 0, holds the rows, and no row has children.
    if (container == 0)
        for (const Row& row : rows)
            ids.push_back(row.id);
    return ids;
}
