#include "ui/font_button.h"

#include "ui/font_dialog.h"
#include "ui/window.h"

using namespace toolbox;

namespace {
constexpr size_t kTitleLimit = 255;
} // namespace

FontButton::~FontButton()
{
    if (event_handler)
        RemoveEventHandler(event_handler);
}

bool FontButton::Create(Window* window, uint32_t command, const Rect& bounds, const std::wstring& title)
{
    if (!PushButton::Create(window, command, bounds, title))
        return false;
    return OnAttached();
}

bool FontButton::Create(Window* window, uint32_t command, const Rect& bounds, int32_t number)
{
    if (!PushButton::Create(window, command, bounds, number))
        return false;
    return OnAttached();
}

bool FontButton::OnAttached()
{
    if (!control)
        return false;
    if (event_handler)
        RemoveEventHandler(event_handler);
    event_handler.reset();
    OSStatus status = InstallEventHandler(
        GetControlEventTarget(control), {EventType{Code("cntl"), 1}},
        [this](Event&) -> OSStatus {
            if (!enabled)
                return eventNotHandledErr;
            Clicked();
            // The window hears of the click as well.
            return eventNotHandledErr;
        },
        &event_handler);
    WriteTitle(true);
    return status == noErr;
}

void FontButton::SetChangeHandler(ChangeCallback callback, void* argument)
{
    change_callback = callback;
    change_argument = argument;
}

void FontButton::SetFont(const Font& new_font, bool redraw)
{
    font = new_font;
    WriteTitle(redraw);
}

std::wstring FontButton::TitleFor(const Font& f)
{
    // The face by the name the font dialog gives it (fontconfig's), so one
    // face is not "Regular" here and "Book" there.
    std::wstring face;
    if ((f.GetStyle() & ~(kFontBold | kFontItalic)) == 0)
        face = FaceName(f.GetName(), f.GetStyle());
    if (face.empty())
        face = f.GetStyleText();
    std::wstring title = f.GetName() + L" " + face + L" " + std::to_wstring(f.GetSize()) + L" pt";
    if (title.size() > kTitleLimit)
        title.resize(kTitleLimit);
    return title;
}

void FontButton::WriteTitle(bool redraw)
{
    if (control)
        SetTitle(TitleFor(font), redraw);
}

Rect FontButton::DialogBounds() const
{
    return Rect{
        int16_t(dialog_y), int16_t(dialog_x), int16_t(dialog_y + dialog_height), int16_t(dialog_x + dialog_width)};
}

void FontButton::Clicked()
{
    // There is no system font panel here, so the click always opens the
    // dialog.
    // The dialog edits the font in place. Every Apply, OK's too, is a
    // change of the font, told as a font panel's choice is: the title and
    // the callback follow at once, and Cancel keeps what the last Apply
    // gave, already shown.
    FontDialog dialog;
    dialog.SetAppliedHandler([this] {
        WriteTitle(true);
        if (change_callback)
            change_callback(&font, change_argument);
    });
    Rect bounds = DialogBounds();
    if (dialog.Run(&font, owner_window, &bounds) == -1)
        return;
    dialog_x = dialog.LastX();
    dialog_y = dialog.LastY();
    dialog_width = dialog.LastWidth();
    dialog_height = dialog.LastHeight();
}
