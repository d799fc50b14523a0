#include "fla_writers/fla_clock.h"

#include <ctime>

std::int32_t FlaCurrentTime() { return static_cast<std::int32_t>(std::time(nullptr)); }
