// File types by their four-character type code: the extension written, the
// extensions accepted when opening, and the name shown.
#pragma once

#include <cstdint>
#include <string>

// False when the type is unknown or has no extension of its own.
bool FileTypeExtension(uint32_t type, std::wstring& extension);
// The accepted extensions separated by ";".
bool FileTypeFilter(uint32_t type, std::wstring& filter);
// False only when the type is unknown.
bool FileTypeName(uint32_t type, std::wstring& name);
