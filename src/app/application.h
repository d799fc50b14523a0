// The process's spine: the application object that receives the commands
// and the open-documents request, and the three start-up steps init, run and
// exit.
#pragma once

#include <vector>

#include "core/path.h"
#include "platform/toolbox/toolbox.h"

class MainWindow;

class Application {
public:
    using Step = bool (*)(void*);
    using ExitStep = bool (*)();

    // The application object, made on first use.
    static Application* Get();
    // Removes its handlers and forgets it.
    static void Delete();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Arrow cursor, random seed, the icon look-up, and the handlers (once).
    bool InitToolbox();
    bool InstallHandlers();
    bool RemoveHandlers();

    void SetMainWindow(MainWindow* window) { main_window = window; }
    MainWindow* GetMainWindow() const { return main_window; }

    static toolbox::OSStatus HandleEvent(toolbox::Event& event, Application* application);
    // Every command goes to the main window; without one it is not handled.
    bool OnCommand(toolbox::Event& event);
    bool OnApplicationEvent() { return false; }
    // Opens the first of the files as a project; the others are ignored, and
    // so is a request that comes before the main window exists.
    toolbox::OSStatus OnOpenDocuments(const std::vector<Path>& files);
    void OpenFile(const Path& file);

    // The files named when the process started; they are asked to open once
    // the main window exists, as the system's own request would be.
    void SetStartDocuments(std::vector<Path> files) { start_documents = std::move(files); }
    // Names given at start that the program cannot hold (see
    // TakeStartArgument); the user is told once the main window exists.
    void SetStartRefused(std::wstring names) { start_refused = std::move(names); }

    // The start-up steps, called only through these.
    Step init = nullptr;
    Step run = nullptr;
    ExitStep exit = nullptr;

private:
    Application();
    ~Application();

    friend bool AppRun(void*);

    MainWindow* main_window = nullptr;
    toolbox::EventHandlerRef handler;
    bool installed = false;
    std::vector<Path> start_documents;
    std::wstring start_refused;
};

// Makes the private temporary folder and loads the settings.
bool AppInit(void*);
// Menu bar, help, update check, main window, then the event loop until quit.
bool AppRun(void*);
// Saves the settings.
bool AppExit();

// The project named on the command line, taken by its bytes: a name that
// is UTF-8 text joins the documents (made absolute), any other is added to
// refused as the user will see it, never held as the name of another file.
void TakeStartArgument(const char* argument, std::vector<Path>& documents, std::wstring& refused);

// The whole run: the application object, init, run when init succeeds,
// exit. Answers the process's exit code.
int RunApplication(const std::vector<Path>& documents, const std::wstring& refused = std::wstring());
