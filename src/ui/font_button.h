// A push button that shows a font as its title ("Helvetica Bold 12 pt")
// and lets the user change it in the font dialog.
#pragma once

#include <cstdint>

#include "core/font.h"
#include "ui/buttons.h"

class FontButton : public PushButton {
public:
    using ChangeCallback = void (*)(Font* font, void* argument);

    explicit FontButton(ChangeCallback callback = nullptr, void* argument = nullptr)
        : change_callback(callback)
        , change_argument(argument)
    {
    }
    ~FontButton() override;
    using PushButton::Create;
    bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds, const std::wstring& title) override;
    bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds, int32_t string_number) override;
    // Installs the click handler and writes the title.
    bool OnAttached() override;

    void SetChangeHandler(ChangeCallback callback, void* argument);
    Font* GetFont() { return &font; }
    void SetFont(const Font& new_font, bool redraw);
    void SetEnabled(bool on) { enabled = on; }
    // The title for a font: family, style words and size in points.
    static std::wstring TitleFor(const Font& font);
    // Where the font dialog opens next.
    toolbox::Rect DialogBounds() const;

protected:
    void Clicked();
    void WriteTitle(bool redraw);

    Font font;
    bool enabled = true;
    toolbox::EventHandlerRef event_handler;
    int32_t dialog_x = 400, dialog_y = 400, dialog_width = 500, dialog_height = 320;
    ChangeCallback change_callback = nullptr;
    void* change_argument = nullptr;
};
