/*
 * Finds text for a string number through one process-wide source, or through the program's string
 * table while no source is set.
 */
#include "ui/localized.h"

#include <charconv>

#include "core/localized_strings.h"

namespace ui {

namespace {

LocalizedSource& Source()
{
    static LocalizedSource source;
    return source;
}

} // namespace

void SetLocalizedSource(LocalizedSource source) { Source() = std::move(source); }

bool FindLocalized(int32_t number, std::wstring* out)
{
    std::wstring text;
    if (Source()) {
        if (!Source()(number, &text))
            return false;
    } else {
        auto found = LookupLocalizedString(number);
        if (!found)
            return false;
        text = *found;
    }
    if (out)
        *out = text;
    return true;
}

std::wstring LocalizedOrKey(int32_t number)
{
    std::wstring text;
    if (FindLocalized(number, &text))
        return text;
    char digits[16];
    // Sixteen characters are enough for any int32_t, whose longest form has 11 with the minus
    // sign, so the conversion cannot run out of room.
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, number);
    return std::wstring(digits, end);
}

} // namespace ui
