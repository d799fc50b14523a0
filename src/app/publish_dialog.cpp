#include "app/publish_dialog.h"

#include "app/app_settings.h"
#include "app/publish_progress_window.h"
#include "publish/publish_data.h"
#include "ui/nib_file.h"

using toolbox::Code;

namespace {

// The pages' pane numbers, in tab order; each is also its page's dialog
// number.
constexpr int32_t kPaneIds[] = {
    PublishFormatsPage::kPaneId,
    PublishHtmlPage::kPaneId,
    PublishQuickTimePage::kPaneId,
    PublishProjectorsPage::kPaneId,
    PublishScreenSaverPage::kPaneId,
};

} // namespace

PublishDialog::PublishDialog(publish_data* data)
    : settings(data)
{
}

std::array<PublishPage*, 5> PublishDialog::Pages()
{
    return {&formats_page, &html_page, &quicktime_page, &projectors_page, &screen_saver_page};
}

bool PublishDialog::OnInit()
{
    BindControl(Code("tbPb"), &tab_control);
    const auto pages = Pages();
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i]->AttachToControl(GetNibRef(), kPaneIds[i], window, kPaneIds[i]);
    for (size_t i = 0; i < pages.size(); ++i)
        tab_control.AddPane(pages[i], kPaneIds[i]);
    LoadPages();
    tab_control.SelectTab(0, true);
    return true;
}

void PublishDialog::LoadPages()
{
    for (PublishPage* page : Pages())
        page->Load(settings);
}

bool PublishDialog::ValidatePages()
{
    const auto pages = Pages();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i]->Validate())
            continue;
        // The refusal named a field, perhaps on a page not shown: its page
        // comes to the front with the keyboard in it, to be typed again.
        if (EditText* field = pages[i]->RefusedField()) {
            tab_control.SelectTab(int32_t(i), true);
            field->TakeFocus();
        }
        return false;
    }
    return true;
}

bool PublishDialog::CommitPages()
{
    if (!ValidatePages())
        return false;
    for (PublishPage* page : Pages())
        page->Commit(settings);
    return true;
}

bool PublishDialog::OnCommand(uint32_t command, toolbox::Event*)
{
    if (command == Code("ok  ")) {
        if (CommitPages())
            EndDialog(int32_t(command));
        return true;
    }
    if (command == Code("not!")) {
        EndDialog(int32_t(command));
        return true;
    }
    if (command == Code("bPbl")) {
        PublishNow();
        return true;
    }
    return false;
}

void PublishDialog::PublishNow()
{
    if (!CommitPages())
        return;
    // What the run fills in for itself stays out of the project's settings.
    publish_data run = *settings;
    run.components_folder = Path(AppSettings::Get().publish_components_folder);
    PublishProgressWindow progress(window);
    PublishTargets targets;
    targets.progress = &progress;
    if (publish_data::Publish(targets, run, window))
        BringToFront();
}
