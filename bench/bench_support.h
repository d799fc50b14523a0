// What the benchmarks share: pinning to one processor, and folders of the
// run's own for the settings, data and runtime files of the application
// they start, so a bench never reads or changes the user's own.
#pragma once

#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// Pins this process, and the processes it starts from now on, to one
// processor: cpu, or the one it runs on now when cpu is negative. The
// processor pinned to, or -1.
inline int PinToOneCore(int cpu)
{
    if (cpu < 0)
        cpu = ::sched_getcpu();
    if (cpu < 0)
        return -1;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return ::sched_setaffinity(0, sizeof set, &set) == 0 ? cpu : -1;
}

// The middle value (the upper of the two middle ones); 0 for none.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A fresh folder /tmp/<name>-XXXXXX holding config/, data/, state/, cache/
// and run/ (the last private, as a runtime folder must be); empty when it
// cannot be made.
inline std::filesystem::path ScratchFolders(const std::string& name)
{
    std::string pattern = "/tmp/" + name + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return {};
    const std::filesystem::path dir = pattern;
    for (const char* folder : {"config", "data", "state", "cache", "run"})
        std::filesystem::create_directories(dir / folder);
    std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
    return dir;
}

// The application in this process keeps its settings and data in the
// scratch folders, on Qt's offscreen platform.
inline void UseScratchFolders(const std::filesystem::path& dir)
{
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

} // namespace bench
