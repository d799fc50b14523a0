/*
 * Drives an exit effect's panel and defaults from its parameter table. The whole-text flag makes
 * ShowsBaseRows refuse every base row, and reading the panel then sets apply to kAll.
 */
#include "animation/standard_exit_fx.h"

bool standard_exit_fx::ShowsBaseRows(FxBaseRows rows) const
{
    return !WholeText() && param_table_fx::ShowsBaseRows(rows);
}

void standard_exit_fx::ParamsToControls()
{
    ShowBaseRows();
    ShowOwnRows();
}

bool standard_exit_fx::ControlsToParams()
{
    if (WholeText())
        apply = kAll;
    ReadBaseRows();
    ReadOwnRows();
    return true;
}

void standard_exit_fx::SetDefaults()
{
    // Without a table the current values stay.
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
    CreateBaseRows(window, pane, x, y);
    // The own rows start at the left edge again, while y is carried on.
    x = origin.left;
    CreateOwnRows(window, pane, x, y);
    // Filled last, once the controls exist.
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
