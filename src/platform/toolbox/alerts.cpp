/*
 * Builds alerts and sheets as ordinary windows of static texts and push buttons, and runs the
 * alerts modally. Build serves both kinds and hangs an AlertInfo on the window as a property, by
 * which the other functions recognise an alert and learn whether it was answered. A press in a
 * running alert reaches the handler in RunStandardAlert, which marks it answered and ends the
 * loop. A sheet is only created here; showing it and reading its answer are left to the caller.
 */
#include "platform/toolbox/alerts.h"

#include <algorithm>

#include "platform/toolbox/backend.h"
#include "platform/toolbox/state.h"

namespace toolbox {

namespace {

constexpr FourCharCode kInfoCreator = Code("Qlrt");
constexpr FourCharCode kInfoTag = Code("info");
constexpr int16_t kWidth = 420;
constexpr int16_t kHeight = 140;
constexpr int16_t kButtonWidth = 90;
constexpr int16_t kButtonHeight = 20;

struct Button {
    std::wstring text;
    FourCharCode command;
    int16_t item;
};

// The alert's layout: icon space on the left, title and message beside it,
// buttons along the bottom right, the default rightmost, the other button
// on the far left.
OSStatus Build(WindowClass window_class, AlertKind kind, const std::wstring& title, const std::wstring& message,
    const AlertParams& params, WindowRef* out)
{
    int32_t screen_width = 0, screen_height = 0;
    GetMainScreenSize(&screen_width, &screen_height);
    // Centred across and a quarter of the way down: a 1440 by 900 screen gives left 510 and top
    // 225. On a screen narrower than the alert, left stays at 0.
    int16_t left = int16_t(std::max(0, (screen_width - kWidth) / 2));
    int16_t top = int16_t(std::max(0, screen_height / 4));
    WindowRef w = nullptr;
    OSStatus status = CreateNewWindow(window_class, kWindowStandardHandlerAttribute,
        Rect{top, left, int16_t(top + kHeight), int16_t(left + kWidth)}, &w);
    if (status != noErr)
        return status;
    w->name = window_class == WindowClass::Sheet ? "standard sheet" : "standard alert";
    auto* info = new AlertInfo{kind, title, message};
    // The property holds a bare pointer, so the watcher below frees the info when the window is
    // disposed.
    w->properties[{kInfoCreator, kInfoTag}] = info;
    AddDisposeWatcher(w, info, [info] { delete info; });
    ControlRef c = nullptr;
    // Both texts wrap; a display backend grows their boxes (and the alert)
    // until the whole text shows.
    CreateControl(w, ControlKind::StaticText, Rect{16, 80, 34, int16_t(kWidth - 16)}, title, &c);
    SetControlWraps(c, true);
    CreateControl(w, ControlKind::StaticText, Rect{40, 80, 96, int16_t(kWidth - 16)}, message, &c);
    SetControlWraps(c, true);
    std::vector<Button> buttons{{params.has_default_text ? params.default_text : L"OK", kAlertDefaultCommand, 1}};
    if (params.has_cancel)
        buttons.push_back({params.cancel_text, kAlertCancelCommand, 2});
    // Buttons are laid from the right edge inwards: the default spans 314 to 404, cancel 212 to
    // 302, and the other button's fixed 80 to 170 stays clear of both.
    int16_t right = kWidth - 16;
    int16_t button_top = kHeight - 16 - kButtonHeight;
    for (const Button& b : buttons) {
        CreateControl(w, ControlKind::PushButton,
            Rect{button_top, int16_t(right - kButtonWidth), int16_t(button_top + kButtonHeight), right}, b.text, &c);
        c->command = b.command;
        // The item number travels in the control's id, where RunStandardAlert picks it up.
        c->id = ControlID{b.command, b.item};
        right = int16_t(right - kButtonWidth - 12);
    }
    if (params.has_other) {
        CreateControl(w, ControlKind::PushButton,
            Rect{button_top, 80, int16_t(button_top + kButtonHeight), int16_t(80 + kButtonWidth)}, params.other_text,
            &c);
        c->command = kAlertOtherCommand;
        c->id = ControlID{kAlertOtherCommand, 3};
    }
    *out = w;
    return noErr;
}

} // namespace

bool GetAlertInfo(WindowRef window, AlertInfo* out)
{
    auto* info = static_cast<AlertInfo*>(GetWindowProperty(window, kInfoCreator, kInfoTag));
    if (!info)
        return false;
    // The caller gets a copy, so a later answer does not show in it; a null out just asks whether
    // the window is an alert.
    if (out)
        *out = *info;
    return true;
}

void MarkAlertAnswered(WindowRef alert)
{
    auto* info = static_cast<AlertInfo*>(GetWindowProperty(alert, kInfoCreator, kInfoTag));
    if (!info || info->answered)
        return;
    info->answered = true;
    HideWindow(alert);
}

void WaitForOtherAlerts(WindowRef alert)
{
    if (!GetBackend())
        return;
    auto another_waits = [alert] {
        for (WindowRef w : Windows()) {
            AlertInfo info;
            // Sheets count too, since Build gives them the same info.
            if (w != alert && detail::Live(w) && IsWindowVisible(w) && GetAlertInfo(w, &info) && !info.answered)
                return true;
        }
        return false;
    };
    while (another_waits()) {
        // False means no more input can arrive to answer the other alert, so the wait is given up.
        if (!GetRunner().RunPendingEvents())
            return;
    }
}

OSStatus CreateStandardAlert(
    AlertKind kind, const std::wstring& title, const std::wstring& message, const AlertParams& params, WindowRef* out)
{
    if (out)
        *out = nullptr;
    WindowRef w = nullptr;
    OSStatus status = Build(WindowClass::Alert, kind, title, message, params, &w);
    if (status == noErr && out)
        *out = w;
    return status;
}

OSStatus RunStandardAlert(WindowRef alert, int16_t* item)
{
    if (!detail::Live(alert) || !GetAlertInfo(alert, nullptr))
        return paramErr;
    int16_t pressed = 0;
    // The standard handling of an alert: a button ends the loop with its item.
    InstallEventHandler(GetWindowEventTarget(alert), {{Code("cntl"), 1}}, [&pressed, alert](Event& e) {
        if (!e.control || e.control->kind != ControlKind::PushButton)
            return eventNotHandledErr;
        pressed = int16_t(e.control->id.id);
        MarkAlertAnswered(alert);
        QuitAppModalLoopForWindow(alert);
        return noErr;
    });
    // Waiting comes before showing: an alert still hidden does not hold up others, so two new
    // alerts do not wait for each other.
    WaitForOtherAlerts(alert);
    ShowWindow(alert);
    BringToFront(alert);
    OSStatus status = RunAppModalLoopForWindow(alert);
    // Something run by the loop may already have disposed the alert.
    if (detail::Live(alert))
        DisposeWindow(alert);
    // A loop that ended well but without a button press counts as cancelled, and item is left
    // untouched.
    if (status != noErr || pressed == 0)
        return status != noErr ? status : userCanceledErr;
    if (item)
        *item = pressed;
    return noErr;
}

OSStatus CreateStandardSheet(AlertKind kind, const std::wstring& title, const std::wstring& message,
    const AlertParams& params, WindowRef parent, WindowRef* out)
{
    if (out)
        *out = nullptr;
    // Checked before Build, so a dead parent leaves no window behind.
    if (!detail::Live(parent))
        return errInvalidWindowRef;
    WindowRef w = nullptr;
    OSStatus status = Build(WindowClass::Sheet, kind, title, message, params, &w);
    if (status != noErr)
        return status;
    w->parent = parent;
    w->sheet_background = true;
    if (out)
        *out = w;
    return noErr;
}

} // namespace toolbox
