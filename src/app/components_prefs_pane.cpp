/*
 * Edits the folder of the publishing components and shows which of them are found with it. Load
 * copies the setting into the pane, choosing a folder or going back to the default changes just
 * that copy, and Save writes it back. Load and both changes end in ShowComponents, so the list
 * matches the folder being edited, not the one last saved.
 */
#include "app/components_prefs_pane.h"

#include "app/app_settings.h"
#include "core/text_encoding.h"
#include "publish/publish_components.h"
#include "ui/alert_box.h"
#include "ui/file_dialog.h"
#include "ui/localized.h"

using toolbox::Code;

namespace {

constexpr int32_t kFoundText = 4110;
constexpr int32_t kMissingText = 4111;
constexpr int32_t kChooseMessage = 4112;
constexpr uint32_t kListCodes[ComponentsPrefsPane::kListLength]
    = {Code("sCp0"), Code("sCp1"), Code("sCp2"), Code("sCp3"), Code("sCp4")};
// ShowComponents turns a row's index into a PublishComponent, so rows, control codes and
// components must stay equal in number.
static_assert(ComponentsPrefsPane::kListLength == kPublishComponentCount);

} // namespace

bool ComponentsPrefsPane::OnInit()
{
    BindControl(Code("sCpf"), &folder_text);
    for (int i = 0; i < kListLength; ++i)
        BindControl(kListCodes[i], &list[i]);
    return true;
}

bool ComponentsPrefsPane::OnCommand(uint32_t command, toolbox::Event*)
{
    if (command == Code("bCpf"))
        ChooseFolder();
    else if (command == Code("bCpd"))
        UseDefault();
    else
        return false;
    return true;
}

void ComponentsPrefsPane::Load(const AppSettings& settings)
{
    folder = settings.publish_components_folder;
    ShowComponents();
}

void ComponentsPrefsPane::Save(AppSettings& settings) { settings.publish_components_folder = folder; }

void ComponentsPrefsPane::ChooseFolder()
{
    FileDialogOptions options;
    options.message = ui::LocalizedOrKey(kChooseMessage);
    ChooseFolderDialog dialog;
    FileDialogResult result;
    // A cancelled dialog leaves the folder and the list as they were.
    if (!dialog.Run(result, window, &options) || !result.chosen)
        return;
    folder = Utf8ToWide(result.first.string());
    ShowComponents();
}

void ComponentsPrefsPane::UseDefault()
{
    // Kept empty rather than filled with the default's path, since an empty setting is what stands
    // for the default.
    folder.clear();
    ShowComponents();
}

void ComponentsPrefsPane::ShowComponents()
{
    const Path setting(folder);
    folder_text.SetText(PublishComponentsFolder(setting).GetFullPath(), true);
    for (int i = 0; i < kListLength; ++i) {
        const auto which = PublishComponent(i);
        const bool found = FindPublishComponent(which, setting).found;
        list[i].SetText(
            AlertBox::Format(ui::LocalizedOrKey(found ? kFoundText : kMissingText), {PublishComponentTitle(which)}),
            true);
    }
}
