/*
 * Packs the step settings into 16 bytes and swaps them in through an atomic file, aborting when
 * the write fails.
 */
#include "publish/installer_config.h"

#include <cerrno>
#include <unistd.h>

#include "core/file_ops.h"

bool WriteInstallerConfigFile(const InstallerConfig& config, const Path& path)
{
    std::uint8_t bytes[16];
    const std::uint32_t words[4]
        = {config.steps, static_cast<std::uint32_t>(config.min_os_version), config.silent, config.run_end_script};
    // Least byte first whatever the host's order: 0x0102 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<std::uint8_t>(words[i] >> (8 * b));
    AtomicFile file;
    if (!file.Open(path, nullptr, true))
        return false;
    if (!file.Write(bytes, sizeof bytes)) {
        file.Abort();
        return false;
    }
    return file.Commit();
}
