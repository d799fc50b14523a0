/*
 * Carries the process from start to exit around one Application object. RunApplication stores the
 * start documents, installs the event handler through InitToolbox and then calls the init, run and
 * exit steps through the object's function pointers. AppInit loads the settings that AppRun
 * consults; AppRun builds the main window, hands it to the application object and stays in the
 * event loop until the run ends. Commands and hot keys reach the main window through HandleEvent,
 * and go unhandled while there is none.
 */
#include "app/application.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "app/app_settings.h"
#include "app/app_version.h"
#include "app/main_window.h"
#include "app/splash_screen.h"
#include "core/app_services.h"
#include "core/text_encoding.h"
#include "core/update_check.h"
#include "ui/alert_box.h"
#include "ui/menu.h"
#include "ui/nib_file.h"
#include "ui/ui_utilities.h"

using namespace toolbox;

namespace {

// Answers a reference to the pointer itself, so that Get can fill it and Delete can clear it; a
// Get after Delete makes a new object.
Application*& Instance()
{
    static Application* application = nullptr;
    return application;
}

constexpr int32_t kUpdateTitle = 11007;
constexpr int32_t kUpdateText = 11008;

// Toolbar and button icons are our own images, icons/<number>.png in the
// data tree.
bool ResolveIcon(int32_t number, std::string* file)
{
    Path icon;
    if (!icon.SetToBundleResource(L"icons/" + std::to_wstring(number) + L".png") || !icon.IsRegularFile())
        return false;
    std::string native;
    if (!icon.GetNativePath(native))
        return false;
    // A null file asks just whether the icon exists.
    if (file)
        *file = native;
    return true;
}

void CheckForUpdates()
{
    UpdateCheck check;
    // A check that fails is passed over in silence; the note appears when the check succeeds and
    // finds a newer version.
    if (check.Check(kAppProductCode, kAppVersionMajor, kAppVersionMinor) && check.IsNewer())
        AlertBox::ShowLocalized(nullptr, kAlertButtonsOk | kAlertIconNote, kUpdateTitle, kUpdateText);
}

} // namespace

Application::Application()
    : init(AppInit)
    , run(AppRun)
    , exit(AppExit)
{
}

Application::~Application() { RemoveHandlers(); }

Application* Application::Get()
{
    if (!Instance())
        Instance() = new Application();
    return Instance();
}

void Application::Delete()
{
    Application* application = Instance();
    if (!application)
        return;
    application->installed = false;
    // The destructor takes the event handler off. The pointer is cleared afterwards, so that the
    // next Get does not hand out the deleted object.
    delete application;
    Instance() = nullptr;
}

bool Application::InitToolbox()
{
    SetArrowCursor();
    // The build-time random numbers differ from run to run.
    SeedRandom(uint32_t(int64_t(GetAbsoluteTime() * 60.0)));
    SetIconResolver(ResolveIcon);
    // A repeated call sets the cursor, seed and resolver again but must not install twice: the
    // second reference would replace the one kept in handler for removal.
    if (!installed) {
        InstallHandlers();
        installed = true;
    }
    return true;
}

bool Application::InstallHandlers()
{
    return InstallEventHandler(
               GetApplicationEventTarget(), {{Code("cmds"), 1}, {Code("appl"), 3}, {Code("keyb"), 5}},
               [this](Event& event) { return HandleEvent(event, this); }, &handler)
        == noErr;
}

bool Application::RemoveHandlers()
{
    if (handler)
        RemoveEventHandler(handler);
    handler.reset();
    return true;
}

// A command counts as handled when the main window takes it. A hot key is passed on too, but the
// event is still answered as not handled, as are application events, since OnApplicationEvent
// answers false.
OSStatus Application::HandleEvent(Event& event, Application* application)
{
    if (!application)
        return eventNotHandledErr;
    if (event.event_class == Code("cmds") && event.kind == 1)
        return application->OnCommand(event) ? noErr : eventNotHandledErr;
    if (event.event_class == Code("appl"))
        return application->OnApplicationEvent() ? noErr : eventNotHandledErr;
    if (event.event_class == Code("keyb") && event.kind == 5 && application->main_window)
        application->main_window->OnHotKey(&event.hot_key_id);
    return eventNotHandledErr;
}

bool Application::OnCommand(Event& event) { return main_window && main_window->OnCommand(event.command, &event); }

OSStatus Application::OnOpenDocuments(const std::vector<Path>& files)
{
    if (!files.empty())
        OpenFile(files.front());
    return noErr;
}

void Application::OpenFile(const Path& file)
{
    if (main_window)
        main_window->OnOpenFile(&file);
}

bool AppInit(void*)
{
    Path::CreateAppTempFolder(L"_quillet");
    // The result can be ignored: when the preferences cannot be opened the fields keep their
    // defaults and the start goes on.
    AppSettings::Get().Load();
    return true;
}

bool AppRun(void*)
{
    Application* application = Application::Get();
    SetWatchCursor();
    NibFile* nib = GetNibRef();

    // Shown until the main window is up; without its picture it stays empty
    // and the start goes on.
    SplashInfo info;
    info.version_major = kAppVersionMajor;
    info.version_minor = kAppVersionMinor;
    info.text_x = 10;
    info.text_y = 20;
    SplashScreen splash(info);
    splash.CreateFromNib(nib, "IDD_SPLASH", nullptr, 0);
    // The handle is null when the splash window could not be made. The event loop is not running
    // yet, so the picture is drawn by a direct call.
    if (*splash.GetWindowRefPtr()) {
        splash.Show(true);
        splash.OnDraw();
    }
    LoadMenuBar();

    Path help;
    if (help.InApplicationFolder(L"QuilletHelp.pdf"))
        RegisterHelp(help);

    // Nothing goes out on the network unless the user asked for it.
    if (AppSettings::Get().check_software_updates)
        CheckForUpdates();

    auto* main_window = new MainWindow();
    // The application object has not been given the window yet, so deleting it here leaves no
    // stale pointer behind. RunApplication still calls the exit step after this failure.
    if (!main_window->CreateFromNib(nib, "IDD_MAIN_DIALOG", nullptr, 0)) {
        std::fputs("Quillet cannot read its main window's layout.\n", stderr);
        delete main_window;
        splash.Destroy();
        SetArrowCursor();
        return false;
    }
    // Must come before OnOpenDocuments below, because OpenFile drops a file while there is no main
    // window.
    application->SetMainWindow(main_window);
    SetMenuBarWindow(*main_window->GetWindowRefPtr());
    main_window->Show(true);
    splash.Destroy();
    SetArrowCursor();

    if (!application->start_refused.empty()) {
        AlertBox::ShowErrorText(*main_window->GetWindowRefPtr(), L"Name Not Supported",
            L"Quillet can only open files whose names are UTF-8 text. Rename the file in a file manager, then open "
            L"it again:%ls",
            {application->start_refused});
        application->start_refused.clear();
    }
    application->OnOpenDocuments(application->start_documents);
    application->start_documents.clear();
    RunApplicationEventLoop();

    // Cleared before the delete, so that an event arriving while the window is torn down finds no
    // main window instead of a half-destroyed one.
    application->SetMainWindow(nullptr);
    delete main_window;
    return true;
}

bool AppExit()
{
    // Saved before the recent projects are forgotten; the other way round the list would be stored
    // empty.
    AppSettings::Get().Save();
    AppSettings::Get().ForgetRecentProjects();
    // However the run ended (the quit command, or SIGTERM and SIGINT,
    // which end the event loop as it does), the private temporary folder
    // goes with it.
    Path::RemoveAppTempFolder();
    return true;
}

void TakeStartArgument(const char* argument, std::vector<Path>& documents, std::wstring& refused)
{
    if (!argument || !*argument)
        return;
    std::string name = argument;
    if (!IsUtf8Text(name)) {
        refused += L"\n" + Utf8ToWide(name);
        return;
    }
    if (name.front() != '/') {
        // Called with a null buffer, getcwd allocates the text itself, so it is released with free
        // once copied.
        char* here = ::getcwd(nullptr, 0);
        if (!here)
            return;
        std::string folder = here;
        std::free(here);
        // The root folder already ends in a slash: "a.x" becomes "/a.x" there, and "/home/u/a.x"
        // when started in /home/u.
        if (folder.back() != '/')
            folder += '/';
        name = folder + name;
    }
    documents.emplace_back(Utf8ToWide(name));
}

int RunApplication(const std::vector<Path>& documents, const std::wstring& refused)
{
    Application* application = Application::Get();
    // Both are set before the run step, which reads them once the main window is up and then
    // clears them.
    application->SetStartDocuments(documents);
    application->SetStartRefused(refused);
    if (application->InitToolbox() && application->init(nullptr))
        application->run(nullptr);
    application->exit();
    Application::Delete();
    return 0;
}
