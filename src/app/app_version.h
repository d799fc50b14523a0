// The application's version, written into project files, shown by the
// splash and about windows and sent to the update check.
#pragma once

#include <cstdint>

constexpr int32_t kAppVersionMajor = 1;
constexpr int32_t kAppVersionMinor = 121;
// The product's number at the version service.
constexpr int32_t kAppProductCode = 1722;
