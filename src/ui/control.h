// The base of every widget wrapper. A wrapper holds one toolbox control that
// it either created (and so disposes) or attached to in a window loaded from
// a layout (which the window owns).
#pragma once

#include <cstdint>
#include <string>

#include "platform/toolbox/toolbox.h"

class Window;

class Control {
public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // The forms of creation; the base creates nothing and answers true only
    // while no control is held.
    virtual bool Create();
    virtual bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds, const std::wstring& text);
    virtual bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds, int32_t string_number);
    virtual bool Attach(uint32_t signature, toolbox::WindowRef* window, int32_t id_number);
    virtual bool Destroy();
    virtual bool OnAttached();

    virtual bool GetBounds(toolbox::Rect& bounds);
    virtual bool GetPosition(int32_t& x, int32_t& y);
    virtual bool MoveTo(int16_t x, int16_t y);
    virtual int32_t GetLeft();
    virtual bool SetLeft(int16_t x);
    virtual int32_t GetTop();
    virtual bool SetTop(int16_t y);
    virtual bool GetSize(int32_t& width, int32_t& height);
    virtual bool SetSize(int16_t width, int16_t height);
    virtual int32_t GetWidth();
    virtual bool SetWidth(int16_t width);
    virtual int32_t GetHeight();
    virtual bool SetHeight(int16_t height);
    virtual bool Draw();
    virtual bool Enable(bool enable);
    virtual bool Disable();
    virtual bool Show(bool show);
    virtual bool Hide();
    virtual int32_t GetDefaultHeight();
    virtual int32_t GetColumnGap();
    virtual int32_t GetRowGap();

    bool FinishCreate(Window* window, uint32_t command);
    bool Embed(toolbox::ControlRef parent);
    toolbox::ControlRef* GetControlHandle() { return &control; }
    uint32_t GetCommandID() const { return command_id; }
    int32_t GetIdNumber() const { return id_number; }
    int32_t GetLastStatus() const { return last_status; }
    bool IsOwned() const { return owned; }
    toolbox::WindowRef GetOwnerWindow() const { return owner_window; }

protected:
    // The toolbox half of a subclass's creation: makes the control in the
    // window object's window; on refusal keeps the status and answers false.
    bool NewControl(Window* window, toolbox::ControlKind kind, const toolbox::Rect& bounds, const std::wstring& text);
    // Follows the control so that the handle is cleared when the window that
    // holds it goes first.
    void Watch();
    void Unwatch();

    int32_t last_status = 0;
    uint32_t command_id = 0;
    int32_t id_number = 0;
    toolbox::ControlRef control = nullptr;
    toolbox::WindowRef owner_window = nullptr;
    bool owned = false;
};
