// Narrow text for FLA records: one byte per character, so a length written
// before a text always equals the bytes that follow it.
#pragma once

#include <string>

// The system encoding of record texts; a character it cannot hold
// becomes '?'.
std::string FlaSystemBytes(const std::wstring& text);
