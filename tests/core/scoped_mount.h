// Another file system at a folder, for the test's life: a small tmpfs, or a
// bind mount of another folder. The tests run as root; where mounting is
// still refused, the folder is counted as another file system's instead,
// which is what the code under test asks about. The mounts are made in a
// mount namespace of the test process's own where it can have one, so
// that nothing stays mounted on the machine, and undone (detached) at the
// end whatever happened.
#pragma once

#include <filesystem>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>

#include "core/file_ops.h"
#include "core/path.h"
#include "core/text_encoding.h"

class ScopedMount {
public:
    // bindFrom empty: a tmpfs, with readOnly one that can only be read
    // (which refuses root's writes too).
    explicit ScopedMount(const std::string& at, const std::string& bindFrom = std::string(), bool readOnly = false)
        : at_(at)
    {
        static const bool ownNamespace
            = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        (void)ownNamespace;
        const unsigned long flags = readOnly ? MS_RDONLY : 0;
        mounted_ = bindFrom.empty() ? ::mount("quillet-test", at.c_str(), "tmpfs", flags, "size=1m,mode=0700") == 0
                                    : ::mount(bindFrom.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (!mounted_)
            CountAsMountPointForTests(Path(Utf8ToWide(at)));
    }
    ~ScopedMount() { Undo(); }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;

    void Undo()
    {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
        else
            CountAsMountPointForTests(Path());
        mounted_ = false;
    }
    // False when the folder is only counted as a mount point.
    bool Mounted() const { return mounted_; }

private:
    std::string at_;
    bool mounted_ = false;
};

// Writes the file, page by page, until the file system it is on is full;
// then gives back room of that many bytes (whole pages).
inline void FillUp(const std::filesystem::path& file, std::uintmax_t room = 0)
{
    {
        std::ofstream filler(file, std::ios::binary);
        const std::string page(4096, 'x');
        while (filler.write(page.data(), std::streamsize(page.size())) && filler.flush()) { }
    }
    if (room != 0)
        std::filesystem::resize_file(file, std::filesystem::file_size(file) - room);
}
