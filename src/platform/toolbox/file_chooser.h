// The system's file dialogs: saving a file, opening files, choosing a
// folder. A display backend puts its own dialogs here; without one the
// scripted chooser answers, so that tests can play the user.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/toolbox/toolbox.h"

namespace toolbox {

enum class FileChooserKind { Save = 0, Open = 1, ChooseFolder = 3 };

struct FileChooserRequest {
    FileChooserKind kind = FileChooserKind::Open;
    WindowRef parent = nullptr;
    std::wstring title, action_label, cancel_label, message;
    std::wstring save_name; // the name the save dialog starts with
    // What a save dialog puts, after a dot, on a typed name that does not
    // end in it (in either case), before it asks whether to replace a file
    // of that name.
    std::wstring default_suffix;
    std::filesystem::path folder; // the folder it starts in; empty: the dialog's own choice
    bool allow_multiple = false;
    // The names of the format pop-up, in order; empty: no pop-up.
    std::vector<std::wstring> formats;
    // Asked for every item an open or save dialog lists: true shows it.
    std::function<bool(const std::filesystem::path& item, bool folder)> show;
    // The user picked pop-up item `index` (from 0); in a save dialog `name`
    // holds the typed name and may come back changed.
    std::function<void(int32_t index, std::wstring* name)> format_chosen;
};

struct FileChooserReply {
    // The chosen files or folders; for a save dialog, the folder to save in,
    // which a path typed into the dialog may have led to.
    std::vector<std::filesystem::path> items;
    std::wstring save_name; // the name of the file to save, one name without a folder
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Modal: noErr with the reply, userCanceledErr when the user cancelled,
    // another error when no dialog could be shown.
    virtual OSStatus Run(const FileChooserRequest& request, FileChooserReply* reply) = 0;
};

// Plays the user from a queue of answers; an empty queue cancels.
class ScriptedFileChooser : public FileChooser {
public:
    using Answer = std::function<OSStatus(const FileChooserRequest&, FileChooserReply*)>;
    void Script(Answer answer) { answers_.push_back(std::move(answer)); }
    void Clear() { answers_.clear(); }
    OSStatus Run(const FileChooserRequest& request, FileChooserReply* reply) override;
    int runs = 0;

private:
    std::deque<Answer> answers_;
};

// A null pointer puts the scripted one back.
void SetFileChooser(FileChooser* chooser);
FileChooser& GetFileChooser();
ScriptedFileChooser& ScriptedChooser();

} // namespace toolbox
