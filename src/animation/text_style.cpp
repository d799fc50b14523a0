/*
 * Sets up the default style and compares two styles: family, style bits and reserved words must
 * agree in each comparison, while colour and size count only on request.
 */
#include "animation/text_style.h"

TextStyle::TextStyle() { font.SetSize(32); }

bool TextStyle::Matches(const TextStyle& other, bool compareSize, bool compareColour) const
{
    if (font.GetFamily() != other.font.GetFamily() || font.GetStyle() != other.font.GetStyle())
        return false;
    if (reserved1 != other.reserved1 || reserved2 != other.reserved2 || reserved3 != other.reserved3)
        return false;
    if (compareColour && colour != other.colour)
        return false;
    if (compareSize && font.GetSize() != other.font.GetSize())
        return false;
    return true;
}
