#pragma once
// Texts shown to the user, looked up by numeric key in
// <resource root>/strings/en.xml.
#include <cstdint>
#include <optional>
#include <string>

// The text stored for the key, or none when the table has no entry.
std::optional<std::wstring> LookupLocalizedString(std::int32_t id);
// Forgets the loaded table (tests point the resource root elsewhere).
void ResetLocalizedStrings();
