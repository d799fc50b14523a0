// Running the application's modal dialogs headless: the steps play the user
// inside the dialog's loop, and the helpers find and read the controls of the
// dialog by code and number.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "ui/localized.h"

namespace apptest {

class DialogTest : public AppTest {
protected:
    static toolbox::FourCharCode CodeOf(const char* text)
    {
        return toolbox::FourCharCode(uint8_t(text[0])) << 24 | toolbox::FourCharCode(uint8_t(text[1])) << 16
            | toolbox::FourCharCode(uint8_t(text[2])) << 8 | toolbox::FourCharCode(uint8_t(text[3]));
    }
    // The window built from the layout of that name; null when none is open.
    static toolbox::WindowRef Named(const std::string& name)
    {
        for (toolbox::WindowRef w : toolbox::Windows()) {
            if (w->name == name)
                return w;
        }
        return nullptr;
    }
    toolbox::ControlRef Ctl(const char* code, int32_t number) const
    {
        toolbox::ControlRef c = nullptr;
        toolbox::GetControlByID(Named(layout), toolbox::ControlID{CodeOf(code), number}, &c);
        EXPECT_NE(c, nullptr) << code << " " << number;
        return c;
    }
    std::wstring Text(const char* code, int32_t number) const
    {
        std::wstring text;
        toolbox::GetControlText(Ctl(code, number), &text);
        return text;
    }
    bool Enabled(const char* code, int32_t number) const { return Ctl(code, number)->active; }
    int32_t Value(const char* code, int32_t number) const { return toolbox::GetControlValue(Ctl(code, number)); }
    void Click(const char* code, int32_t number) const { toolbox::ClickControl(Ctl(code, number)); }
    // The user clicks the zero-based tab of the tab control.
    void ShowTab(const char* tabs, int32_t number, int32_t index) const
    {
        toolbox::SetControlValue(Ctl(tabs, number), index + 1);
        toolbox::ClickControl(Ctl(tabs, number));
    }
    // Replaces the field's text as the user would: select all, then type.
    void Type(const char* code, int32_t number, const std::wstring& text) const
    {
        toolbox::ControlRef c = Ctl(code, number);
        toolbox::SetControlText(c, L"");
        toolbox::TypeText(c, text);
    }
    // The item texts of a pop-up menu and the one-based item shown.
    std::vector<std::wstring> Items(const char* code, int32_t number) const
    {
        std::vector<std::wstring> items;
        toolbox::ControlRef c = Ctl(code, number);
        for (int32_t i = 1; i <= toolbox::CountMenuItems(c->menu); ++i) {
            std::wstring text;
            toolbox::GetMenuItemText(c->menu, i, &text);
            items.push_back(text);
        }
        return items;
    }
    std::wstring Shown(const char* code, int32_t number) const
    {
        std::vector<std::wstring> items = Items(code, number);
        const int32_t v = Value(code, number);
        return v >= 1 && v <= int32_t(items.size()) ? items[v - 1] : L"";
    }
    void Choose(const char* code, int32_t number, const std::wstring& item) const
    {
        std::vector<std::wstring> items = Items(code, number);
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i] == item) {
                toolbox::ChoosePopupItem(Ctl(code, number), int32_t(i + 1));
                return;
            }
        }
        ADD_FAILURE() << "no item " << std::string(item.begin(), item.end());
    }
    // A step that records the front alert's title and message and presses
    // its default button.
    std::function<void()> AnswerAlert(std::vector<std::pair<std::wstring, std::wstring>>* shown) const
    {
        return [shown] {
            toolbox::AlertInfo info;
            ASSERT_TRUE(toolbox::GetAlertInfo(toolbox::FrontWindow(), &info));
            shown->emplace_back(info.title, info.message);
            toolbox::ClickControl(FrontButton(L"OK"));
        };
    }
    static std::pair<std::wstring, std::wstring> Alert(int32_t title, int32_t text)
    {
        return {ui::LocalizedOrKey(title), ui::LocalizedOrKey(text)};
    }

    std::string layout;
};

} // namespace apptest
