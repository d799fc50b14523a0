// Standard alerts: a window with an icon, a title, a message and up to three
// buttons, run modally or attached to a parent window as a sheet. They are
// ordinary toolbox windows, so that a display backend shows them and a test
// answers them by clicking a button.
#pragma once

#include <string>

#include "platform/toolbox/toolbox.h"

namespace toolbox {

enum class AlertKind { Stop, Note, Caution, Plain };

// The buttons: the default one is always there (the standard "OK" unless
// its own text is given); the cancel and other buttons only when their flag
// is set.
struct AlertParams {
    bool movable = true;
    bool help_button = false;
    bool has_default_text = false;
    std::wstring default_text;
    std::wstring cancel_text;
    std::wstring other_text;
    bool has_cancel = false;
    bool has_other = false;
    int16_t default_button = 1;
    int16_t cancel_button = 0;
    int16_t position = 0;
    uint32_t flags = 0;
};

// The buttons' command codes: the answer a sheet reads from its hit.
constexpr FourCharCode kAlertDefaultCommand = Code("ok  ");
constexpr FourCharCode kAlertCancelCommand = Code("not!");
constexpr FourCharCode kAlertOtherCommand = Code("othr");

OSStatus CreateStandardAlert(
    AlertKind kind, const std::wstring& title, const std::wstring& message, const AlertParams& params, WindowRef* out);
// Shows the alert modally and disposes it: `item` gets the button pressed
// (1 default, 2 cancel, 3 other).
OSStatus RunStandardAlert(WindowRef alert, int16_t* item);
OSStatus CreateStandardSheet(AlertKind kind, const std::wstring& title, const std::wstring& message,
    const AlertParams& params, WindowRef parent, WindowRef* out);

// Which standard alert a window is, for backends that show them their own
// way; false for other windows.
struct AlertInfo {
    AlertKind kind = AlertKind::Plain;
    std::wstring title, message;
    bool answered = false; // a button was pressed; the alert is going
};
bool GetAlertInfo(WindowRef window, AlertInfo* out);

// The user answered the alert: it is hidden at once, so that an alert that
// waits for it can show although this one's caller has not yet returned.
void MarkAlertAnswered(WindowRef alert);
// On screen one alert at a time: while another alert is shown and not yet
// answered, this one waits, handling events. Without a display backend it
// returns at once (a test's steps answer alerts in order).
void WaitForOtherAlerts(WindowRef alert);

} // namespace toolbox
