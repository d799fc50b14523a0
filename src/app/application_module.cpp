// The application module's entry, called by the program once it has
// answered what needs no toolkit: the display, Qt, then the application's
// own start-up.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/application.h"
#include "app/quit_signals.h"
#include "core/text_encoding.h"
#include "platform/player/player_module.h"
#include "platform/qt/qt_backend.h"

namespace {

bool HasText(const char* value) { return value != nullptr && value[0] != 0; }

} // namespace

extern "C" __attribute__((visibility("default"))) int QuilletRunApplication1(int argc, char** argv)
{
    // Window places and the docking palette need global coordinates, which
    // only X11 gives (XWayland on a Wayland desktop).
    if (!HasText(std::getenv("QT_QPA_PLATFORM")))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (std::string_view(std::getenv("QT_QPA_PLATFORM")).starts_with("xcb") && !HasText(std::getenv("DISPLAY"))) {
        std::fputs("Quillet needs a graphical display (X11 or XWayland): set DISPLAY.\n", stderr);
        return 1;
    }
#ifdef QUILLET_HAVE_WEB_PLAYER
    // The preview's web engine is loaded with the first preview, after the
    // application exists; it draws with contexts shared with ours, which
    // must be asked for before then.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    QApplication qt(argc, argv);
#ifdef QUILLET_HAVE_WEB_PLAYER
    InstallPlayerModule();
#endif
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setQuitOnLastWindowClosed(false);
    qtpeer::Session session;
    QuitSignals quit_signals;

    // Qt has taken its own options out; the first argument left names a
    // project to open, as a request from the desktop would.
    std::vector<Path> documents;
    std::wstring refused;
    if (argc > 1)
        TakeStartArgument(argv[1], documents, refused);
    return RunApplication(documents, refused);
}
