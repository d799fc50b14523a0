/*
 * Carries the General preferences between the application's settings and the pane's controls:
 * OnInit binds the controls and fills both menus, Load shows the settings, and Save writes the
 * controls' state back into them.
 */
#include "app/general_prefs_pane.h"

#include <algorithm>
#include <string>

#include "app/app_settings.h"
#include "ui/ui_utilities.h"

using toolbox::Code;

namespace {

// The FLA versions of the menu's items, and their texts.
constexpr int32_t kFlaVersions[] = {5, 7};
// Text numbers follow the order of kFlaVersions: 4100 labels version 5, 4101 version 7.
constexpr int32_t kFirstFlaText = 4100;

} // namespace

bool GeneralPrefsPane::OnInit()
{
    BindControl(Code("mRcp"), &recent_menu);
    BindControl(Code("bDff"), &font_button);
    BindControl(Code("cFch"), &font_chooser_box);
    // Items left in the menu would shift the indexes, which Load and Save use as the capacity
    // itself.
    recent_menu.RemoveAll();
    for (int32_t n = 0; n <= RecentPathList::kMaxCapacity; ++n)
        recent_menu.AppendItem(std::to_wstring(n));
    BindControl(Code("cExp"), &external_preview_box);
    BindControl(Code("mFla"), &fla_menu);
    fla_menu.RemoveAll();
    for (size_t i = 0; i < std::size(kFlaVersions); ++i)
        fla_menu.AppendLocalizedItem(kFirstFlaText + int32_t(i));
    // The choice is kept, but there is no system font panel to choose.
    font_chooser_box.Enable(GetUseFontPanel());
    return true;
}

void GeneralPrefsPane::Load(const AppSettings& settings)
{
    // A stored capacity outside the menu shows as the nearest end: -3 selects 0.
    recent_menu.SetSelected(std::clamp(settings.recent_projects.capacity, 0, RecentPathList::kMaxCapacity));
    font_button.SetFont(settings.default_font, true);
    external_preview_box.SetChecked(settings.use_external_preview, true);
    font_chooser_box.SetChecked(settings.use_default_system_font_chooser, true);
    // Any version but 7 shows as the first item, so a stored 6 is saved back as 5.
    fla_menu.SetSelected(settings.min_fla_version == kFlaVersions[1] ? 1 : 0);
}

void GeneralPrefsPane::Save(AppSettings& settings)
{
    const int32_t length = recent_menu.GetSelected();
    // With no item selected, the stored capacity stays.
    if (length >= 0)
        settings.recent_projects.capacity = length;
    settings.default_font = *font_button.GetFont();
    settings.use_external_preview = external_preview_box.IsChecked();
    settings.use_default_system_font_chooser = font_chooser_box.IsChecked();
    const int32_t fla = fla_menu.GetSelected();
    if (fla >= 0 && fla < int32_t(std::size(kFlaVersions)))
        settings.min_fla_version = kFlaVersions[fla];
}
