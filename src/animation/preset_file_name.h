#pragma once
// The file name a preset is stored under, made from its display name. The
// display name may hold anything the user typed; the file name must be one
// short path component that every file system takes.
#include <cstddef>
#include <cstdint>
#include <string>

// The name as one path component of at most `max_bytes` bytes of UTF-8:
// separators, NUL and control characters become "_", a leading dot becomes
// "_" (no hidden files), and the text is cut at a character boundary. An
// empty result becomes "_".
std::wstring PresetFileComponent(const std::wstring& name, std::size_t max_bytes = 200);
