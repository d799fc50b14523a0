// What a list browser on screen asks of the object that holds its rows. A
// list view or tree list keeps the whole table or tree itself; the browser
// knows items only by id, asks for each cell's text and icon, for the items
// of a container once it is open, and reports what the user selects and
// opens. A display peer finds the source through the control.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolbox/toolbox.h"

namespace toolbox {

struct BrowserColumn {
    std::wstring title;
    int32_t width = 100;
    bool right_aligned = false; // the header's text
};

class BrowserSource {
public:
    virtual ~BrowserSource() = default;
    // The columns, in display order; a column's property id is its position + 1.
    virtual std::vector<BrowserColumn> BrowserColumns() const = 0;
    // The ids the browser holds in a container (0: the top level), in the
    // order they are shown. A closed container holds none.
    virtual std::vector<uint32_t> BrowserItems(uint32_t container) const = 0;
    // The text of an item's cell in the column with the property id; nothing
    // when the cell has none.
    virtual std::optional<std::wstring> BrowserText(uint32_t id, uint32_t property) const = 0;
    virtual IconRef BrowserIcon(uint32_t) const { return nullptr; }
    // Whether the item shows a disclosure triangle, and whether it is open.
    virtual bool BrowserIsContainer(uint32_t) const { return false; }
    virtual bool BrowserIsOpen(uint32_t) const { return false; }
    virtual std::vector<uint32_t> BrowserSelection() const = 0;
    // The user selected the item.
    virtual void BrowserSelected(uint32_t id) = 0;
    // The user opened or closed a container; false when it is none.
    virtual bool BrowserOpen(uint32_t, bool) { return false; }
    // A count that changes whenever the items change in any way but their
    // cells (an item added, removed or moved, a container opened or
    // closed), so that a browser that saw the same count knows its items
    // still stand as they stood, however many there are; 0 for a source
    // that keeps no such count (its items are then looked over each time).
    virtual uint64_t BrowserShape() const { return 0; }
};

// Attaches the source to a list view or tree list control (null detaches);
// the peer is told to show it again.
OSStatus SetBrowserSource(ControlRef control, BrowserSource* source);
BrowserSource* GetBrowserSource(ControlRef control);

} // namespace toolbox
