// The standard file dialogs with a format pop-up built from file types.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/toolbox/toolbox.h"

// Matches every file type.
constexpr uint32_t kAnyFileType = toolbox::Code("XxXx");
constexpr uint32_t kUnknownCode = toolbox::Code("****");
// Callers append with this position.
constexpr int32_t kFilterAppend = 65535;

struct FileFilterEntry {
    std::vector<std::wstring> extensions; // without the dot; "*" matches any
    uint32_t type = 0;
};

struct FileFilter {
    std::wstring name;
    std::vector<FileFilterEntry> entries;
};

// A negative position inserts at the front, one at or past the end appends,
// any other inserts before that filter.
class FileFilterList {
public:
    bool AddAllFiles(int32_t position);
    // Without a name, the type's own name from the file-type table.
    bool AddType(uint32_t type, const wchar_t* name, int32_t position);
    bool AddGroup(const std::wstring& name, int32_t count, const uint32_t* types, int32_t position);
    bool AddTextTypes();
    bool AddImageTypes();
    const std::vector<FileFilter>& Filters() const { return filters; }
    size_t Size() const { return filters.size(); }

private:
    void Insert(FileFilter filter, int32_t position);
    std::vector<FileFilter> filters;
};

struct FileDialogOptions {
    // Put on the save name when the user picks a format outside the list,
    // and on a typed name that does not end in it (in either case).
    std::wstring default_extension;
    FileFilterList filters;
    uint32_t creator = kUnknownCode;
    uint32_t type = kUnknownCode;
    std::wstring save_name;
    // The folder the dialog starts in; empty leaves it to the dialog.
    std::filesystem::path start_folder;
    std::wstring window_title;
    std::wstring action_label;
    std::wstring cancel_label;
    std::wstring message;
    bool allow_multiple = false;
};

struct FileDialogResult {
    int32_t filter_index = 0;
    int32_t count = 0;
    std::filesystem::path first;
    std::vector<std::filesystem::path> further;
    bool chosen = false;
};

class FileDialog {
public:
    enum Kind { kSave = 0, kOpen = 1, kChooseFolder = 3 };

    void Init(int32_t kind);
    // True when the user confirmed and every chosen item gave a path. An
    // item whose name is not UTF-8 text is refused with a message, and so
    // is the whole choice.
    bool Run(FileDialogResult& result, toolbox::WindowRef parent, const FileDialogOptions* options);

    // What the dialog decides while it runs: whether an open or a save
    // dialog lists an item, and what a pick in the format pop-up does to the
    // typed name.
    bool ShowItem(const std::filesystem::path& item, bool folder) const;
    void FormatChosen(int32_t index, std::wstring* name);
    int32_t CurrentFilter() const { return current_filter; }

protected:
    int32_t current_filter = 0;
    int32_t kind = kOpen;
    FileDialogOptions options;
};

class SaveFileDialog : public FileDialog {
public:
    SaveFileDialog() { Init(kSave); }
};
class OpenFileDialog : public FileDialog {
public:
    OpenFileDialog() { Init(kOpen); }
};
class ChooseFolderDialog : public FileDialog {
public:
    ChooseFolderDialog() { Init(kChooseFolder); }
};
