// The main window built from its layout on the headless toolbox, with the
// helpers the pane tests share: finding a pane's controls, typing into them
// and answering the alerts they raise.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app_fixture.h"
#include "platform/toolbox/alerts.h"
#include "platform/toolbox/backend.h"
#include "platform/toolbox/input.h"

namespace apptest {

class ReloadCountingWindow : public MainWindow {
public:
    void OnDocumentResized(text_data* resized) override
    {
        ++resizes;
        MainWindow::OnDocumentResized(resized);
    }
    int resizes = 0;
};

class PaneTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(main.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
        toolbox::ShowWindow(*main.GetWindowRefPtr());
    }
    void TearDown() override
    {
        toolbox::Headless().Clear();
        main.Destroy();
        AppTest::TearDown();
    }

    text_data& Doc() { return main.GetDocument(); }
    toolbox::ControlRef C(const char (&code)[5], int32_t pane) const
    {
        toolbox::ControlRef c = nullptr;
        toolbox::GetControlByID(*const_cast<ReloadCountingWindow&>(main).GetWindowRefPtr(),
            toolbox::ControlID{toolbox::Code(code), pane}, &c);
        return c;
    }
    static std::wstring Text(toolbox::ControlRef c)
    {
        std::wstring text;
        toolbox::GetControlText(c, &text);
        return text;
    }
    // The user replaces a field's text.
    static void Put(toolbox::ControlRef c, const std::wstring& text) { toolbox::SetControlText(c, text); }
    static bool Visible(toolbox::ControlRef c) { return toolbox::IsControlVisible(c); }
    static bool Enabled(toolbox::ControlRef c) { return c && c->active; }
    static bool Checked(toolbox::ControlRef c) { return toolbox::GetControlValue(c) == 1; }

    // Runs the action; every alert it raises is recorded and answered with
    // OK.
    std::vector<toolbox::AlertInfo> Alerts(const std::function<void()>& action)
    {
        std::vector<toolbox::AlertInfo> seen;
        for (int i = 0; i < 3; ++i) {
            toolbox::Headless().Script([&seen] {
                toolbox::AlertInfo info;
                if (toolbox::GetAlertInfo(toolbox::FrontWindow(), &info)) {
                    seen.push_back(info);
                    toolbox::ClickControl(FrontButton(L"OK"));
                }
            });
        }
        action();
        toolbox::Headless().Clear();
        return seen;
    }

    ReloadCountingWindow main;
};

} // namespace apptest
