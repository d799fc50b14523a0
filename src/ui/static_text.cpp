/*
 * Makes labels and changes their text; the form that takes a number looks its text up and then
 * continues as the form that takes text.
 */
#include "ui/static_text.h"

#include "ui/localized.h"

using namespace toolbox;

bool StaticText::Create() { return true; }

bool StaticText::Create(Window* window, uint32_t command, const Rect& bounds, const std::wstring& text)
{
    if (!Control::Create(window, command, bounds, text))
        return false;
    // Read after Control::Create, so what a failed NewControl puts back is the status that call
    // left.
    int32_t kept_status = last_status;
    if (!NewControl(window, ControlKind::StaticText, bounds, text)) {
        last_status = kept_status; // a label's refusal is not recorded
        return false;
    }
    return FinishCreate(window, command);
}

bool StaticText::Create(Window* window, uint32_t command, const Rect& bounds, int32_t number)
{
    std::wstring text;
    // The text is written only on success, so a missing translation leaves it empty instead of
    // showing digits as LocalizedOrKey would.
    ui::FindLocalized(number, &text);
    return Create(window, command, bounds, text);
}

int32_t StaticText::GetDefaultHeight() { return 16; }

bool StaticText::SetText(const std::wstring& text, bool redraw)
{
    if (SetControlText(control, text) != noErr)
        return false;
    if (redraw)
        Draw1Control(control);
    return true;
}

bool StaticText::Clear(bool redraw) { return SetText(L"", redraw); }

bool StaticText::SetWrapping(bool wraps) { return SetControlWraps(control, wraps) == noErr; }
