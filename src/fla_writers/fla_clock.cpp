#include "fla_writers/fla_clock.h"

#include "core/app_services.h"

#include <cmath>

namespace {
// From 2001-01-01, the clock's epoch, back to 1970-01-01.
constexpr double kUnixEpochOffset = 978307200.0;
} // namespace

std::int32_t FlaCurrentTime() { return static_cast<std::int32_t>(std::floor(GetAbsoluteTime() + kUnixEpochOffset)); }
