// Window layouts and the menu bar, read from files in Qt Designer's format:
// one file per window named after its identifier ("IDD_PREFS.ui"), and the
// menu bar likewise ("IDR_MENU.ui"). Each control carries its four-character
// code ("signature") and number ("number") as dynamic properties; a control
// without a signature is found by {0, number} (the user panes of windows).
#pragma once

#include <memory>
#include <string>

#include "platform/toolbox/toolbox.h"

namespace toolbox {

struct NibData {
    std::string folder;
};
using NibRef = std::shared_ptr<const NibData>;

// Opens the folder of layouts; fails when it is not a folder.
OSStatus CreateNibReference(const std::string& folder, NibRef* out);
// A new, hidden window built from the layout of that name.
OSStatus CreateWindowFromNib(const NibRef& nib, const std::string& name, WindowRef* out);
// The same from layout text (tests, and layouts held in memory).
OSStatus CreateWindowFromLayout(const std::string& xml, WindowRef* out);
// Replaces the menus of the menu bar by those of the named layout.
OSStatus SetMenuBarFromNib(const NibRef& nib, const std::string& name);
OSStatus SetMenuBarFromLayout(const std::string& xml);

// Wide text from UTF-8; malformed bytes become U+FFFD.
std::wstring WideFromUtf8(const std::string& text);

} // namespace toolbox
