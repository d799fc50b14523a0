/*
 * Ties one check box to the stored update setting and answers one button with a version check on
 * the spot. OnInit binds the box that Load fills and Save reads, while CheckNow consults neither
 * the box nor the settings.
 */
#include "app/update_prefs_pane.h"

#include "app/app_settings.h"
#include "app/app_version.h"
#include "core/update_check.h"
#include "ui/alert_box.h"
#include "ui/ui_utilities.h"

using toolbox::Code;

namespace {

constexpr int32_t kErrorTitle = 10000;
constexpr int32_t kCheckFailedText = 10011;
constexpr int32_t kUpToDateText = 10012;
constexpr int32_t kNewerText = 10013;
constexpr int32_t kUpdateTitle = 10014;

} // namespace

bool UpdatePrefsPane::OnInit()
{
    BindControl(Code("cUpd"), &check_box);
    return true;
}

bool UpdatePrefsPane::OnCommand(uint32_t command, toolbox::Event*)
{
    if (command != Code("bUpd"))
        return false;
    CheckNow();
    return true;
}

void UpdatePrefsPane::Load(const AppSettings& settings) { check_box.SetChecked(settings.check_software_updates, true); }

void UpdatePrefsPane::Save(AppSettings& settings) { settings.check_software_updates = check_box.IsChecked(); }

void UpdatePrefsPane::CheckNow()
{
    UpdateCheck check;
    bool answered = false;
    {
        // The inner block ends the life of busy before an alert opens; answered is declared
        // outside so that it outlasts the block.
        BusyCursor busy;
        answered = check.Check(kAppProductCode, kAppVersionMajor, kAppVersionMinor);
    }
    if (!answered)
        AlertBox::ShowFormatted(window, kErrorTitle, kCheckFailedText);
    else
        AlertBox::ShowFormatted(window, kUpdateTitle, check.IsNewer() ? kNewerText : kUpToDateText);
}
