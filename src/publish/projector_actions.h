#pragma once
// The projector's own copy of the movie: the FSCommand start actions the
// settings ask for (full screen, short menu, no scaling) and the expiry check
// that, from the chosen day on, covers the stage with black and shows the
// message through the alert component.
#include <cstdint>
#include <optional>
#include <string>

#include "core/path.h"

class DoActionTag;
class swf_projector;

// The name of the copy in the private temporary folder.
inline constexpr wchar_t kProjectorCopyName[] = L"~projfscmd";

// The projector carries a rewritten copy rather than the movie itself.
bool NeedsProjectorCopy(const swf_projector& settings);

// Whether the day exists in the calendar: month 1 to 12, day 1 to the
// month's last (29 February in leap years only).
bool IsCalendarDate(std::int32_t year, std::int32_t month, std::int32_t day);

// year × 365 + month × 30 + day, the value the check compares with the same
// sum of the player's date; nothing when the date is no calendar date or the
// value does not fit in 32 bits. Projectors and screen savers both take
// their expiry dates through it.
std::optional<std::int32_t> ExpiryDayNumber(std::int32_t year, std::int32_t month, std::int32_t day);

// Fills the alert component's marker tag with the expiry check for day
// number limit and the message. False (the tag then holds no action) when the
// message is too long for the check's forward branch.
bool WriteExpiryCheck(DoActionTag& tag, std::int32_t limit, const std::wstring& message);

// Writes the copy to "~projfscmd" in the private temporary folder and sets
// output to it. False when the movie cannot be read, the check cannot be
// made or the copy cannot be written; failure (when given) then says why, and
// no copy is left behind.
bool AddProjectorActions(
    const Path& source, Path& output, const swf_projector& settings, std::wstring* failure = nullptr);
