/*
 * Turns errno values into sentences and finds such values by examining a path. SystemReason looks
 * in the table first and passes any other number to LibraryReason with the C library's text.
 * WriteProblem, ReadProblem and FolderProblem return the first obstacle they meet, or 0, which
 * SystemReason and WithSystemReason take as nothing to say. They describe the path at the moment
 * of asking, so WriteFailure prefers the number recorded by the save itself.
 */
#include "core/system_reason.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "core/text_encoding.h"

namespace {

struct Reason {
    int error;
    const wchar_t* text;
};

// The reasons a user meets when saving, opening or starting something.
constexpr Reason kReasons[] = {
    {EACCES, L"You do not have permission to use this file or folder."},
    {EPERM, L"You do not have permission to use this file or folder."},
    {ENOSPC, L"There is no space left on the disk."},
    {EDQUOT, L"Your disk quota is used up."},
    {EROFS, L"The disk can only be read, not written."},
    {ENAMETOOLONG, L"The name is too long."},
    {ENOENT, L"The file or folder does not exist."},
    {ENOTDIR, L"A part of the path is not a folder."},
    {EISDIR, L"A folder has that name."},
    {EEXIST, L"Something of that name already exists."},
    {ETXTBSY, L"The file is in use by a running program."},
    {EIO, L"The disk could not be read or written."},
    {ENOEXEC, L"The file is not a program this system can run."},
    {ELOOP, L"The path holds too many symbolic links."},
    {EMFILE, L"Too many files are open."},
    {ENOMEM, L"There is not enough memory."},
};

} // namespace

std::wstring SystemReason(int error)
{
    if (error == 0)
        return {};
    for (const Reason& r : kReasons)
        if (r.error == error)
            return r.text;
    char buffer[256] = {};
    // This is the GNU form of strerror_r, which may return a string of its own and leave buffer
    // unused, so the return value is what counts.
    return LibraryReason(strerror_r(error, buffer, sizeof buffer), error);
}

std::wstring LibraryReason(const char* text, int error)
{
    // The C library's text may be in any language and, from a broken
    // message catalogue, not even valid UTF-8: the converter replaces what
    // it cannot read.
    std::wstring out = Utf8ToWide(text ? text : "");
    while (!out.empty() && (out.back() == L'\n' || out.back() == L' ' || out.back() == L'.'))
        out.pop_back();
    if (out.empty())
        out = L"The system reported error " + std::to_wstring(error);
    return out + L".";
}

std::wstring WithSystemReason(const std::wstring& message, int error)
{
    return error == 0 ? message : message + L"\n" + SystemReason(error);
}

int WriteProblem(const std::string& native)
{
    const std::filesystem::path path(native);
    const std::string name = path.filename().string();
    // PATH_MAX counts the terminating null and NAME_MAX does not, hence >= for one and > for the
    // other.
    if (name.size() > NAME_MAX || native.size() >= PATH_MAX)
        return ENAMETOOLONG;
    std::string parent = path.parent_path().string();
    // A bare file name has no parent part and is written in the current folder.
    if (parent.empty())
        parent = ".";
    struct stat st { };
    if (stat(parent.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    // A failed stat is no obstacle here, since a new file does not exist yet.
    if (stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return EISDIR;
    struct statvfs vfs { };
    if (statvfs(parent.c_str(), &vfs) == 0) {
        if (vfs.f_flag & ST_RDONLY)
            return EROFS;
        // f_bavail leaves out the blocks kept for root, who may still write when it is 0.
        if (vfs.f_bavail == 0 && geteuid() != 0)
            return ENOSPC;
    }
    if (access(parent.c_str(), W_OK | X_OK) != 0)
        return errno;
    return 0;
}

int WriteFailure(int recorded, const std::string& native)
{
    if (recorded != 0)
        return recorded;
    return native.empty() ? 0 : WriteProblem(native);
}

int ReadProblem(const std::string& native)
{
    struct stat st { };
    if (stat(native.c_str(), &st) != 0)
        return errno;
    // Tested apart because opening a folder read-only succeeds.
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    // O_NONBLOCK lets the open of a pipe without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno;
    close(fd);
    return 0;
}

int FolderProblem(const std::string& native)
{
    struct stat st { };
    if (stat(native.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    // Search permission is enough to pass; reading the listing is not tested.
    if (access(native.c_str(), X_OK) != 0)
        return errno;
    return 0;
}
