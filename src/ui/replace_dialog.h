// Asking whether an existing file may be replaced, and the table of file
// types the file dialogs build their filters from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "ui/buttons.h"
#include "ui/static_text.h"
#include "ui/window.h"

// The answers of ConfirmReplace.
constexpr int32_t kReplace = 1000;
constexpr int32_t kReplaceAll = 1001;
constexpr int32_t kDontReplace = 1002;
constexpr int32_t kDontReplaceAll = 1003;
constexpr int32_t kStopReplacing = 1004;

// Mode 1 adds "Apply To All" and "Stop" to the two buttons.
constexpr uint32_t kReplaceFourControls = 1;

class ReplaceDialog : public Window {
public:
    ReplaceDialog(const std::filesystem::path* path, uint32_t mode)
        : path(path)
        , mode(mode)
    {
    }
    bool OnInit() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;

protected:
    const std::filesystem::path* path; // not owned
    StaticText message;
    PushButton replace_button;
    PushButton dont_replace_button;
    PushButton stop_button;
    CheckBox apply_to_all;
    uint32_t mode;
};

// Shows the question as a sheet of `parent` and waits for the answer: one of
// the codes above, or -1 when nothing (not even a link) is at the path or no
// sheet could be made.
int32_t ConfirmReplace(const std::filesystem::path& path, toolbox::WindowRef parent, uint32_t mode);
