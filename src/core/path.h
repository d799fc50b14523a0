#pragma once
// Path: the program's one type for naming files and folders, held as one
// wide string. Text operations never touch the file system; queries and
// actions go through the file layer (core/file_ops.h). File names reach the
// C library as UTF-8.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/types.h>
#include <vector>

struct FileTypeInfo;

class Path {
public:
    Path() = default;
    explicit Path(const wchar_t* text) { Assign(text); }
    explicit Path(const std::wstring& text)
        : text_(text)
    {
    }
    Path(const Path&) = default;
    Path& operator=(const Path&) = default;

    void Assign(const Path& other) { text_ = other.text_; }
    void Assign(const wchar_t* text) { text_ = text ? text : L""; }
    void Assign(const std::wstring& text) { text_ = text; }
    void AssignFull(const Path& other) { text_ = other.GetFullPath(); }
    // A file URL ("file:///a/b%20c"): its decoded path, with a trailing "/"
    // when the URL names a folder. False (path unchanged) for other schemes,
    // remote hosts or a bad escape.
    bool AssignFromURL(const std::wstring& url);
    // The item the reference names, symbolic links followed to their end;
    // false when it does not exist.
    bool AssignFromFSRef(const Path& reference);

    const std::wstring& GetText() const { return text_; }
    const wchar_t* c_str() const { return text_.c_str(); }
    bool IsEmpty() const { return text_.empty(); }

    // ---- text operations
    // style 0: POSIX; style 1: HFS (Disk:Folder:File). A relative path is
    // taken relative to the application folder (GetApplicationPath).
    std::wstring GetFullPath(int style = 0) const;
    void AddTrailingSlash();
    bool IsRelative() const;
    int GetPathStyle() const;
    std::wstring GetParent(bool trailingSlash) const;
    std::wstring GetFileName(bool withoutExtension = false) const;
    std::wstring GetExtension(bool withDot = false) const;
    // Replaces the last component (or, for a folder path ending in "/", adds
    // the name inside it). The name must be one component: no separator, no
    // "." or "..", no NUL; otherwise false and the path is unchanged.
    bool SetFileName(const std::wstring& name);
    void ReplaceExtension(const std::wstring& extension);
    // This path becomes folder/name; false for a name that is not one
    // component.
    bool Combine(const std::wstring& name, const Path& folder);
    // The folder that holds the application (or, with processFile, the folder
    // of the running executable), "/", name.
    bool InApplicationFolder(const std::wstring& name, bool processFile = false);
    static std::wstring MakeRelative(const Path& base, const Path& target);
    static std::wstring MakeAbsolute(const Path& relative, const Path& base);
    bool operator!=(const Path& other) const;
    bool operator==(const Path& other) const { return !(*this != other); }
    static bool CompareFileNames(const Path& a, const Path& b);

    // ---- queries
    bool Exists() const;
    bool HasDirectoryPath() const; // the text ends with a separator
    bool IsFolder() const;
    bool IsRegularFile() const;
    // The full POSIX form as UTF-8 for the C library; false for an empty path
    // or one holding NUL or a character UTF-8 cannot carry.
    bool GetNativePath(std::string& out) const;
    // The item itself when it exists, else its parent folder (where a new item
    // of this name would go). Empty when neither exists.
    Path GetFSRef() const;
    Path GetParentFSRef() const;

    // ---- special places
    static std::wstring GetApplicationPath();
    // Where private temporary folders are made first: the runtime folder
    // when it is the user's alone, else a folder of ours in the cache
    // folder (which also takes them when the runtime folder cannot hold
    // one: see CreateAppTempFolder). Empty when neither can be had; `why`
    // (when given) then says so for an alert, naming each place looked at
    // and what stood in its way.
    static Path GetTempFolder(std::wstring* why = nullptr);
    // Publishing's Desktop folder: an absolute $XDG_DESKTOP_DIR (made when
    // missing), else DesktopFolder() of core/user_dirs.h.
    static Path GetDesktopFolder();
    static Path GetConfigFolder(); // $XDG_CONFIG_HOME/quillet
    static Path GetUserDataFolder(); // $XDG_DATA_HOME/quillet
    bool SetToBundleResource(const std::wstring& name);
    // False for a name that is not one component, and when no private
    // folder can be had (then with `why` set as GetTempFolder sets it).
    bool MakeTempPath(const std::wstring& name, bool inSubfolder, std::wstring* why = nullptr);
    // Creates the private temporary folder (mode 0700, a fresh unique name
    // beginning with the given one) where every later temporary file lives:
    // in the runtime folder when it is the user's alone and can hold one,
    // else in the cache folder's place. The folder holds a lock for as long
    // as this process runs; first, the folders of that name that processes
    // no longer running left behind (a killed build leaves its temporary
    // movies) are deleted from both places. When none can be made, `why`
    // (when given) says where it was looked for and why not.
    static bool CreateAppTempFolder(const std::wstring& name, std::wstring* why = nullptr);
    // The alert's lines when a file in the private temporary folder could
    // not be made or written: what it was, the folder (its disk, full or
    // read-only, is the one to look at, not the output folder's) and the
    // system's reason.
    static std::wstring TempWriteFailure(const std::wstring& what, int error);
    // Deletes the private folders of that name that processes no longer
    // running left behind in either place, and first what they were making
    // in the user's folders (see core/intermediates.h). CreateAppTempFolder
    // does it at the start; a publish run does it again for the folder it
    // writes into. False when neither place exists.
    static bool RemoveLeftovers(const std::wstring& name);
    // Deletes that folder with its contents, and first what its record
    // lists as made in the user's folders and never finished (at quit, once
    // nothing is being made any more; also used by tests).
    static void RemoveAppTempFolder();

    // ---- file-system actions (true on success)
    bool CreateFolder();
    bool CreateFile(const FileTypeInfo* info, bool replace);
    bool DeleteFile(bool force = false);
    bool Delete(bool recursive);
    bool Rename(const std::wstring& newName);
    bool RenameToBackup(const Path& source, bool replace);
    bool MakeUnique(const Path& path);
    // Copies the item into the folder under its own name; duplicateAction 0
    // fails when the name is taken, 1 replaces it (the old item survives a
    // failed copy).
    bool Copy(const Path& destinationFolder, int duplicateAction);
    FILE* OpenFile(const char* mode) const;
    bool OpenFStream(std::fstream& stream, std::ios_base::openmode mode) const;

    // ---- folder listing (one listing at a time in the whole process)
    bool FindFirstItem(Path& item, bool* isFolder = nullptr) const;
    static bool FindNextItem(Path& item, bool* isFolder = nullptr);

    // ---- applications
    // Starts the executable at this path (argument vector, no shell).
    bool LaunchApplication(pid_t* pid) const;
    // The same with arguments after the program's own name.
    bool LaunchApplication(const std::vector<std::string>& arguments, pid_t* pid) const;
    // Hands a URL to the desktop's opener (xdg-open with an argument vector).
    static bool OpenURL(const std::string& url);
    // True while a process this program started has not ended.
    static bool IsApplicationRunning(pid_t pid);
    // How a process this program started ended (its wait status), once it
    // has; false while it runs or when it is not one of ours (only the
    // latest few ended ones are known).
    static bool GetExitStatus(pid_t pid, int* status);
    // Asks the desktop to open the item (xdg-open with an argument vector);
    // the opener's process number goes to `opener` when asked for.
    bool OpenInFinder(pid_t* opener = nullptr) const;
    // Stops a process this program started from this path.
    bool QuitApplication(pid_t pid) const;
    // Ends such a process at once, for one that ignores the request to quit.
    bool KillApplication(pid_t pid) const;

private:
    std::wstring text_;
};

bool CloseFolderIterator();

// True when the text is one usable path component: not empty, no "/" or
// backslash, not "." or "..", no NUL.
bool IsSingleComponentName(const std::wstring& name);

class PathList {
public:
    PathList() = default;
    ~PathList() { Clear(); }
    PathList(const PathList&) = delete;
    PathList& operator=(const PathList&) = delete;

    void Add(const Path& path);
    void Clear();
    void Sort();
    size_t size() const { return items_.size(); }
    Path* operator[](size_t i) const { return items_[i]; }
    std::vector<Path*>::const_iterator begin() const { return items_.begin(); }
    std::vector<Path*>::const_iterator end() const { return items_.end(); }

private:
    std::vector<Path*> items_;
};

// The process-wide list the project reader clears before reading.
PathList& GetProjectPathList();

// The root of the program's own data (strings, layouts, art, presets): the
// environment variable QUILLET_RESOURCE_DIR when set, else
// <executable dir>/../share/quillet when it exists, else the data tree that
// the build stages (build/share/quillet).
Path GetResourceRoot();
