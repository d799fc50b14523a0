#include "app/swf_preview_window.h"

#include <cstdio>
#include <vector>

#include "core/text_encoding.h"
#include "platform/player/player_movie.h"
#include "platform/player/url_policy.h"

using namespace toolbox;

SwfPreviewWindow::SwfPreviewWindow() = default;

SwfPreviewWindow::~SwfPreviewWindow()
{
    if (host && loaded)
        host->Unload();
}

bool SwfPreviewWindow::OnInit()
{
    // The preview may come up on its own as the user works elsewhere
    // (choosing effects with the arrow keys, say): it shows without taking
    // the keyboard from there. A preview the user asks for is activated.
    SetWindowShowsInactive(window, true);
    // A movie plays on in a preview put out of sight: Escape and Ctrl+W end
    // it from the keyboard, whatever the movie does with keys.
    SetWindowClosesOnKeys(window, true);
    return true;
}

PlayerHost* SwfPreviewWindow::GetHost()
{
    // Made on first use: the web engine starts only when the user previews.
    if (!host) {
        host = MakePlayerHost();
        // What a movie asks to open goes past the URL policy and never into
        // the view.
        host->SetUrlHandler([](const std::string& url) { url_policy::Open(url); });
    }
    return host.get();
}

bool SwfPreviewWindow::OnClose()
{
    Hide();
    StopTimer();
    return true;
}

bool SwfPreviewWindow::OnSize(int32_t width, int32_t height)
{
    ControlRef pane = nullptr;
    if (GetControlByID(window, kPlayerPane, &pane) == noErr && pane)
        SizeControl(pane, int16_t(width), int16_t(height));
    if (host)
        host->Resize(width, height);
    return false;
}

bool SwfPreviewWindow::SetSize(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 || width > player_movie::kMaxStagePixels || height > player_movie::kMaxStagePixels)
        return false;
    Rect bounds;
    GetBounds(bounds);
    const Box screen = fit_screen ? *fit_screen : HomeScreen(GetScreenRects(), PlaceOf(bounds));
    const ContentSize shown = FitPreview(screen, width, height, GetWindowFrameMargins(window));
    // The window's resize event sizes the pane and the player.
    return Window::SetSize(int16_t(shown.width), int16_t(shown.height));
}

bool SwfPreviewWindow::Fail(std::string reason)
{
    last_error = std::move(reason);
    return false;
}

bool SwfPreviewWindow::LoadMovie(const Path& path, bool resize, bool show, bool startTimer)
{
    StopTimer();
    last_error.clear();
    if (!GetHost())
        return Fail("The preview has no player.");

    int32_t width = 0, height = 0;
    switch (player_movie::ReadStage(path, &width, &height)) {
    case player_movie::StageResult::kNotSwf: return Fail("The file is not an SWF movie.");
    case player_movie::StageResult::kBadStage: return Fail("The movie's stage size is not one the preview can show.");
    case player_movie::StageResult::kOk: break;
    }
    if (resize)
        SetSize(width, height);

    if (loaded) {
        host->Unload();
        loaded = false;
    }

    // The movie goes to the player whole, from memory, read once.
    std::vector<std::uint8_t> movie;
    switch (player_movie::ReadBytes(path, &movie)) {
    case player_movie::BytesResult::kUnreadable: return Fail("The movie file cannot be read.");
    case player_movie::BytesResult::kTooLarge: return Fail("The movie file is too large to preview.");
    case player_movie::BytesResult::kOk: break;
    }

    // The view needs a window to live in before its page loads.
    const bool was_visible = IsVisible();
    if (show) {
        Show(true);
        EmbedView();
    }
    std::string reason;
    // Only the bare name goes with the bytes: the player learns no folder.
    const std::string name = WideToUtf8Lossy(path.GetFileName());
    // The player scales the stage to the window it was fitted into.
    int32_t shown_width = width, shown_height = height;
    if (resize)
        GetSize(shown_width, shown_height);
    if (!host->Load(movie, name, shown_width, shown_height, reason)) {
        if (show && !was_visible)
            Hide();
        return Fail(reason.empty() ? "The player refused the movie." : reason);
    }
    loaded = true;
    movie_width = width;
    movie_height = height;
    if (startTimer && !StartTimer())
        return Fail("The movie cannot be started.");
    if (show)
        Show(true);
    return true;
}

bool SwfPreviewWindow::StartTimer()
{
    if (!host || !loaded)
        return false;
    host->Play();
    playing = true;
    return true;
}

void SwfPreviewWindow::StopTimer()
{
    if (host && loaded && playing)
        host->Pause();
    playing = false;
}

void SwfPreviewWindow::EmbedView()
{
    ControlRef pane = nullptr;
    if (GetControlByID(window, kPlayerPane, &pane) != noErr || !pane)
        return;
    host->Embed(pane->peer);
}
