#pragma once
// What the entry and exit effects built on a parameter table share: the
// copy of the table's members, the XML attributes (apply, apply delay,
// display, then the table's rows), and the panel's apply and display rows
// as far as the table shows them, with the table's own rows.
#include "animation/fx_params.h"
#include "animation/text_fx.h"

class param_table_fx : public text_fx {
public:
    void CopyParams(const text_fx* source) override;
    bool ReadXmlAttributes(const XmlElement& element, const XmlAttributes& attributes) override;
    bool WriteXmlAttributes(XmlWriter& writer) override;

protected:
    // Whether the panel shows these base rows (all of them without a table).
    virtual bool ShowsBaseRows(FxBaseRows rows) const;
    // The apply and display rows the panel shows, from (x, y); y is left
    // below them.
    void CreateBaseRows(Window* window, Control* pane, std::int16_t& x, std::int16_t& y);
    void ShowBaseRows();
    // A row the panel does not show keeps its value.
    void ReadBaseRows();
    // The table's own rows.
    void CreateOwnRows(Window* window, Control* pane, std::int16_t& x, std::int16_t& y);
    void ShowOwnRows();
    void ReadOwnRows();
};
