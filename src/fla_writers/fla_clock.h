// The time stamp media entries carry: seconds since 1970, UTC.
#pragma once

#include <cstdint>

std::int32_t FlaCurrentTime();
