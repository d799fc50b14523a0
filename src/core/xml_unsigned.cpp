/*
 * Reads an element's text as a decimal number and accepts it only from 0 to 4294967295.
 */
#include "core/xml_unsigned.h"

#include <cstdint>

#include "core/wide_string.h"
#include "core/xml_document.h"

bool GetUnsignedText(const XmlElement& element, std::uint32_t& value)
{
    WString text;
    if (!element.GetText(text))
        return false;
    const wchar_t* end = nullptr;
    const long number = WideToLong(text.Get(), 10, &end);
    // An unmoved end means no digits were found; characters after the number are accepted.
    if (end == text.Get() || number < 0 || static_cast<unsigned long>(number) > UINT32_MAX)
        return false;
    value = static_cast<std::uint32_t>(number);
    return true;
}
