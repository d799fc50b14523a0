#include "ui/replace_dialog.h"

#include <algorithm>
#include <system_error>

#include "core/text_encoding.h"
#include "platform/toolbox/input.h"

using toolbox::Code;
using toolbox::Rect;

namespace {

// Rectangles are given as left, top, right, bottom.
Rect LTRB(int16_t left, int16_t top, int16_t right, int16_t bottom) { return Rect{top, left, bottom, right}; }

void SmallFont(Control& control)
{
    if (*control.GetControlHandle())
        toolbox::SetControlFontStyle(*control.GetControlHandle(), true, 0);
}

constexpr size_t kMessageLimit = 256;

} // namespace

bool ReplaceDialog::OnInit()
{
    const bool four = mode == kReplaceFourControls;
    std::wstring name, folder;
    if (path) {
        name = Utf8ToWide(path->filename().string());
        folder = Utf8ToWide(path->parent_path().string());
    }
    // The whole folder is named, so nobody replaces a file without seeing
    // where it lies; a folder too long for the message loses its middle,
    // never the name or the folder's own end.
    const std::wstring head = L"The item \"" + name + L"\" in ";
    const std::wstring tail = L" already exists. Replace it?";
    if (head.size() + folder.size() + tail.size() > kMessageLimit) {
        const size_t room
            = kMessageLimit > head.size() + tail.size() + 1 ? kMessageLimit - head.size() - tail.size() - 1 : 0;
        const size_t keep_end = std::min(folder.size(), room - room / 3);
        folder = folder.substr(0, room - keep_end) + L"\u2026" + folder.substr(folder.size() - keep_end);
    }
    std::wstring text = head + folder + tail;
    if (text.size() > kMessageLimit)
        text.resize(kMessageLimit);
    bool ok = message.Create(this, Code("sMsg"), LTRB(20, 20, 370, 59), text);
    SmallFont(message);
    // A long folder (or name) breaks where the box ends, and the sheet grows
    // downward until the question shows whole.
    if (ok)
        message.SetWrapping(true);
    if (four) {
        ok = apply_to_all.Create(this, Code("cAll"), LTRB(20, 95, 104, 109), L"Apply To All") && ok;
        SmallFont(apply_to_all);
    }
    ok = dont_replace_button.Create(
             this, Code("bDnt"), four ? LTRB(123, 94, 222, 111) : LTRB(194, 94, 293, 111), L"Don't Replace")
        && ok;
    SmallFont(dont_replace_button);
    if (four) {
        ok = stop_button.Create(this, Code("bStp"), LTRB(245, 94, 293, 111), L"Stop") && ok;
        SmallFont(stop_button);
    }
    ok = replace_button.Create(this, Code("ok  "), LTRB(307, 94, 370, 111), L"Replace") && ok;
    SmallFont(replace_button);
    // Escape keeps the file: it stops the whole series where there is one.
    PushButton& keep = four ? stop_button : dont_replace_button;
    if (ok && *keep.GetControlHandle())
        toolbox::SetWindowCancelButton(window, *keep.GetControlHandle());
    // Return replaces; the focus starts on Replace too, so that Space, which
    // presses the focused button, answers the same, and Tab moves on from
    // there.
    if (ok && *replace_button.GetControlHandle()) {
        toolbox::SetWindowDefaultButton(window, *replace_button.GetControlHandle());
        toolbox::SetFocus(window, *replace_button.GetControlHandle());
    }
    return ok;
}

bool ReplaceDialog::OnCommand(uint32_t command, toolbox::Event*)
{
    // Without the box (the two-button form) it counts as off.
    const bool all = *apply_to_all.GetControlHandle() && apply_to_all.IsChecked();
    if (command == Code("bStp"))
        return EndDialog(kStopReplacing);
    if (command == Code("ok  "))
        return EndDialog(all ? kReplaceAll : kReplace);
    if (command == Code("bDnt"))
        return EndDialog(all ? kDontReplaceAll : kDontReplace);
    return false;
}

int32_t ConfirmReplace(const std::filesystem::path& path, toolbox::WindowRef parent, uint32_t mode)
{
    // Anything at the name counts, a link whose target is gone included: a
    // save replaces the entry itself, never what a link points to, so the
    // question must come whatever the link leads to.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (status.type() == std::filesystem::file_type::not_found
        || (error && status.type() == std::filesystem::file_type::none))
        return -1;
    ReplaceDialog dialog(&path, mode);
    if (!dialog.Create(100, 100, 390, 131, kWindowFlagSheet, parent))
        return -1;
    return dialog.RunModal();
}
