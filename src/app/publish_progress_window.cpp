/*
 * Turns the Step calls of a running publish into a window with a bar and a way to stop. Until the
 * window is open, Step compares the time since construction with the show delay and opens it once
 * that has passed; from then on it redraws and lets waiting events run inside the call. A Cancel
 * click handled there sets a flag, which Step hands back as false. Finished takes the window down
 * and keeps later Steps from opening another; the destructor calls it too.
 */
#include "app/publish_progress_window.h"

#include <algorithm>
#include <memory>

#include "platform/toolbox/backend.h"
#include "ui/ui_utilities.h"

using toolbox::Code;
using toolbox::Rect;

namespace {

constexpr int16_t kWidth = 420;
constexpr int16_t kHeight = 128;
constexpr int16_t kBarLeft = 20, kBarTop = 66, kBarWidth = 380, kBarHeight = 12;

std::chrono::milliseconds g_show_delay{1000};

// Rectangles are given as left, top, right, bottom.
Rect LTRB(int16_t left, int16_t top, int16_t right, int16_t bottom) { return Rect{top, left, bottom, right}; }

// The bar's picture: a frame, filled from the left up to `filled` pixels.
toolbox::PicHandle BarPicture(int32_t filled)
{
    auto picture = std::make_shared<toolbox::Picture>();
    picture->width = kBarWidth;
    picture->height = kBarHeight;
    picture->rgba.resize(size_t(kBarWidth) * kBarHeight * 4);
    for (int32_t y = 0; y < kBarHeight; ++y)
        for (int32_t x = 0; x < kBarWidth; ++x) {
            // Four bytes per pixel, rows from the top: x 1, y 1 lies at (380 + 1) * 4 = 1524.
            uint8_t* p = &picture->rgba[(size_t(y) * kBarWidth + size_t(x)) * 4];
            const bool edge = x == 0 || y == 0 || x == kBarWidth - 1 || y == kBarHeight - 1;
            const bool full = x < filled;
            p[0] = edge ? 120 : full ? 48 : 235;
            p[1] = edge ? 120 : full ? 110 : 235;
            p[2] = edge ? 120 : full ? 200 : 235;
            p[3] = 255;
        }
    return picture;
}

} // namespace

void PublishProgressWindow::SetShowDelayForTests(std::chrono::milliseconds delay) { g_show_delay = delay; }

PublishProgressWindow::PublishProgressWindow(toolbox::WindowRef parent)
    : parent(parent)
    , started(std::chrono::steady_clock::now())
{
}

PublishProgressWindow::~PublishProgressWindow() { Finished(); }

bool PublishProgressWindow::OnInit()
{
    // Create stands before "&& ok" below, so a control that fails does not keep the later ones
    // from being created. The bar does not count towards the result: without it the window works
    // and Update leaves the drawing out.
    bool ok = title_text.Create(this, Code("sTtl"), LTRB(20, 16, 400, 34), L"Publishing");
    ok = step_text.Create(this, Code("sStp"), LTRB(20, 40, 400, 58), L"") && ok;
    ok = cancel_button.Create(this, Code("not!"), LTRB(310, 92, 400, 112), L"Cancel") && ok;
    if (toolbox::CreateControl(window, toolbox::ControlKind::UserPane,
            LTRB(kBarLeft, kBarTop, kBarLeft + kBarWidth, kBarTop + kBarHeight), L"", &bar)
        != toolbox::noErr)
        bar = nullptr;
    return ok;
}

bool PublishProgressWindow::OnCommand(uint32_t command, toolbox::Event*)
{
    if (command != Code("not!"))
        return false;
    // The run stops at its next step: the frame under way is the last.
    cancelled = true;
    if (*cancel_button.GetControlHandle())
        cancel_button.Disable();
    // This text stays, because Step returns before Update once the flag is set.
    step_text.SetText(L"Stopping\u2026", true);
    return true;
}

void PublishProgressWindow::Show()
{
    const bool sheet = toolbox::IsValidWindow(parent);
    int32_t screen_width = 0, screen_height = 0;
    GetMainScreenSize(screen_width, screen_height);
    // A screen 1024 wide gives (1024 - 420) / 2 = 302; one narrower than the window gives 0, not a
    // negative position.
    const int16_t x = int16_t(std::max(0, (screen_width - kWidth) / 2));
    const int16_t y = int16_t(std::max(0, screen_height / 4));
    // On failure `shown` stays false, so the run goes on and its next Step tries again.
    if (!Create(x, y, kWidth, kHeight, sheet ? kWindowFlagSheet : kWindowFlagMovableModal, parent))
        return;
    SetTitle(L"Publishing");
    if (sheet)
        toolbox::ShowSheetWindow(window, parent);
    else
        toolbox::ShowWindow(window);
    toolbox::BringToFront(window);
    shown = true;
}

toolbox::WindowRef PublishProgressWindow::Shown() const
{
    return shown && toolbox::IsValidWindow(window) ? window : nullptr;
}

bool PublishProgressWindow::Step(const std::wstring& what, std::int64_t done, std::int64_t total)
{
    if (cancelled || finished)
        return !cancelled;
    if (!shown && std::chrono::steady_clock::now() - started >= g_show_delay)
        Show();
    if (Shown()) {
        Update(what, done, total);
        // The user's click on Cancel comes in here while the run works.
        if (toolbox::GetBackend())
            toolbox::GetRunner().RunPendingEvents();
    }
    // Read after the events have run, so a click handled in this very call already stops the run.
    return !cancelled;
}

void PublishProgressWindow::Update(const std::wstring& what, std::int64_t done, std::int64_t total)
{
    step_text.SetText(what, true);
    int32_t filled = 0;
    // Clamped before the multiplication, so the result stays within 0 to 380: 50 of 200 gives 50 *
    // 380 / 200 = 95. A total of 0 leaves the bar empty.
    if (total > 0)
        filled = int32_t(std::clamp<std::int64_t>(done, 0, total) * kBarWidth / total);
    // A new picture is made only when the pixel count changes; the initial -1 makes the first
    // update draw even an empty bar.
    if (bar && filled != bar_filled) {
        bar_filled = filled;
        toolbox::ButtonContent content;
        content.kind = toolbox::ContentKind::Picture;
        content.picture = BarPicture(filled);
        toolbox::SetButtonContent(bar, content);
    }
}

void PublishProgressWindow::Finished()
{
    if (finished)
        return;
    // Set before the check for a window, so that a run that ended before the delay cannot open one
    // afterwards.
    finished = true;
    if (!Shown())
        return;
    if (window->window_class == toolbox::WindowClass::Sheet)
        toolbox::HideSheetWindow(window);
    else
        toolbox::HideWindow(window);
    Destroy();
    shown = false;
}
