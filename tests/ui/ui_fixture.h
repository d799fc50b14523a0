// A fresh toolbox for every test, and a window object that records what its
// handlers were told.
#pragma once

#include "test_paths.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolbox/backend.h"
#include "platform/toolbox/input.h"
#include "platform/toolbox/toolbox.h"
#include "ui/localized.h"
#include "ui/nib_file.h"
#include "ui/window.h"

// Base of the window tests. A derived SetUp must call this one before it makes any window, and a
// derived TearDown should end with this one.
class UiTest : public ::testing::Test {
protected:
    // Cleaning up on both sides keeps a test independent of what ran before it and leaves nothing
    // behind for the next. It is static and may also be called in the middle of a test to start
    // over.
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }
    static void Fresh()
    {
        toolbox::Reset();
        ResetNibRef();
        NibFile::SetFolder(std::string(QUILLET_TEST_DATA_DIR) + "/layouts");
        ui::SetLocalizedSource(nullptr);
    }
};

class RecordingWindow : public Window {
public:
    // The number is put straight into the base class's field, before any window exists.
    explicit RecordingWindow(int32_t number = 0) { dialog_number = number; }
    void SetDialogNumber(int32_t number) { dialog_number = number; }

    bool OnInit() override
    {
        log.push_back("init");
        return init_answer;
    }
    bool OnCommand(uint32_t command, toolbox::Event*) override
    {
        commands.push_back(command);
        // The command is recorded before the dialog ends. An end_on of 0 means that no command
        // ends it; otherwise the command's own code becomes the modal result.
        if (end_on && command == end_on)
            EndDialog(int32_t(command));
        return command_answer;
    }
    bool OnControlChanged(toolbox::ControlRef hit, toolbox::ControlRef previous) override
    {
        changes.emplace_back(hit, previous);
        // False lets the hit go on, so the same click still arrives as a command.
        return false;
    }
    bool OnSize(int32_t w, int32_t h) override
    {
        log.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
        return true;
    }
    bool OnMove(int32_t x, int32_t y) override
    {
        log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    bool OnLeftMouseDown(int32_t x, int32_t y, uint32_t) override
    {
        log.push_back("left down " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    bool OnRightMouseDown(int32_t x, int32_t y, uint32_t) override
    {
        log.push_back("right down " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    bool OnKeyDown(toolbox::Event* e) override
    {
        log.push_back("key " + std::to_string(uint32_t(e->character)));
        return false;
    }
    void OnFileDropped(const Path* path, const toolbox::Point* point) override
    {
        // Characters are narrowed one by one, which keeps plain ASCII names intact but not others.
        std::wstring name = path->GetFileName();
        drops.push_back(
            std::string(name.begin(), name.end()) + " " + std::to_string(point->x) + "," + std::to_string(point->y));
    }

    // Answers handed back by OnInit and OnCommand; a test sets them to false to see what a refusal
    // leads to.
    bool init_answer = true;
    bool command_answer = true;
    uint32_t end_on = 0;
    std::vector<std::string> log;
    std::vector<uint32_t> commands;
    // Pairs of the control hit and the one hit before it, which is null for the first.
    std::vector<std::pair<toolbox::ControlRef, toolbox::ControlRef>> changes;
    std::vector<std::string> drops;
};

// A plain window of 400 x 300 at (100, 100), made in code.
inline void OpenPlain(Window& w, uint32_t flags = 0) { ASSERT_TRUE(w.Create(100, 100, 400, 300, flags, nullptr)); }
