/*
 * Lets the user switch three installer items on or off and pick a file for each, all driven by one
 * table of control codes and member pointers. Load copies flags and paths out of the settings, and
 * the handlers then change only the page's own controls and paths. Nothing goes back to the
 * settings until Commit, which writes through the setters in the table.
 */
#include "app/publish_screen_saver_page.h"

#include "core/text_encoding.h"
#include "publish/installer_bundle.h"
#include "publish/publish_data.h"
#include "ui/alert_box.h"
#include "ui/file_dialog.h"
#include "ui/localized.h"

using toolbox::Code;

namespace {

constexpr int32_t kNoFileText = 8290;
constexpr int32_t kErrorTitle = 10000;

// The member pointers let the same loops read and write any of the items without naming them.
struct ItemRow {
    uint32_t box, text, button;
    bool screen_saver::*flag;
    Path screen_saver::*source;
    void (screen_saver::*set_flag)(bool);
    void (screen_saver::*set_source)(const Path&);
    bool pictures; // offer image files rather than text files
    const wchar_t* refusal; // the alert's first line for a file that cannot be used
};

// The rows must follow the order of the Item enum, since the same index also picks the entry of
// `items` and `paths`. An item added to the enum needs its row here: a row left out would be
// filled with zero codes and null member pointers.
constexpr ItemRow kItems[PublishScreenSaverPage::kItemCount] = {
    {Code("cPic"), Code("sPic"), Code("bPic"), &screen_saver::installer_custom_pic,
        &screen_saver::installer_custom_pic_src, &screen_saver::SetCustomPicture, &screen_saver::SetCustomPictureSource,
        true, L"This picture cannot be used as the installer's picture."},
    {Code("cRed"), Code("sRed"), Code("bRed"), &screen_saver::installer_readme, &screen_saver::installer_readme_src,
        &screen_saver::SetReadMe, &screen_saver::SetReadMeSource, false,
        L"This file cannot be used as the installer's read me."},
    {Code("cLic"), Code("sLic"), Code("bLic"), &screen_saver::installer_license, &screen_saver::installer_license_src,
        &screen_saver::SetLicense, &screen_saver::SetLicenseSource, false,
        L"This file cannot be used as the installer's licence."},
};

} // namespace

bool PublishScreenSaverPage::OnInit()
{
    for (int i = 0; i < kItemCount; ++i) {
        BindControl(kItems[i].box, &items[i].box);
        BindControl(kItems[i].text, &items[i].text);
        BindControl(kItems[i].button, &items[i].button);
    }
    return true;
}

bool PublishScreenSaverPage::OnCommand(uint32_t command, toolbox::Event*)
{
    for (int i = 0; i < kItemCount; ++i) {
        // The code a control was bound with in OnInit is also the command it is recognised by
        // here.
        if (command == kItems[i].box) {
            UpdateItem(i);
            return true;
        }
        if (command == kItems[i].button) {
            ChooseItem(i);
            return true;
        }
    }
    return false;
}

void PublishScreenSaverPage::Load(publish_data* settings)
{
    const screen_saver& saver = settings->saver;
    for (int i = 0; i < kItemCount; ++i) {
        // Copied even for an item that is off, so that Commit has a source to store if the user
        // switches it on without choosing a file.
        paths[i] = saver.*kItems[i].source;
        const bool on = saver.*kItems[i].flag;
        items[i].box.SetChecked(on, true);
        ShowItemPath(i, on ? &paths[i] : nullptr);
        UpdateItem(i);
    }
}

// Changes only what can be used; the path kept for the item and the text shown stay as they are,
// so switching off and on again loses no choice.
void PublishScreenSaverPage::UpdateItem(int item)
{
    const bool on = items[item].box.IsChecked();
    items[item].text.Enable(on);
    items[item].button.Enable(on);
}

void PublishScreenSaverPage::ShowItemPath(int item, const Path* path)
{
    items[item].text.SetText(path ? path->GetFullPath() : ui::LocalizedOrKey(kNoFileText), true);
}

void PublishScreenSaverPage::ChooseItem(int item)
{
    FileDialogOptions options;
    if (kItems[item].pictures)
        options.filters.AddImageTypes();
    else
        options.filters.AddTextTypes();
    OpenFileDialog dialog;
    FileDialogResult result;
    // Leaving the dialog without a file keeps the earlier path and its text.
    if (!dialog.Run(result, window, &options) || !result.chosen)
        return;
    const Path chosen(Utf8ToWide(result.first.string()));
    // A file the installer could not carry is refused here, where another
    // can still be chosen; the choice before it stays.
    const std::wstring problem = kItems[item].pictures ? InstallerPictureProblem(chosen) : InstallerTextProblem(chosen);
    // An empty text from the check means the file can be used; otherwise it is the reason, shown
    // as the alert's last line below the refusal and the path.
    if (!problem.empty()) {
        // The message goes in as an argument of "%ls", not as the format, so a percent sign in a
        // file name is shown as it is.
        AlertBox::ShowErrorText(window, ui::LocalizedOrKey(kErrorTitle), L"%ls",
            {std::wstring(kItems[item].refusal) + L"\n" + chosen.GetFullPath() + L"\n" + problem});
        return;
    }
    paths[item] = chosen;
    ShowItemPath(item, &paths[item]);
}

void PublishScreenSaverPage::Commit(publish_data* settings)
{
    screen_saver& saver = settings->saver;
    for (int i = 0; i < kItemCount; ++i) {
        const bool on = items[i].box.IsChecked();
        (saver.*kItems[i].set_flag)(on);
        // A switched-off item keeps the file it had.
        if (on)
            (saver.*kItems[i].set_source)(paths[i]);
    }
}
