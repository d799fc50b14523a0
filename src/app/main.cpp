// Quillet's process entry. It answers the version question itself and
// loads the application (lib/quillet/libquillet-app.so, with Qt and every
// library behind it) only to run it, so `quillet --version` loads nothing
// but the C++ runtime.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/app_version.h"
#include "core/loadable_module.h"

// The application module's one entry: the rest of the process's life.
#define QUILLET_APP_MODULE_ENTRY "QuilletRunApplication1"
using RunApplicationFunction = int (*)(int argc, char** argv);

int main(int argc, char** argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "--version") {
        std::printf("Quillet %d.%03d\n", kAppVersionMajor, kAppVersionMinor);
        return 0;
    }
    LoadableModule application;
    std::string reason;
    RunApplicationFunction run = nullptr;
    if (application.Open("quillet-app", reason))
        run = reinterpret_cast<RunApplicationFunction>(application.Symbol(QUILLET_APP_MODULE_ENTRY, reason));
    if (!run) {
        std::fprintf(stderr, "Quillet cannot start: %s.\n", reason.c_str());
        return 1;
    }
    return run(argc, argv);
}
