// The window that follows a long publish run: what is under way (the
// video export names its frame and the frame count), a bar, and a Cancel
// button that stops the run. It stays away for runs that end within a
// second, so that a quick publish shows nothing but its closing alert.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "publish/publish_data.h"
#include "ui/buttons.h"
#include "ui/static_text.h"
#include "ui/window.h"

class PublishProgressWindow : public Window, public PublishProgress {
public:
    // Shown over the parent (as its sheet when there is one).
    explicit PublishProgressWindow(toolbox::WindowRef parent);
    ~PublishProgressWindow() override;

    bool Step(const std::wstring& what, std::int64_t done, std::int64_t total) override;
    void Finished() override;

    bool OnInit() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;

    // The toolbox window while it is shown; null before and after.
    toolbox::WindowRef Shown() const;
    bool Cancelled() const { return cancelled; }

    // How long a run goes on before the window shows; tests set 0 so that
    // it shows at the run's first step, whatever the machine's speed.
    static void SetShowDelayForTests(std::chrono::milliseconds delay);

private:
    void Show();
    void Update(const std::wstring& what, std::int64_t done, std::int64_t total);

    toolbox::WindowRef parent;
    std::chrono::steady_clock::time_point started;
    StaticText title_text;
    StaticText step_text;
    PushButton cancel_button;
    toolbox::ControlRef bar = nullptr;
    int32_t bar_filled = -1; // the pixels of the bar drawn last
    bool shown = false;
    bool cancelled = false;
    bool finished = false;
};
