// The main window's preview commands: the movie of every text or of one is
// built into the preview file and shown in the preview window, or in our
// own player program when the user prefers an external preview.
#include <chrono>
#include <filesystem>
#include <thread>

#include "animation/swf_tag_helpers.h"
#include "app/app_settings.h"
#include "app/main_window.h"
#include "core/text_encoding.h"
#include "ui/alert_box.h"

using namespace toolbox;

namespace {

constexpr int32_t kErrorTitle = 10000;
constexpr int32_t kNoTextSelected = 105;
constexpr int32_t kPreviewFailed = 106;

// How long a player asked to quit may take before it is ended by force.
constexpr auto kPlayerQuitWait = std::chrono::seconds(5);

// Waits while the process runs, handling events meanwhile so the windows
// stay alive; false when it still runs at the deadline.
bool WaitForEnd(pid_t pid, std::chrono::steady_clock::duration limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Path::IsApplicationRunning(pid)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        if (!RunPendingEvents())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

bool MainWindow::PreviewAll() { return PreviewText(-1); }

bool MainWindow::PreviewText(std::int32_t itemIndex)
{
    StopExternalPreview();
    if (!BuildPreview(previewPath, itemIndex, false))
        return false;
    return ShowPreview();
}

bool MainWindow::PreviewSelected()
{
    const int32_t selected = text_pane.GetSelectedIndex();
    if (selected < 0) {
        AlertBox::ShowFormatted(window, kErrorTitle, kNoTextSelected);
        return false;
    }
    return PreviewText(selected);
}

bool MainWindow::ShowPreview()
{
    if (AppSettings::Get().use_external_preview) {
        const Path player = ExternalPlayerPath();
        std::string movie;
        pid_t pid = 0;
        if (!previewPath.GetNativePath(movie) || !player.LaunchApplication({movie}, &pid)) {
            AlertBox::ShowFormatted(
                window, kErrorTitle, kPreviewFailed, {std::wstring(L"The preview player could not be started.")});
            return false;
        }
        preview_player = pid;
        preview_player_path = player;
        return true;
    }

    SwfFileHeaderInfo header;
    if (!ReadSwfHeader(previewPath, header))
        return false;
    preview_window.SetSize(header.width / 20, header.height / 20);
    if (!preview_window.LoadMovie(previewPath, true, true, true)) {
        AlertBox::ShowFormatted(window, kErrorTitle, kPreviewFailed, {Utf8ToWide(preview_window.GetLastError())});
        return false;
    }
    preview_window.Show(true);
    preview_window.BringToFront();
    return true;
}

bool MainWindow::StopExternalPreview()
{
    if (preview_player == 0)
        return true;
    const pid_t pid = preview_player;
    preview_player = 0;
    // Only the process we started, and only while it still runs our player.
    if (preview_player_path.QuitApplication(pid) && !WaitForEnd(pid, kPlayerQuitWait)) {
        preview_player_path.KillApplication(pid);
        WaitForEnd(pid, std::chrono::seconds(1));
    }
    return true;
}

Path MainWindow::ExternalPlayerPath() const
{
    // The player program lies beside the application's own.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return Path();
    return Path(Utf8ToWide((self.parent_path() / "quillet-player").string()));
}
