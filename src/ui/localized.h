// Localized strings by numeric key, as the UI classes need them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ui {

// The translation of the key (its number in decimal); false when there is
// none.
bool FindLocalized(int32_t number, std::wstring* out);
// The translation, or the key's own decimal digits when there is none.
std::wstring LocalizedOrKey(int32_t number);

// Where translations come from: the program's string table, unless a test
// puts another source in its place (null puts the table back).
using LocalizedSource = std::function<bool(int32_t number, std::wstring* out)>;
void SetLocalizedSource(LocalizedSource source);

} // namespace ui
