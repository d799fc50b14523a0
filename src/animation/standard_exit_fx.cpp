#include "animation/standard_exit_fx.h"

bool standard_exit_fx::ShowsBaseRows(FxBaseRows rows) const
{
    if (WholeText())
        return false;
    const FxParamTable* table = Params();
    return !table || table->Shows(rows);
}

void standard_exit_fx::ParamsToControls()
{
    if (ShowsBaseRows(kFxApplyRow))
        ShowApplyParams();
    if (ShowsBaseRows(kFxDisplayRow))
        ShowDisplayParam();
    if (const FxParamTable* table = Params())
        FxShowParams(*this, *table);
}

bool standard_exit_fx::ControlsToParams()
{
    if (WholeText())
        apply = kAll;
    if (ShowsBaseRows(kFxApplyRow))
        ReadApplyParams();
    if (ShowsBaseRows(kFxDisplayRow))
        ReadDisplayParam();
    if (const FxParamTable* table = Params())
        FxReadParamControls(*this, *table);
    return true;
}

void standard_exit_fx::CopyParams(const text_fx* source)
{
    const FxParamTable* table = Params();
    if (table && source)
        FxCopyParams(*this, *source, *table);
}

void standard_exit_fx::SetDefaults()
{
    if (const FxParamTable* table = Params()) {
        apply_delay = table->default_apply_delay;
        apply = table->default_apply;
        FxSetDefaults(*this, *table);
    }
}

bool standard_exit_fx::CreateControls(Window* window, Control* pane, const toolbox::Rect& origin)
{
    std::int16_t x = origin.left;
    std::int16_t y = origin.top;
    if (ShowsBaseRows(kFxApplyRow))
        CreateApplyControls(window, pane, x, y, true);
    if (ShowsBaseRows(kFxDisplayRow))
        CreateDisplayControls(window, pane, x, y);
    if (const FxParamTable* table = Params()) {
        x = origin.left;
        FxCreateParamControls(*this, window, pane, x, y, *table);
    }
    ParamsToControls();
    return true;
}

bool standard_exit_fx::DestroyControls()
{
    // Controls never made are left alone by Destroy, so this also holds
    // when the flags changed while the panel was shown.
    DestroyApplyControls();
    DestroyDisplayControls();
    FxDestroyParamControls(*this);
    return true;
}

bool standard_exit_fx::ReadXmlAttributes(const XmlElement& element, const XmlAttributes& attributes)
{
    ReadApplyAttributes(element, attributes);
    ReadDisplayAttribute(element, attributes);
    if (const FxParamTable* table = Params())
        FxReadParams(*this, element, attributes, *table);
    return true;
}

bool standard_exit_fx::WriteXmlAttributes(XmlWriter& writer)
{
    WriteApplyAttributes(writer);
    WriteDisplayAttribute(writer);
    if (const FxParamTable* table = Params())
        FxWriteParams(*this, writer, *table);
    return true;
}
