/*
 * Moves the output folder, the publish switches, the file names and the default-names switch
 * between a publish_data and the tab's controls. kRows ties an output to its check box, name field
 * and refusal text, and its row index is also the index into name_fields and publish_boxes. Load
 * comes first and keeps the record for later use. Validate only checks and Commit stores without
 * checking, so Commit relies on Validate having passed. The default-names switch alone reaches the
 * record before Commit.
 */
#include "app/publish_formats_page.h"

#include <algorithm>

#include "core/text_encoding.h"
#include "publish/publish_data.h"
#include "ui/alert_box.h"
#include "ui/file_dialog.h"

using toolbox::Code;

namespace {

constexpr int32_t kErrorTitle = 10001;
// Shown with the refused name.
constexpr int32_t kNotAFileNameText = 8030;
// A field is read as the settings' buffer would hold it.
constexpr size_t kFieldBuffer = 256;

struct OutputRow {
    uint32_t box, field;
    PublishOutput output;
    int32_t empty_name_text;
};

// In the order the page checks them.
constexpr OutputRow kRows[PublishFormatsPage::kOutputCount] = {
    {Code("cSwf"), Code("eSwf"), kPublishSwf, 8000},
    {Code("cHtm"), Code("eHtm"), kPublishHtml, 8001},
    {Code("cMpj"), Code("eMpj"), kPublishMacProjector, 8002},
    {Code("cWpj"), Code("eWpj"), kPublishWinProjector, 8003},
    {Code("cMov"), Code("eMov"), kPublishQuickTime, 8004},
    {Code("cSsv"), Code("eSsv"), kPublishScreenSaver, 8005},
    {Code("cSvi"), Code("eSvi"), kPublishInstaller, 8006},
};

// The outputs are written into the chosen folder under these names, so a
// name must stay a single entry of that folder.
bool IsSingleComponent(const std::wstring& name)
{
    // The length 2 puts the NUL into the searched set; without it the literal would end at the
    // slash. For "a/b" the search finds position 1 and the name is refused. An empty name passes,
    // so Validate looks for that separately.
    return name != L"." && name != L".." && name.find_first_of(std::wstring(L"/\0", 2)) == std::wstring::npos;
}

} // namespace

bool PublishFormatsPage::OnInit()
{
    BindControl(Code("sPth"), &folder_text);
    for (int i = 0; i < kOutputCount; ++i) {
        BindControl(kRows[i].field, &name_fields[i]);
        BindControl(kRows[i].box, &publish_boxes[i]);
    }
    BindControl(Code("cDfn"), &default_names);
    return true;
}

bool PublishFormatsPage::OnCommand(uint32_t command, toolbox::Event*)
{
    if (command == Code("bBrw")) {
        ChooseFolder();
    } else if (command == Code("cDfn")) {
        ApplyDefaultNames();
    } else {
        for (int i = 0; i < kOutputCount; ++i) {
            if (command == kRows[i].box)
                UpdateNameField(i);
        }
    }
    return true;
}

void PublishFormatsPage::Load(publish_data* data)
{
    settings = data;
    folder.AssignFull(data->OutputFolder());
    folder_text.SetText(folder.GetFullPath(), true);
    for (int i = 0; i < kOutputCount; ++i) {
        publish_boxes[i].SetChecked(data->IsPublished(kRows[i].output), true);
        name_fields[i].SetText(data->FileName(kRows[i].output), true);
    }
    default_names.SetChecked(data->UsesDefaultNames(), true);
    // Comes last because it reads the check boxes filled above to decide which name fields are
    // enabled.
    ApplyDefaultNames();
}

void PublishFormatsPage::ApplyDefaultNames()
{
    // The check box reaches the settings at once, so that the fields can show
    // the names made from the base name.
    const bool on = default_names.IsChecked();
    if (settings)
        settings->SetUseDefaultNames(on);
    for (int i = 0; i < kOutputCount; ++i) {
        // With the switch off the text is left alone, so the names made from the base name stay in
        // the fields as a start for editing.
        if (on && settings)
            name_fields[i].SetText(settings->FileName(kRows[i].output), true);
        UpdateNameField(i);
    }
}

void PublishFormatsPage::UpdateNameField(int output)
{
    if (output < 0 || output >= kOutputCount)
        return;
    name_fields[output].Enable(publish_boxes[output].IsChecked() && !default_names.IsChecked());
}

void PublishFormatsPage::ChooseFolder()
{
    // The dialog starts where the files go now; while that folder is gone,
    // where they go by default.
    FileDialogOptions options;
    const Path start = folder.IsFolder() ? folder : Path::GetDesktopFolder();
    std::string native;
    if (!start.IsEmpty() && start.GetNativePath(native))
        options.start_folder = native;
    ChooseFolderDialog dialog;
    FileDialogResult result;
    if (!dialog.Run(result, window, &options) || !result.chosen)
        return;
    // Only the page's own copy changes here; the record keeps its folder until Commit.
    folder.AssignFull(Path(Utf8ToWide(result.first.string())));
    folder_text.SetText(folder.GetFullPath(), true);
}

bool PublishFormatsPage::Validate()
{
    // An empty name matters only for an output that is to be published, and all rows pass this
    // test before the form of a name is looked at.
    for (int i = 0; i < kOutputCount; ++i) {
        if (publish_boxes[i].IsChecked() && name_fields[i].GetTextLength() == 0) {
            AlertBox::ShowFormatted(window, kErrorTitle, kRows[i].empty_name_text);
            return false;
        }
    }
    // Names of unpublished outputs are checked too, since Commit stores the name of every row.
    for (int i = 0; i < kOutputCount; ++i) {
        const std::wstring name = name_fields[i].GetText();
        if (!name.empty() && !IsSingleComponent(name)) {
            AlertBox::ShowFormatted(window, kErrorTitle, kNotAFileNameText, {name});
            return false;
        }
    }
    return true;
}

void PublishFormatsPage::Commit(publish_data* data)
{
    data->SetOutputFolder(folder);
    for (int i = 0; i < kOutputCount; ++i)
        data->SetPublish(kRows[i].output, publish_boxes[i].IsChecked());
    for (int i = 0; i < kOutputCount; ++i) {
        std::wstring name = name_fields[i].GetText();
        // Keeps at most 255 characters, one less than the buffer: a name of 300 is cut to 255, a
        // shorter one is unchanged.
        name.resize(std::min(name.size(), kFieldBuffer - 1));
        data->SetFileName(kRows[i].output, name);
    }
    data->SetUseDefaultNames(default_names.IsChecked());
}
