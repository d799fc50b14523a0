#pragma once
// The installer's step settings, stored as "icd0.dat": four 32-bit words,
// little-endian.
#include <cstdint>

#include "core/path.h"

struct InstallerConfig {
    std::uint32_t steps = 0; // a bit set of the installer's screens
    std::int32_t min_os_version = 0;
    std::uint32_t silent = 0;
    std::uint32_t run_end_script = 0;
};

// Replaces the file whole; false (an old file as it was) when it cannot be
// written.
bool WriteInstallerConfigFile(const InstallerConfig& config, const Path& path);
