// A folder locked as another process holds it while it looks at or makes
// the key of the records there (another instance stuck on a home that
// stopped answering, say), for the object's life. The folder is made for
// the user alone first. The lock belongs to the open folder, not to this
// process: a child forked meanwhile meets it as anyone else does.
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

class HeldFolderLock {
public:
    explicit HeldFolderLock(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~HeldFolderLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    HeldFolderLock(const HeldFolderLock&) = delete;
    HeldFolderLock& operator=(const HeldFolderLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
