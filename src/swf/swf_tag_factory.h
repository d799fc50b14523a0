#pragma once

#include <cstdint>
#include <memory>

class SwfTag;

// A new tag object of the class that stands for code, ready for its Read;
// null for a code this library keeps as raw bytes.
std::unique_ptr<SwfTag> SwfCreateKnownTag(std::uint16_t code, std::uint32_t length);
