// The main window's command table: each menu and tool-bar command and the
// operation it runs. A command without an operation is not available yet:
// it is shown disabled and reaches nothing.
#include <algorithm>

#include "app/main_window.h"

using toolbox::Code;

namespace {

const MainWindow::Command kCommands[] = {
    {Code("new "), &MainWindow::New},
    {Code("open"), &MainWindow::Open},
    {Code("save"), &MainWindow::Save},
    {Code("svas"), &MainWindow::SaveAs},
    {Code("quit"), &MainWindow::Quit},
    {Code("pref"), &MainWindow::EditPreferences},
    {Code("mPub"), &MainWindow::Publish},
    {Code("mPbs"), &MainWindow::EditPublishSettings},
    {Code("mPva"), &MainWindow::PreviewAll},
    {Code("mPvt"), &MainWindow::PreviewSelected},
    {Code("mExs"), &MainWindow::ExportSwf},
    {Code("mExf"), &MainWindow::ExportFla},
    {Code("mFxl"), &MainWindow::ShowEffectPalette},
    {Code("mFxp"), &MainWindow::ShowPropertiesPalette},
    {Code("mFxd"), &MainWindow::ResetEffectDefaults},
    {Code("mFxs"), &MainWindow::SaveEffectAsPreset},
    {Code("abou"), &MainWindow::ShowAbout},
    {Code("help"), &MainWindow::ShowHelpBook},
};

} // namespace

std::span<const MainWindow::Command> MainWindow::Commands() { return kCommands; }

const MainWindow::Command* MainWindow::FindCommand(uint32_t code)
{
    auto it
        = std::find_if(std::begin(kCommands), std::end(kCommands), [code](const Command& c) { return c.code == code; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

bool MainWindow::IsAvailable(uint32_t code)
{
    const Command* entry = FindCommand(code);
    return entry && entry->operation;
}
