#pragma once
// The file layer below Path. On this system a file's data fork is the file
// itself; Finder information (type, creator, flags, icon position) and the
// resource fork live in an AppleDouble sidecar "._name" beside the item, which
// is written only when a caller sets one of them. A "file reference" is the
// Path of an existing item.
#include <cstdint>
#include <string>
#include <vector>

#include "core/path.h"

constexpr std::uint32_t FourCC(const char (&s)[5])
{
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16)
        | (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

// Error numbers the callers test for (the values the data model names).
enum FileError : int {
    kFileOk = 0,
    kFileIoError = -36,
    kFileNotFound = -43,
    kFileBusy = -47,
    kFileDuplicateName = -48,
    kFileParamError = -50,
    kFilePermissionError = -54,
    kFileMemoryError = -108,
    kFileNotADirectory = -120,
    kFileCopyIntoItself = -1234,
    kFileDestinationNotAFolder = -1407,
    kFileNoMoreItems = -1417,
};

inline constexpr std::uint16_t kFinderFlagInvisible = 0x4000;
inline constexpr std::uint16_t kFinderFlagHasBundle = 0x2000;
inline constexpr std::uint16_t kFinderFlagHasBeenInited = 0x0100;

struct FileTypeInfo {
    std::uint32_t creator = FourCC("????");
    std::uint32_t type = FourCC("????");
    bool invisible = false;
    bool locked = false;
};

struct FileFinderInfo {
    enum : std::uint32_t { kType = 1, kCreator = 2, kFlags = 4, kLocation = 8, kReserved = 16 };
    std::uint32_t mask = 0;
    std::uint32_t type = 0;
    std::uint32_t creator = 0;
    std::uint16_t finderFlags = 0;
    std::int16_t location[2] = {0, 0}; // y, x
    std::uint16_t reserved = 0;
};

struct FolderFinderInfo {
    enum : std::uint32_t { kWindowBounds = 1, kFlags = 2, kLocation = 4 };
    std::uint32_t mask = 0;
    std::uint16_t finderFlags = 0;
    std::int16_t windowBounds[4] = {0, 0, 0, 0}; // top, left, bottom, right
    std::int16_t location[2] = {0, 0};
    std::uint16_t reserved = 0;
};

// Creates the file (never following or replacing anything it did not mean
// to): a folder of that name fails; an existing file fails unless replace,
// which deletes it first.
bool CreateFileAt(const Path& path, const FileTypeInfo* info, bool replace);
bool SetInvisible(const Path& item, bool invisible);
// A locked file loses its write permission bits; unlocking gives the owner
// write permission back.
bool SetLocked(const Path& item, bool locked);
bool IsLocked(const Path& item);
bool DeleteRef(const Path& item); // a file or an empty folder
bool RenameRef(const Path& item, const std::wstring& newName, Path* renamed = nullptr);
bool RenameAtPath(const Path& item, const std::wstring& newName);

// The sidecar of an item: "._name" in the same folder.
Path SidecarPath(const Path& item);

class ForkRef {
public:
    enum : int { kRead = 2, kWrite = 4, kReadWrite = 8 };
    ForkRef() = default;
    ~ForkRef();
    ForkRef(const ForkRef&) = delete;
    ForkRef& operator=(const ForkRef&) = delete;

    bool SetPath(const Path& path);
    const Path& GetPath() const { return url_; }
    bool OpenDataFork(int permission);
    // The resource fork is held in memory and written back to the sidecar when
    // the fork is closed.
    bool OpenResourceFork(int permission);
    bool Close();
    std::int32_t Write(const void* bytes, std::int32_t count);
    std::int32_t Read(void* bytes, std::int32_t count);
    bool IsOpen() const { return forkRef_ != 0; }
    int FileDescriptor() const { return fd_; }
    std::int16_t lastError = 0;

private:
    std::int16_t forkRef_ = 0; // 1 data fork, 2 resource fork
    int fd_ = -1;
    bool writable_ = false;
    std::string resource_;
    size_t resourcePos_ = 0;
    Path url_;
};

bool SetHasBundle(const ForkRef& fork);
bool GetFileFinderInfo(const ForkRef& fork, FileFinderInfo& info);
bool SetFileFinderInfo(const ForkRef& fork, const FileFinderInfo& info);
bool GetFolderFinderInfo(const ForkRef& fork, FolderFinderInfo& info);
bool SetFolderFinderInfo(const ForkRef& fork, const FolderFinderInfo& info);

// The resource fork held in an item's sidecar (empty when none).
bool ReadResourceFork(const Path& item, std::string& data);
bool WriteResourceFork(const Path& item, const std::string& data);

// Stores the preferred and minimum memory sizes in the application's
// 'SIZE' resource of id -1; true when the resource existed.
bool SetApplicationMemorySize(const Path& application, std::uint32_t preferred, std::uint32_t minimum);

// Copies a file or a whole folder tree (with sidecars) into the destination
// folder under the source's name. duplicateAction 0 fails with
// kFileDuplicateName when the name is taken; 1 replaces the old item, which is
// kept when the copy fails. Returns 0 or the first error.
int CopyObjectTree(const Path& source, const Path& destinationFolder, int duplicateAction, Path* copy = nullptr);
// Deletes a folder and everything inside it (locked items included);
// symbolic links are removed, never followed, and another file system
// mounted inside is never entered: it stays with the folders that hold it,
// everything else goes, and the result is kFileBusy. A folder that is
// itself a mount point is left as it is (kFileBusy).
int DeleteFolderTree(const Path& folder);
// Removes everything in the folder open at the descriptor, through
// descriptors, so a link met on the way is removed, never followed; locked
// folders get their owner's rights back first. Another file system mounted
// inside (a disk, a tmpfs, a bind mount) is left as it is, with the folders
// that hold it; a folder that is itself a mount point is not emptied at
// all. True when the folder was emptied.
bool EmptyFolderAt(int folder);
// For tests where nothing can be mounted: the folder now at the path counts
// as another file system's mount point in the two deletions above, besides
// those counted before (an empty path: none any more).
void CountAsMountPointForTests(const Path& folder);
// Makes an empty file at the native path, already recorded there as an
// intermediate (RecordIntermediate), and notes which file it is before it
// takes the name where the file system can make a file without one: a
// process killed at any moment leaves nothing at the name, or a file the
// record knows. Never takes the place of an item at the name: false with
// errno EEXIST then, or with the system's reason.
bool MakeRecordedEmptyFile(const std::string& native);
// Puts an item (file or folder) that was built under another name in the
// same folder into the target's place, its sidecar with it. An item already
// at the target fails without replace; with replace it is swapped out in
// one step and deleted only afterwards, so until then it stays whole (where
// the file system cannot swap, it steps aside under a recorded hidden name
// that a killed process leaves the next start to put back). False (errno
// set, the built item left where it is) when it cannot be done. An old item
// that cannot be removed in full (another file system mounted inside it is
// never entered) stays under its hidden name, which a note of the run
// (RunNotes) gives.
bool PutItemInPlace(const Path& built, const Path& target, bool replace);

// The system's reason for the first save that failed while the watch
// lives (on this thread): every file written through AtomicFile or
// WriteAllBytes records the error number where it fails, so an alert can
// give the real reason instead of looking for one afterwards. Watches
// nest; each sees the errors met while it lives.
class WriteErrorWatch {
public:
    WriteErrorWatch();
    ~WriteErrorWatch();
    WriteErrorWatch(const WriteErrorWatch&) = delete;
    WriteErrorWatch& operator=(const WriteErrorWatch&) = delete;
    // 0 while no save failed.
    int Error() const { return error_; }

private:
    friend void NoteWriteError(int error);
    int error_ = 0;
    WriteErrorWatch* outer_ = nullptr;
};
// Records the error number of a failed write for the watches that live.
void NoteWriteError(int error);
// For tests: every AtomicFile's last flush fails with this error number, as
// a full disk, a used-up quota or a failing device refuse it (0: off).
void SetWriteFaultForTests(int error);

// Writes every byte to fd, retrying interrupted writes; false when a write
// fails or writes nothing (errno then says why).
bool WriteAllBytes(int fd, const void* data, std::size_t size);
// The same for what the program writes for its own bookkeeping (its record
// of temporary items, its key): a failure there is never the reason a file
// of the user's could not be written, so no watch hears of it.
bool WriteBookkeepingBytes(int fd, const void* data, std::size_t size);

// A file written beside its target and renamed over it only when every
// write succeeded, so a failed save leaves the old file as it was. The file
// has no name while it is written (where the file system allows), so a save
// killed half-way leaves nothing beside the target either.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Fails when the target is a folder, or exists and replace is false, or
    // the temporary file cannot be made.
    bool Open(const Path& target, const FileTypeInfo* info, bool replace);
    int FileDescriptor() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Writes every byte at the file's position; false, with the save marked
    // failed, when a write fails.
    bool Write(const void* data, std::size_t size);
    // Marks the save as failed, for the system's reason when one is given
    // (an error number); Commit will then discard it.
    void SetFailed(int error = 0);
    // The error number of the first failure; 0 when none had one.
    int Error() const { return error_; }
    // Flushes, closes and renames over the target; false (target untouched)
    // when anything failed.
    bool Commit();
    void Abort();

private:
    // Marks the save failed for the reason; always false.
    bool Fail(int error);

    int fd_ = -1;
    int error_ = 0;
    bool unnamed_ = false;
    bool failed_ = false;
    bool replace_ = false;
    bool hasInfo_ = false;
    FileTypeInfo info_;
    std::string tempName_;
    Path target_;
};

// Reads a whole regular file (never a pipe or device, which could block) of at
// most maxBytes bytes. False when it cannot be opened, is not a regular file,
// is larger than the cap or a read fails.
bool ReadRegularFile(const std::string& native, int64_t maxBytes, std::vector<uint8_t>* bytes);
