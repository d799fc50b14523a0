#pragma once
// How large a resource file may be: the resource reader takes no larger one,
// and whoever reports why a resource was not taken says so by this number.
#include <cstdint>

inline constexpr std::int64_t kMaxAppResourceBytes = 64 * 1024 * 1024;
