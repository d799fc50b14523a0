/*
 * Runs the attributes and panel rows of a table-driven effect from whatever Params() returns,
 * asked for again in each call. A null table is allowed: both base rows are then shown, and the
 * table's own copying, attributes and rows are skipped. Creating, showing and reading the base
 * rows all ask ShowsBaseRows, so its answer must not change while the panel's controls exist.
 */
#include "animation/param_table_fx.h"

bool param_table_fx::ShowsBaseRows(FxBaseRows rows) const
{
    const FxParamTable* table = Params();
    return !table || table->Shows(rows);
}

void param_table_fx::CopyParams(const text_fx* source)
{
    const FxParamTable* table = Params();
    if (table && source)
        FxCopyParams(*this, *source, *table);
}

bool param_table_fx::ReadXmlAttributes(const XmlElement& element, const XmlAttributes& attributes)
{
    ReadApplyAttributes(element, attributes);
    ReadDisplayAttribute(element, attributes);
    if (const FxParamTable* table = Params())
        FxReadParams(*this, element, attributes, *table);
    return true;
}

bool param_table_fx::WriteXmlAttributes(XmlWriter& writer)
{
    // Written whether or not the panel shows these rows, so a hidden value is still saved.
    WriteApplyAttributes(writer);
    WriteDisplayAttribute(writer);
    if (const FxParamTable* table = Params())
        FxWriteParams(*this, writer, *table);
    return true;
}

void param_table_fx::CreateBaseRows(Window* window, Control* pane, std::int16_t& x, std::int16_t& y)
{
    if (ShowsBaseRows(kFxApplyRow))
        CreateApplyControls(window, pane, x, y, true);
    if (ShowsBaseRows(kFxDisplayRow))
        CreateDisplayControls(window, pane, x, y);
}

void param_table_fx::ShowBaseRows()
{
    if (ShowsBaseRows(kFxApplyRow))
        ShowApplyParams();
    if (ShowsBaseRows(kFxDisplayRow))
        ShowDisplayParam();
}

void param_table_fx::ReadBaseRows()
{
    if (ShowsBaseRows(kFxApplyRow))
        ReadApplyParams();
    if (ShowsBaseRows(kFxDisplayRow))
        ReadDisplayParam();
}

void param_table_fx::CreateOwnRows(Window* window, Control* pane, std::int16_t& x, std::int16_t& y)
{
    // x and y are references, so rows made after CreateBaseRows with the same pair continue from
    // where it stopped.
    if (const FxParamTable* table = Params())
        FxCreateParamControls(*this, window, pane, x, y, *table);
}

void param_table_fx::ShowOwnRows()
{
    if (const FxParamTable* table = Params())
        FxShowParams(*this, *table);
}

void param_table_fx::ReadOwnRows()
{
    if (const FxParamTable* table = Params())
        FxReadParamControls(*this, *table);
}
