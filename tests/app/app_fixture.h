// A fresh process for every application test: its own configuration, data
// and temporary folders, a fresh toolbox, settings, catalogue and layouts.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "app/app_settings.h"
#include "app/application.h"
#include "app/main_window.h"
#include "core/app_services.h"
#include "core/path.h"
#include "core/prefs.h"
#include "core/text_encoding.h"
#include "longest_wait.h"
#include "platform/toolbox/alerts.h"
#include "platform/toolbox/backend.h"
#include "platform/toolbox/file_chooser.h"
#include "platform/toolbox/input.h"
#include "platform/toolbox/toolbox.h"
#include "ui/localized.h"
#include "ui/nib_file.h"

namespace apptest {

// Sets an environment variable for the fixture's life.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value)
        : name_(name)
    {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

inline std::filesystem::path MakeScratch()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillet-app-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

class AppTest : public ::testing::Test {
protected:
    AppTest()
        : scratch(MakeScratch())
        , config("XDG_CONFIG_HOME", (scratch / "config").string())
        , data("XDG_DATA_HOME", (scratch / "data").string())
        , runtime("XDG_RUNTIME_DIR", (scratch / "run").string())
        , state("XDG_STATE_HOME", (scratch / "state").string())
    {
        std::filesystem::create_directories(scratch / "run");
        std::filesystem::permissions(scratch / "run", std::filesystem::perms::owner_all);
    }
    ~AppTest() override
    {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    void SetUp() override { Fresh(); }
    void TearDown() override
    {
        Application::Delete();
        Fresh();
    }
    // A new process on a fresh account: no settings, no data.
    void Fresh()
    {
        std::error_code ec;
        for (const char* folder : {"config", "data"})
            std::filesystem::remove_all(scratch / folder, ec);
        toolbox::Reset();
        ResetNibRef();
        NibFile::SetFolder("");
        ui::SetLocalizedSource(nullptr);
        ResetPrefsForTests();
        ResetAppServicesForTests();
        AppSettings::ResetToDefaults();
        EffectRegistry::Get().Reset();
        // The private folder is the process's: one made in the test before
        // lies in that test's runtime folder, which went with it, and a
        // preview would be built into a folder that is no more.
        Path::RemoveAppTempFolder();
    }

    // The settings file as another start would read it.
    std::filesystem::path SettingsFile() const { return scratch / "config" / "quillet" / "quillet.xml"; }

    // Writes preferences as a previous run (or another program) left them.
    void StorePrefs(const std::function<void(Prefs&)>& write)
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(kApplicationPrefsDomain, 1));
        write(prefs);
        ASSERT_TRUE(prefs.Close());
        ResetPrefsForTests();
    }

    std::filesystem::path scratch;
    ScopedEnv config, data, runtime, state;
};

// The button of the front window whose title is the text; null when none.
inline toolbox::ControlRef FrontButton(const std::wstring& title)
{
    toolbox::WindowRef front = toolbox::FrontWindow();
    return front ? toolbox::FindControlByText(front, toolbox::ControlKind::PushButton, title) : nullptr;
}

// Every alert the action raises (up to four), title and message, each
// answered OK.
inline std::vector<std::wstring> AlertsAnsweredOK(const std::function<void()>& action)
{
    std::vector<std::wstring> seen;
    for (int i = 0; i < 4; ++i)
        toolbox::Headless().Script([&seen] {
            toolbox::AlertInfo info;
            if (toolbox::GetAlertInfo(toolbox::FrontWindow(), &info)) {
                seen.push_back(info.title + L": " + info.message);
                toolbox::ClickControl(FrontButton(L"OK"));
            }
        });
    action();
    toolbox::Headless().Clear();
    return seen;
}

// The attribute in a start tag as written; "(no attribute)" when the tag
// holds none.
inline std::string TagAttribute(const std::string& tag, const char* attribute)
{
    const std::string key = std::string(" ") + attribute + "=\"";
    const size_t start = tag.find(key);
    const size_t end = start == std::string::npos ? start : tag.find('"', start + key.size());
    if (end == std::string::npos)
        return "(no attribute)";
    return tag.substr(start + key.size(), end - start - key.size());
}

// The attribute in the start tag of the first element of that name in a
// saved project, as written; "(no element)" or "(no attribute)" when the
// file holds none.
inline std::string SavedAttribute(const std::filesystem::path& file, const char* element, const char* attribute)
{
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find(std::string("<") + element + " ");
    if (at == std::string::npos)
        return "(no element)";
    return TagAttribute(text.substr(at, text.find('>', at) - at), attribute);
}

// A file dialog's answer that chooses the file: a save dialog with its
// folder and its name, an open dialog with the file; no file cancels.
inline toolbox::OSStatus AnswerWithFile(
    const std::filesystem::path& file, const toolbox::FileChooserRequest& request, toolbox::FileChooserReply* reply)
{
    if (file.empty())
        return toolbox::OSStatus(toolbox::userCanceledErr);
    if (request.kind == toolbox::FileChooserKind::Save) {
        reply->items = {file.parent_path()};
        reply->save_name = Utf8ToWide(file.filename().string());
    } else {
        reply->items = {file};
    }
    return toolbox::OSStatus(toolbox::noErr);
}

// The main window's control of that code in the pane; a failure when none.
inline toolbox::ControlRef MainControl(MainWindow& main, const char* code, int32_t pane)
{
    toolbox::FourCharCode signature = 0;
    toolbox::CodeFromText(code, signature);
    toolbox::ControlRef c = nullptr;
    toolbox::GetControlByID(*main.GetWindowRefPtr(), toolbox::ControlID{signature, pane}, &c);
    EXPECT_NE(c, nullptr) << code;
    return c;
}

// The catalogued entry effect of that name; null when there is none.
inline text_fx* CatalogueEntry(const wchar_t* name)
{
    for (text_fx* effect : EffectRegistry::Get().Entries())
        if (effect->name == name)
            return effect;
    return nullptr;
}

// Chooses the catalogued entry effect for the current text as a click on its
// row in the palette chooses it; returns the palette's row, null when none.
inline text_fx* ChooseEffect(MainWindow& main, const wchar_t* name)
{
    text_fx* catalogued = CatalogueEntry(name);
    EXPECT_NE(catalogued, nullptr);
    std::unique_ptr<text_fx> copy(catalogued ? catalogued->Clone() : nullptr);
    text_fx* row = copy ? main.GetEffectPalette().ShowItemEffect(copy.get()) : nullptr;
    EXPECT_NE(row, nullptr);
    if (row)
        main.OnEffectChosen(row);
    return row;
}

// The window built from the main window's layout; null when none exists.
inline toolbox::WindowRef MainWindowRef()
{
    for (toolbox::WindowRef w : toolbox::Windows()) {
        if (w->name == "IDD_MAIN_DIALOG")
            return w;
    }
    return nullptr;
}

// Waits until the file exists and holds something, for what another
// process writes; false when it still does not after the longest wait.
inline bool WaitForFile(const std::filesystem::path& file)
{
    return PollUntil([&] {
        std::error_code ec;
        return std::filesystem::exists(file, ec) && std::filesystem::file_size(file, ec) > 0;
    });
}

// A named pipe that another process writes one message to, and its reader:
// the test waits for the writer's own signal instead of polling for a file.
// Bounded only so that a writer that never comes cannot hang the run.
class SignalPipe {
public:
    explicit SignalPipe(std::filesystem::path path)
        : path_(std::move(path))
    {
        made_ = mkfifo(path_.c_str(), 0600) == 0;
    }
    ~SignalPipe()
    {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    // The whole message, once its writer has closed the pipe.
    bool Read(std::string& message)
    {
        if (!made_)
            return false;
        const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        message.clear();
        bool writer_seen = false;
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            const int n = poll(&p, 1, 300000);
            if (n <= 0)
                break;
            char chunk[512];
            const ssize_t got = read(fd, chunk, sizeof chunk);
            if (got > 0) {
                message.append(chunk, static_cast<std::size_t>(got));
                writer_seen = true;
            } else if (got == 0 && (writer_seen || (p.revents & POLLHUP))) {
                break; // the writer closed its end
            } else if (got < 0 && errno != EAGAIN && errno != EINTR) {
                break;
            }
        }
        close(fd);
        return writer_seen;
    }

private:
    std::filesystem::path path_;
    bool made_ = false;
};

} // namespace apptest
