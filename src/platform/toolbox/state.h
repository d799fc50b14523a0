// The process-wide store behind the toolbox functions; private to the
// toolbox's own files.
#pragma once

#include <map>
#include <set>
#include <unordered_set>

#include "platform/toolbox/backend.h"
#include "platform/toolbox/toolbox.h"

namespace toolbox {

struct HandlerRecord {
    EventTarget* target = nullptr; // null once removed or the target is gone
    std::vector<EventType> types;
    EventHandlerProc proc;
};

namespace detail {

// A screen of 1440 x 900 at the origin, until a backend tells the real ones.
constexpr Rect DefaultScreen() { return Rect{0, 0, 900, 1440}; }

struct State {
    std::vector<std::unique_ptr<WindowData>> windows; // front to back
    std::unordered_set<const void*> live; // windows and controls that exist
    std::vector<std::unique_ptr<MenuData>> menus;
    std::vector<MenuRef> menu_bar;
    WindowRef menu_bar_window = nullptr;
    EventTarget application;
    ThemeCursor cursor = ThemeCursor::Arrow;
    std::vector<Rect> screens = {DefaultScreen()};
    std::function<bool(int32_t, std::string*)> icon_resolver;
    std::vector<IconRef> icons;
    Backend* backend = nullptr;
    Runner* runner = nullptr;
    ColorChooser* chooser = nullptr;
    // Told when the user's outermost input has been handled (input.cpp).
    std::vector<std::pair<const void*, std::function<void()>>> input_observers;
    int input_depth = 0;
};

State& S();
bool Live(const void* p);
void Notify(ControlRef c);
void Notify(WindowRef w);
void DetachTarget(EventTarget& target);
MenuRef ApplicationMenu();

} // namespace detail
} // namespace toolbox
