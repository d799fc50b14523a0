// The publish profile every second-generation document carries: the
// settings the authoring tool would publish with. It is one fixed profile,
// "Default", the same in every file; the project's own publish settings do
// not reach it.
#pragma once

#include "fla/fla_archive.h"

#include <cstdint>
#include <string>

constexpr std::uint16_t kFlaPublishProfilePairs = 148;

// One key and its value, each FF FE FF and a byte-counted UTF-16 text.
std::uint32_t WriteProfileProperty(FlaArchive& archive, const std::wstring& key, const std::wstring& value);
// All pairs in their fixed order, without the count before them.
std::uint32_t WritePublishProfilePairs(FlaArchive& archive);
