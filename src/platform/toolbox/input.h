// User input. A display backend calls these when the user clicks, types or
// chooses; tests call them in its place. Each runs the dispatch a real event
// runs: the handlers installed on the control, the controls it is embedded
// in, its window and the application, then the standard behaviour.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/toolbox/toolbox.h"

namespace toolbox {

// A click on an active, visible control: a check box that toggles by itself
// changes its value first, then the control-hit event is sent.
OSStatus ClickControl(ControlRef control, uint32_t modifiers = 0);
// The user picks the item with the id in a list view or tree list: the list
// hears of the selection first, then the control-hit event is sent, as for a
// click on any other control.
OSStatus ClickBrowserItem(ControlRef control, uint32_t id);
// The user picks item number `item` (from 1) of a pop-up button.
OSStatus ChoosePopupItem(ControlRef control, int32_t item);
// A key pressed in a control (normally the focused edit field): the raw
// key-down event first; when no handler takes it, the standard handling:
// Tab moves the focus to the next control of the keyboard order (with
// kShiftKeyModifier to the one before), an arrow key on a radio button to
// the next or previous button of its group, and a field takes the key
// (key filter, then editing at the selection).
OSStatus PressKey(ControlRef control, char32_t character, uint32_t key_code = 0, uint32_t modifiers = 0);
OSStatus TypeText(ControlRef control, const std::wstring& text);
// The user's edit of a field's whole text made without keys (a paste, a
// drop): the text is set as the user's change.
OSStatus EditControlText(ControlRef control, const std::wstring& text);
// A key that reached the window itself (no control, or one that had no use
// for it): Return and Enter press the window's default button, Escape its
// cancel button, as a click would; Escape in a window without a cancel
// button that closes on keys closes it as its close box does.
// eventNotHandledErr for other keys, and when the button is missing, hidden
// or disabled.
OSStatus PressWindowKey(WindowRef window, char32_t character, uint32_t key_code = 0);
// A menu item chosen: its command goes to the front window, then the
// application. Disabled items do nothing.
OSStatus ChooseMenuItem(MenuRef menu, int32_t item);
// The command of the first enabled item of the menu bar that carries it.
OSStatus ChooseMenuCommand(FourCharCode command);
OSStatus SendCommand(WindowRef window, FourCharCode command);
OSStatus ClickCloseBox(WindowRef window);
OSStatus DragWindowTo(WindowRef window, int16_t x, int16_t y);
OSStatus ResizeWindowTo(WindowRef window, int16_t width, int16_t height);
// kind 1 down, 2 up, 5 moved; the point in global coordinates.
OSStatus MouseInWindow(WindowRef window, uint32_t kind, Point where, uint32_t modifiers, uint16_t button);
OSStatus DropOnWindow(WindowRef window, Drag& drag);
OSStatus SetFocus(WindowRef window, ControlRef control);

// The controls of the window the keyboard can reach (fields, buttons, boxes,
// pop-ups, lists and tab controls), shown or not, in the order Tab walks
// them: reading order, top to bottom and left to right, the controls
// embedded in another read as one block at its place; the controls the
// window's own order places (tab_order) take the places of those controls
// among them, in that order.
std::vector<ControlRef> KeyboardOrder(WindowRef window);
// Whether the keyboard reaches the control now: it is of such a kind, and
// it and every control it is embedded in are shown, active and not empty.
bool TakesKeyboardFocus(ControlRef control);
// The control Tab (forward) or Shift+Tab moves the focus to from `from`,
// round the end of the order; from a control outside the order (or none)
// the first or the last. `from` itself when nothing else takes the focus,
// null when nothing does.
ControlRef NextKeyboardFocus(WindowRef window, ControlRef from, bool forward);
// The window's own keyboard order, for controls made in code: the controls
// given walk in that order (see KeyboardOrder); it takes the place of any
// order the window had.
OSStatus SetKeyboardOrder(WindowRef window, const std::vector<ControlRef>& order);

// How often the user's input changed what a control of the window holds:
// typing or pasting into a field, toggling a check box, choosing a radio
// button or a pop-up item, a button's colour or title changed by what its
// click chose. Selecting, scrolling, switching tabs and buttons that change
// nothing they show do not count, nor does anything the program sets.
uint64_t UserEditCount(WindowRef window);
// A change the user made that no control of the window shows by itself (a
// file chosen in a dialog the window opened) counts as well.
void NoteUserEdit(WindowRef window);
// Told after each input of the user has been handled: once the outermost
// one ends, so the input inside a dialog that a click opened is told with
// that click. Each observer is kept under its key.
void AddInputObserver(const void* key, std::function<void()> observer);
void RemoveInputObserver(const void* key);

// Test helpers: the first control of a window of the kind whose text is the
// given one; null when none.
ControlRef FindControlByText(WindowRef window, ControlKind kind, const std::wstring& text);

} // namespace toolbox
