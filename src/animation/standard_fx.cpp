/*
 * Gives entry effects their shared panel, defaults and unit placement, driven by the effect's
 * parameter table. Creating, showing and reading follow the same sequence of base rows, own rows
 * and exit group, except that showing and reading take the exit group before the own rows.
 */
#include "animation/standard_fx.h"

#include "animation/none_out_effect.h"

bool standard_fx::OnCommand(std::uint32_t command, toolbox::Event*) { return OnOutFxCommand(command); }

void standard_fx::ParamsToControls()
{
    ShowBaseRows();
    if (ShowsBaseRows(kFxExitRows))
        ShowOutFxParams();
    ShowOwnRows();
}

bool standard_fx::ControlsToParams()
{
    ReadBaseRows();
    if (ShowsBaseRows(kFxExitRows))
        ReadOutFxParams();
    ReadOwnRows();
    return true;
}

void standard_fx::SetDefaults()
{
    // An effect without a table keeps its apply settings and parameters but still gets the new
    // exit effect.
    if (const FxParamTable* table = Params()) {
        apply_delay = table->default_apply_delay;
        FxSetDefaults(*this, *table);
        // Assigned after FxSetDefaults, so the table's apply value is the one that stands.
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
    CreateBaseRows(window, pane, x, y);
    x = origin.left;
    CreateOwnRows(window, pane, x, y);
    if (ShowsBaseRows(kFxExitRows)) {
        // The table's distance replaces the gap: 8 leaves y alone, 20 moves the exit group down by
        // 12.
        const FxParamTable* table = Params();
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
    // Runs without asking ShowsBaseRows, so the teardown does not depend on which rows the table
    // names.
    DestroyApplyControls();
    DestroyDisplayControls();
    DestroyOutFxControls();
    FxDestroyParamControls(*this);
    return true;
}
