// The base of every window, dialog, sheet and pane. One object wraps one
// toolbox window, or, as a pane, one user pane inside another window; its
// single event handler turns each event into a call of a virtual handler.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/path.h"
#include "platform/toolbox/toolbox.h"

// Forward declarations are enough because both classes appear here only as pointers; a source file
// that uses their members must include their own headers.
class Control;
class NibFile;

// Creation flags of Window::Create.
constexpr uint32_t kWindowFlagMovableModal = 0x1;
// Each flag is a bit of its own, so flags are joined with |: show, close box and resizable give
// 0x2 | 0x4 | 0x10 = 0x16. A new flag must take a bit that none of the others holds.
constexpr uint32_t kWindowFlagShow = 0x2;
constexpr uint32_t kWindowFlagCloseBox = 0x4;
constexpr uint32_t kWindowFlagResizable = 0x10;
constexpr uint32_t kWindowFlagSheet = 0x200000;
constexpr uint32_t kWindowFlagUtility = 0x400000;
constexpr uint32_t kWindowFlagFloating = 0x800000;

// The point given with every dropped file after the first.
constexpr int32_t kNoDropPosition = 32767;

class Window {
public:
    Window() = default;
    // Copying is barred because the object holds handler references and a raw window reference; a
    // copy would name the same window and handlers as the original.
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // Virtual, so that deleting a derived window through a Window pointer also runs the derived
    // destructor.
    virtual ~Window();

    virtual int32_t DoModal(NibFile* nib, const std::string& name, toolbox::WindowRef parent, int32_t dialog_number);
    // A handler in a derived class must repeat the signature exactly. One differing parameter type
    // declares a new function instead, and events keep reaching the base version; marking it
    // override makes the compiler catch this.
    virtual bool PreFilter(toolbox::Event* event);
    virtual bool OnInit();
    virtual bool OnClose();
    virtual bool OnDraw();
    virtual bool OnCommand(uint32_t command, toolbox::Event* event);
    // The order of the virtual functions fixes their slots in the vtable. After adding, removing
    // or moving one, all code that includes this header has to be rebuilt together.
    virtual bool SpareHook1();
    virtual bool SpareHook2();
    virtual bool OnSize(int32_t width, int32_t height);
    virtual bool OnBoundsChanging(toolbox::Rect* bounds, int32_t reserved);
    virtual bool OnMove(int32_t left, int32_t top);
    virtual bool SpareHook3();
    virtual bool SpareHook4();
    virtual bool SpareHook5();
    virtual bool SpareHook6();
    virtual bool OnLeftMouseDown(int32_t x, int32_t y, uint32_t modifiers);
    virtual bool OnLeftMouseUp(int32_t x, int32_t y, uint32_t modifiers);
    virtual bool OnRightMouseDown(int32_t x, int32_t y, uint32_t modifiers);
    virtual bool OnRightMouseUp(int32_t x, int32_t y, uint32_t modifiers);
    virtual bool OnMouseMoved(int32_t x, int32_t y, uint32_t modifiers);
    virtual bool SpareHook7();
    virtual void OnFileDropped(const Path* path, const toolbox::Point* point);
    virtual toolbox::OSStatus OnDragReceive(toolbox::Drag& drag);
    virtual bool SpareHook8();
    virtual bool SpareHook9();
    virtual bool OnKeyDown(toolbox::Event* event);
    virtual bool OnKeyUp(toolbox::Event* event);
    virtual bool OnOpenFile(const Path* path);
    virtual bool OnHotKey(const uint32_t* hot_key_id);
    virtual bool OnOtherEvent(uint32_t event_class, uint32_t event_kind, toolbox::Event* event);
    virtual bool OnControlChanged(toolbox::ControlRef hit, toolbox::ControlRef previous);
    virtual int32_t GetEventTypes(std::vector<toolbox::EventType>& types);

    bool Create(int16_t x, int16_t y, uint16_t width, uint16_t height, uint32_t flags, toolbox::WindowRef parent);
    bool CreateFromNib(NibFile* nib, const std::string& name, toolbox::WindowRef parent, int32_t dialog_number);
    bool AttachToControl(NibFile* nib, int32_t pane_id, toolbox::WindowRef window, int32_t dialog_number);
    bool BindControl(uint32_t code, Control* control);
    // Gives the address of the member itself, so the caller can change which window the object
    // refers to. The pointer is valid only as long as the object lives.
    toolbox::WindowRef* GetWindowRefPtr() { return &window; }

    bool EndDialog(int32_t result);
    int32_t RunModal();
    bool Destroy();

    bool Show(bool show);
    bool Hide();
    bool IsVisible();
    bool Activate(bool activate);
    bool BringToFront();
    bool Center(toolbox::WindowRef other);
    toolbox::OSStatus GetBounds(toolbox::Rect& bounds);
    bool GetPosition(int32_t& x, int32_t& y);
    bool MoveTo(int16_t x, int16_t y);
    bool SetLeft(int16_t x);
    bool SetTop(int16_t y);
    bool GetSize(int32_t& width, int32_t& height);
    int32_t GetWidth();
    int32_t GetHeight();
    int32_t GetOuterWidth();
    int32_t GetOuterHeight();
    // The size is signed 16 bits here but unsigned in Create and 32 bits in GetSize. A width of
    // 40000 fits Create, yet passed here it turns into -25536.
    bool SetSize(int16_t width, int16_t height);
    bool SetTitle(const std::wstring& title);
    // The title bar's mark of unsaved changes (shown from the first call).
    bool SetModifiedMark(bool modified);
    bool HasModifiedMark() const;

    // The dispatcher installed on the window or pane.
    static toolbox::OSStatus HandleEvent(toolbox::Event& event, Window* object);

    int32_t GetDialogNumber() const { return dialog_number; }
    toolbox::ControlRef GetPaneControl() const { return pane_control; }
    int32_t GetModalResult() const { return modal_result; }
    bool IsModal() const { return modal; }
    toolbox::ControlRef GetLastHitControl() const { return last_hit_control; }

protected:
    bool InstallHandler();
    void StoreProperty();

    uint32_t creation_flags = 0;
    toolbox::WindowRef window = nullptr;
    bool modal = false;
    toolbox::WindowRef parent_window = nullptr;
    toolbox::EventHandlerRef event_handler;
    int32_t modal_result = 0;
    // Null in a new object, and GetPaneControl hands it out unchecked, so callers have to allow
    // for null.
    toolbox::ControlRef pane_control = nullptr;
    toolbox::EventHandlerRef drag_tracking_handler;
    toolbox::EventHandlerRef drag_receive_handler;
    int32_t dialog_number = 0;
    toolbox::ControlRef last_hit_control = nullptr;

private:
    void Forget();
};

// The window object stored on a window or pane loaded from a layout.
Window* GetWindowObject(toolbox::WindowRef window);
// Looks up by control rather than by window, because a pane shares its window with other content
// and the window alone would not tell which pane is meant.
Window* GetPaneObject(toolbox::ControlRef pane);
