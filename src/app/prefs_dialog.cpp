/*
 * Puts three settings panes behind one tab control and moves values between them and the given
 * AppSettings. OnInit attaches the panes, adds them as tabs and loads them. OK saves all three
 * before the dialog ends; the other command ends it with nothing saved.
 */
#include "app/prefs_dialog.h"

#include "app/app_settings.h"
#include "ui/nib_file.h"

using toolbox::Code;

PrefsDialog::PrefsDialog(AppSettings* edited)
    : settings(edited)
{
}

bool PrefsDialog::OnInit()
{
    BindControl(Code("tbPf"), &tab_control);
    Window* const panes[] = {&general, &updates, &components};
    // Both loops pair a pane with its id by index, so this list must keep the order of panes.
    constexpr int32_t kPaneIds[] = {GeneralPrefsPane::kPaneId, UpdatePrefsPane::kPaneId, ComponentsPrefsPane::kPaneId};
    for (size_t i = 0; i < std::size(panes); ++i)
        panes[i]->AttachToControl(GetNibRef(), kPaneIds[i], window, kPaneIds[i]);
    for (size_t i = 0; i < std::size(panes); ++i)
        tab_control.AddPane(panes[i], kPaneIds[i]);
    tab_control.SelectTab(0, true);
    LoadPanes();
    return true;
}

void PrefsDialog::LoadPanes()
{
    general.Load(*settings);
    updates.Load(*settings);
    components.Load(*settings);
}

void PrefsDialog::SavePanes()
{
    general.Save(*settings);
    updates.Save(*settings);
    components.Save(*settings);
}

bool PrefsDialog::OnCommand(uint32_t command, toolbox::Event*)
{
    if (command == Code("not!")) {
        EndDialog(int32_t(command));
        return true;
    }
    if (command == Code("ok  ")) {
        SavePanes();
        EndDialog(int32_t(command));
        return true;
    }
    return false;
}
