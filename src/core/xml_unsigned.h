#pragma once
// Unsigned 32-bit numbers in XML attributes, read back exactly as they were
// written: the signed reader would saturate 4294967295 to 2147483647.
#include <cstdint>

class XmlElement;

// The element's text as an unsigned 32-bit decimal; false, and the value
// untouched, for a text that is negative, out of that range or no number.
bool GetUnsignedText(const XmlElement& element, std::uint32_t& value);
