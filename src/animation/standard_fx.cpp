#include "animation/standard_fx.h"

#include "animation/none_out_effect.h"

bool standard_fx::ShowsBaseRows(FxBaseRows rows) const
{
    const FxParamTable* table = Params();
    return !table || table->Shows(rows);
}

bool standard_fx::OnCommand(std::uint32_t command, toolbox::Event*) { return OnOutFxCommand(command); }

void standard_fx::ParamsToControls()
{
    if (ShowsBaseRows(kFxApplyRow))
        ShowApplyParams();
    if (ShowsBaseRows(kFxDisplayRow))
        ShowDisplayParam();
    if (ShowsBaseRows(kFxExitRows))
        ShowOutFxParams();
    if (const FxParamTable* table = Params())
        FxShowParams(*this, *table);
}

bool standard_fx::ControlsToParams()
{
    // A row the panel does not show keeps its value.
    if (ShowsBaseRows(kFxApplyRow))
        ReadApplyParams();
    if (ShowsBaseRows(kFxDisplayRow))
        ReadDisplayParam();
    if (ShowsBaseRows(kFxExitRows))
        ReadOutFxParams();
    if (const FxParamTable* table = Params())
        FxReadParamControls(*this, *table);
    return true;
}

void standard_fx::CopyParams(const text_fx* source)
{
    const FxParamTable* table = Params();
    if (table && source)
        FxCopyParams(*this, *source, *table);
}

void standard_fx::SetDefaults()
{
    if (const FxParamTable* table = Params()) {
        apply_delay = table->default_apply_delay;
        FxSetDefaults(*this, *table);
        apply = table->default_apply;
    }
    SetOutFx(new NoneOutEffect);
}

FlaLayer* standard_fx::PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
    std::int32_t x, std::int32_t y, FlaTimeline* timeline)
{
    return PlaceLetterFla(item, index, glyph, start, x, y, timeline, false);
}

std::uint16_t standard_fx::PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
    std::int32_t x, std::int32_t y, SwfFileWriter* writer)
{
    return PlaceLetterSwf(item, index, glyph, start, x, y, writer, false);
}

bool standard_fx::CreateControls(Window* window, Control* pane, const toolbox::Rect& origin)
{
    std::int16_t x = origin.left;
    std::int16_t y = origin.top;
    if (ShowsBaseRows(kFxApplyRow))
        CreateApplyControls(window, pane, x, y, true);
    if (ShowsBaseRows(kFxDisplayRow))
        CreateDisplayControls(window, pane, x, y);
    const FxParamTable* table = Params();
    if (table) {
        x = origin.left;
        FxCreateParamControls(*this, window, pane, x, y, *table);
    }
    if (ShowsBaseRows(kFxExitRows)) {
        // Rows leave the row gap (8) below them; some panels leave more.
        if (table)
            y = static_cast<std::int16_t>(y + table->exit_rows_below - 8);
        x = origin.left;
        CreateOutFxControls(window, pane, x, y);
    }
    ParamsToControls();
    return true;
}

bool standard_fx::DestroyControls()
{
    DestroyApplyControls();
    DestroyDisplayControls();
    DestroyOutFxControls();
    FxDestroyParamControls(*this);
    return true;
}

bool standard_fx::ReadXmlAttributes(const XmlElement& element, const XmlAttributes& attributes)
{
    ReadApplyAttributes(element, attributes);
    ReadDisplayAttribute(element, attributes);
    if (const FxParamTable* table = Params())
        FxReadParams(*this, element, attributes, *table);
    return true;
}

bool standard_fx::WriteXmlAttributes(XmlWriter& writer)
{
    WriteApplyAttributes(writer);
    WriteDisplayAttribute(writer);
    if (const FxParamTable* table = Params())
        FxWriteParams(*this, writer, *table);
    return true;
}
