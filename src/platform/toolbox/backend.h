// The seams between the toolbox state and whatever shows it: a backend that
// mirrors windows and controls on screen, a runner for the calls that wait for
// the user (modal loops, sheets), and a colour chooser. Without a screen the
// headless ones below take their place, and tests script them.
#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "platform/toolbox/toolbox.h"

namespace toolbox {

// Told of every change to the state, so that peers can follow, and asked
// what only the screen knows. Every method has an empty default: a backend
// overrides what it shows.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void WindowShown(WindowRef) { }
    virtual void WindowHidden(WindowRef) { }
    virtual void WindowChanged(WindowRef) { } // bounds, title
    virtual void WindowActivated(WindowRef) { } // to be the one that has the keyboard
    virtual void WindowDisposing(WindowRef) { }
    virtual void ControlCreated(ControlRef) { }
    virtual void ControlChanged(ControlRef) { } // any field a peer shows
    virtual void ControlDisposing(ControlRef) { }
    virtual void FocusChanged(WindowRef) { } // the window's keyboard focus
    virtual void MenuChanged(MenuRef) { }
    virtual void MenuDisposing(MenuRef) { }
    virtual void MenuBarChanged() { }
    virtual void CursorChanged(ThemeCursor) { }
    // The frame the screen shows around the window's content, once it
    // shows the window framed; false while it does not.
    virtual bool FrameMarginsOf(WindowRef, FrameMargins*) { return false; }
};

class Runner {
public:
    virtual ~Runner() = default;
    // Runs input until QuitModalLoop is called for the window. False when the
    // loop ended without that (nothing more can arrive).
    virtual bool RunModalLoop(WindowRef window) = 0;
    virtual void QuitModalLoop(WindowRef window) = 0;
    // Handles what input is pending, without waiting for more than that; false
    // when nothing more can arrive.
    virtual bool RunPendingEvents() = 0;
    // Runs input until QuitApplicationLoop; false when the loop ended without
    // that.
    virtual bool RunApplicationLoop() = 0;
    virtual void QuitApplicationLoop() = 0;
};

class ColorChooser {
public:
    virtual ~ColorChooser() = default;
    // Modal: true with the chosen colour, false when the user cancelled.
    virtual bool Choose(const std::wstring& prompt, const RGBColor& initial, RGBColor* chosen) = 0;
};

// A null pointer puts the headless one back.
void SetBackend(Backend* backend);
Backend* GetBackend(); // null when headless
void SetRunner(Runner* runner);
Runner& GetRunner();
void SetColorChooser(ColorChooser* chooser);
ColorChooser& GetColorChooser();

// The runner of tests: the user's actions are queued as steps; a modal loop
// or a sheet's wait runs them one by one until the loop is quit. When the
// steps run out first, the loop ends as if it had failed, so that a test
// never hangs.
class HeadlessRunner : public Runner {
public:
    void Script(std::function<void()> step) { steps_.push_back(std::move(step)); }
    size_t Pending() const { return steps_.size(); }
    void Clear()
    {
        steps_.clear();
        quit_.clear();
        application_quit_ = false;
    }
    bool RunModalLoop(WindowRef window) override;
    void QuitModalLoop(WindowRef window) override;
    bool RunPendingEvents() override;
    bool RunApplicationLoop() override;
    void QuitApplicationLoop() override;
    // Windows whose loops have been run, in order.
    std::vector<std::string> loops_run;

private:
    std::deque<std::function<void()>> steps_;
    std::vector<WindowRef> quit_;
    bool application_quit_ = false;
};

// Answers from a queue; an empty queue cancels.
class HeadlessColorChooser : public ColorChooser {
public:
    void Answer(std::optional<RGBColor> answer) { answers_.push_back(answer); }
    bool Choose(const std::wstring& prompt, const RGBColor& initial, RGBColor* chosen) override;
    std::vector<std::pair<std::wstring, RGBColor>> asked; // prompt and initial colour

private:
    std::deque<std::optional<RGBColor>> answers_;
};

HeadlessRunner& Headless();
HeadlessColorChooser& HeadlessChooser();

} // namespace toolbox
