// A pop-up menu button; items are appended at run time and chosen by
// zero-based index or by text. Its value is the one-based item number.
#pragma once

#include "ui/control.h"

class PopupMenu : public Control {
public:
    ~PopupMenu() override;
    bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds, const std::wstring& title);
    bool Destroy() override;
    bool OnAttached() override;

    int32_t AppendItem(const std::wstring& text);
    int32_t AppendLocalizedItem(int32_t string_number);
    int32_t AppendSeparator();
    bool RemoveAll();
    int32_t GetItemCount();
    bool SetSelected(int32_t index);
    // The selected index, -1 when none; `text` gets the item's text.
    int32_t GetSelected(std::wstring* text = nullptr);
    int32_t FindItem(const std::wstring& text);

protected:
    int32_t Append(const std::wstring& text, uint32_t attributes);

    toolbox::MenuRef menu = nullptr;
    toolbox::EventHandlerRef hit_handler;
};
