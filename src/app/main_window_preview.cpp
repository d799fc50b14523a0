// The main window's preview commands: the movie of every text or of one is
// built into the preview file and shown in the preview window, or in our
// own player program when the user prefers an external preview.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include "animation/swf_tag_helpers.h"
#include "app/app_settings.h"
#include "app/main_window.h"
#include "app/window_placement.h"
#include "core/file_ops.h"
#include "core/system_reason.h"
#include "core/text_encoding.h"
#include "ui/alert_box.h"

using namespace toolbox;

namespace {

constexpr int32_t kErrorTitle = 10000;
constexpr int32_t kNoTextSelected = 105;
constexpr int32_t kPreviewFailed = 106;
constexpr int32_t kPreviewNotBuilt = 107;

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

// The alert's second line when the player did not start: which program, and
// why, so that a user can see it is missing or not runnable.
std::wstring PlayerNotStarted(const Path& player, int spawn_error)
{
    std::string native;
    if (player.IsEmpty() || !player.GetNativePath(native))
        return L"The preview player could not be started: its program (quillet-player) cannot be found.";
    std::wstring reason;
    struct stat st { };
    if (stat(native.c_str(), &st) != 0)
        reason = SystemReason(errno);
    else if (!S_ISREG(st.st_mode))
        reason = L"It is not a program file.";
    else if (access(native.c_str(), X_OK) != 0)
        reason = L"It may not be run: it is not marked executable.";
    else
        reason = spawn_error != 0 ? SystemReason(spawn_error) : std::wstring(L"The system refused to start it.");
    return L"The preview player " + player.GetText() + L" could not be started. " + reason;
}

WindowPlace PlaceOf(Window& window)
{
    Rect bounds;
    window.GetBounds(bounds);
    return ::PlaceOf(bounds);
}

} // namespace

bool MainWindow::MakePreviewPath(std::wstring* why) { return previewPath.MakeTempPath(L"preview.swf", true, why); }

bool MainWindow::PreviewAll() { return PreviewText(-1); }

bool MainWindow::PreviewText(std::int32_t itemIndex)
{
    // A preview asked for while one is under way (Preview chosen while the
    // player still loads the movie before, or while a long build lets the
    // user's input in) waits for it and is made after it, the latest asked
    // for alone: begun inside the other's wait, it would end the movie that
    // wait is for and leave it waiting for good.
    if (previewing) {
        preview_asked = itemIndex;
        preview_asked_keeps_keyboard = preview_keeps_keyboard;
        return true;
    }
    previewing = true;
    const bool keeps_keyboard = preview_keeps_keyboard;
    bool shown = false;
    bool first = true;
    for (std::optional<std::int32_t> next = itemIndex; next;
         next = std::exchange(preview_asked, std::nullopt), first = false) {
        // One asked for meanwhile takes the keyboard or not as its own
        // asker would have.
        if (!first)
            preview_keeps_keyboard = preview_asked_keeps_keyboard;
        StopExternalPreview();
        std::wstring why;
        // Without a private folder at the start there was no place for the
        // movie: one that can be had now is used, else the alert says
        // where it was looked for.
        if (previewPath.IsEmpty() && !MakePreviewPath(&why)) {
            shown = false;
            AlertBox::ShowFormatted(window, kErrorTitle, kPreviewNotBuilt, {why});
            continue;
        }
        WriteErrorWatch watch;
        if (BuildPreview(previewPath, *next, false, &why)) {
            shown = ShowPreview();
            continue;
        }
        shown = false;
        // A value a pane refused has had its alert; a build that failed
        // says why here, with the system's reason when the disk gave one.
        if (!why.empty()) {
            std::string native;
            const int problem = WriteFailure(watch.Error(), previewPath.GetNativePath(native) ? native : std::string());
            if (problem != 0 && why.find(SystemReason(problem)) == std::wstring::npos)
                why = WithSystemReason(why, problem);
            AlertBox::ShowFormatted(window, kErrorTitle, kPreviewNotBuilt, {why});
        }
    }
    preview_keeps_keyboard = keeps_keyboard;
    previewing = false;
    return shown;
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
        errno = 0;
        if (!previewPath.GetNativePath(movie) || !player.LaunchApplication({movie}, &pid)) {
            const int spawn_error = errno;
            AlertBox::ShowFormatted(window, kErrorTitle, kPreviewFailed, {PlayerNotStarted(player, spawn_error)});
            return false;
        }
        preview_player = pid;
        preview_player_path = player;
        return true;
    }

    SwfFileHeaderInfo header;
    if (!ReadSwfHeader(previewPath, header)) {
        AlertBox::ShowFormatted(
            window, kErrorTitle, kPreviewFailed, {std::wstring(L"The movie made for it could not be read back.")});
        return false;
    }
    // A stage larger than the screen is shown scaled down, so the window's
    // frame, its close box included, stays on the screen.
    const Box screen = PreviewScreen();
    preview_window.SetScreen(screen);
    preview_window.SetSize(header.width / 20, header.height / 20);
    PlacePreviewWindow(screen);
    if (!preview_window.LoadMovie(previewPath, true, true, true)) {
        AlertBox::ShowFormatted(window, kErrorTitle, kPreviewFailed, {Utf8ToWide(preview_window.GetLastError())});
        return false;
    }
    // Shown, the window has the frame its window manager drew, which may be
    // larger than the one taken for it: fitted again to that.
    preview_window.SetSize(header.width / 20, header.height / 20);
    PlacePreviewWindow(screen);
    preview_window.Show(true);
    preview_window.BringToFront();
    // Asked for, the preview takes the keyboard: Escape and Ctrl+W close it
    // and the movie hears the keys at once.
    if (!preview_keeps_keyboard)
        preview_window.Activate(true);
    return true;
}

Box MainWindow::PreviewScreen()
{
    const WindowPlace now = PlaceOf(preview_window);
    const bool where_it_is
        = preview_window.IsVisible() || (preview_placed_at && *preview_placed_at != Point{now.x, now.y});
    return HomeScreen(GetScreenRects(), where_it_is ? now : PlaceOf(*this));
}

void MainWindow::PlacePreviewWindow(const Box& screen)
{
    const WindowPlace now = PlaceOf(preview_window);
    const FrameMargins frame = GetWindowFrameMargins(*preview_window.GetWindowRefPtr());
    const bool ours = preview_placed_at && *preview_placed_at == Point{now.x, now.y};
    if (preview_window.IsVisible() || (preview_placed_at && !ours)) {
        // Where it shows, or where the user put it: it stays, moved only as
        // far as its frame needs to lie on its screen.
        const WindowPlace place = KeptOnScreen(screen, now, frame);
        preview_window.MoveTo(int16_t(place.x), int16_t(place.y));
        if (ours)
            preview_placed_at = Point{place.x, place.y};
        return;
    }
    // Beside what it should not hide: the text list (its bounds are in the
    // window's content) and the palettes that are open.
    const WindowPlace main = PlaceOf(*this);
    Rect list;
    text_pane.GetList().GetBounds(list);
    const Box text_list{main.x + list.left, main.y + list.top, main.x + list.right, main.y + list.bottom};
    std::vector<Box> palettes;
    for (Window* palette :
        {static_cast<Window*>(&effect_palette), static_cast<Window*>(&effect_palette.GetPropertiesPalette())}) {
        if (palette->IsVisible())
            palettes.push_back(FrameOf(PlaceOf(*palette)));
    }
    const Point corner = PlacePreview(GetScreenRects(), main, text_list, palettes, now.width, now.height, frame);
    preview_window.MoveTo(int16_t(corner.x), int16_t(corner.y));
    preview_placed_at = corner;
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
