// The text form of scripts in both generations. The first generation
// stores the lines in the system encoding, each ended by CR LF, behind a
// byte-length prefix; the second stores the joined text as UTF-16.
#pragma once

#include "fla/fla_archive.h"

#include <cstdint>
#include <string>
#include <vector>

// The length prefix and the lines: L up to 254 in one byte, else FF and a
// 16-bit L. A text of more than 65535 bytes refuses the export.
std::uint32_t WriteScriptLines(FlaArchive& archive, const std::vector<std::wstring>& lines);
// The joined text: a byte count below 255 UTF-16 units, a word count from
// 255 on. More than 65535 units refuses the export.
std::uint32_t WriteScriptUtf16(FlaArchive& archive, const std::wstring& joined_text);
