// Times opening a project in the application: the real start-up on Qt's
// offscreen platform, then the Open command's own work (the project read,
// the panes filled, the window brought up to date) on the gallery project
// cut to 1,000 and 10,000 texts, against the project reader alone reading
// the same file. The ratio of the two is what to read: opening costs what
// reading costs, a few times over, at every size. Times are processor time,
// the open's and the reader's on the same core. The first read of each
// size, before the rounds, is timed apart and printed on its own line
// against the later reads: it is the one that grows the process's memory.
// With the project open it then times what the title's mark of unsaved
// changes costs the user's input: a key typed into a text (the mark then
// needs no look at the project), a row clicked (the project's bytes are
// written and compared), and that comparison alone.
// After the rounds of each size the bench chooses File > New, as a user
// closing the project would, and prints the resident memory of the empty
// application, with the project open and after New: what the process
// keeps of a project once the document is gone.
//
//   quillet-open-bench [--runs N] [--texts 1000,10000] [--cpu N]
//
// Settings, data and temporary folders are made afresh for the run, so the
// bench never reads or changes the user's own.
#include <QApplication>
#include <QTimer>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/main_window.h"
#include "app_bench_support.h"
#include "bench_support.h"
#include "gallery_project.h"
#include "platform/qt/qt_backend.h"
#include "platform/toolbox/input.h"
#include "platform/toolbox/toolbox.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    int runs = 5;
    std::vector<std::size_t> texts = {1000, 10000};
    int cpu = -1;
};

// The processor time this process has used: on a shared machine it says
// what the open cost far better than the wall clock, which counts the time
// others' work held the core.
double Now()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The resident memory of this process in MiB, as the system counts it.
double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident))
        return 0;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Everything Qt has queued: the repaints and syncs an open set off.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Processor time per input of the user on the open project, in ms: keys
// typed into the first text, the comparison of the project with its file
// alone, and rows clicked (fewer: each shows a text, which costs far more
// than the mark).
void MeasureInput(MainWindow* window, std::size_t texts)
{
    using namespace toolbox;
    constexpr int kKeys = 20, kCompares = 5, kClicks = 3;
    WindowRef main = *window->GetWindowRefPtr();
    ControlRef list = nullptr, text = nullptr;
    GetControlByID(main, ControlID{Code("lTxt"), MainWindow::kTextPane}, &list);
    GetControlByID(main, ControlID{Code("eTxt"), MainWindow::kTextPane}, &text);
    if (!list || !text)
        return;
    ClickBrowserItem(list, 1);
    Settle();
    double start = Now();
    for (int i = 0; i < kCompares; ++i)
        window->IsModified();
    const double compare = (Now() - start) / kCompares;
    start = Now();
    for (int i = 0; i < kClicks; ++i)
        ClickBrowserItem(list, uint32_t(2 + i % 2));
    Settle();
    const double click = (Now() - start) / kClicks;
    ClickControl(text);
    start = Now();
    for (int i = 0; i < kKeys; ++i)
        PressKey(text, U'x');
    Settle();
    const double key = (Now() - start) / kKeys;
    std::printf("%7zu | per input: key typed %.3f ms, row clicked %.1f ms, project compared alone %.1f ms\n", texts,
        key * 1000, click * 1000, compare * 1000);
    std::fflush(stdout);
}

void Measure(const Options& options, const fs::path& dir)
{
    MainWindow* window = Application::Get()->GetMainWindow();
    std::printf("%7s | %9s %9s %7s | %s\n", "texts", "reader s", "open s", "ratio", "each round's ratio");
    std::vector<std::string> firsts, resident;
    Settle();
    const double empty = ResidentMiB();
    for (const std::size_t texts : options.texts) {
        const fs::path project = dir / ("open-" + std::to_string(texts) + ".qlt");
        std::ofstream(project) << bench::GalleryXml(1, 20, texts);
        std::vector<double> readTimes, openTimes, ratios;
        // The first read of a project this large in the process, which a
        // user pays at every start, apart from the later ones the rounds
        // time.
        double first = 0;
        {
            text_data doc;
            const double start = Now();
            if (!bench::ReadProject(project, doc)) {
                std::printf("%7zu | the reader refused the project\n", texts);
                return;
            }
            first = Now() - start;
        }
        for (int i = 0; i < options.runs; ++i) {
            text_data doc;
            double start = Now();
            if (!bench::ReadProject(project, doc)) {
                std::printf("%7zu | the reader refused the project\n", texts);
                return;
            }
            const double read = Now() - start;
            Settle();
            start = Now();
            if (!window->OpenProject(Path(project.wstring()))) {
                std::printf("%7zu | the window refused the project\n", texts);
                return;
            }
            Settle();
            const double open = Now() - start;
            readTimes.push_back(read);
            openTimes.push_back(open);
            ratios.push_back(open / read);
        }
        std::sort(ratios.begin(), ratios.end());
        std::string each;
        for (double r : ratios) {
            char cell[16];
            std::snprintf(cell, sizeof cell, " %.2f", r);
            each += cell;
        }
        std::printf("%7zu | %9.3f %9.3f %7.2f |%s\n", texts, bench::Median(readTimes), bench::Median(openTimes),
            bench::Median(ratios), each.c_str());
        std::fflush(stdout);
        char line[160];
        std::snprintf(line, sizeof line,
            "%7zu | first read %.3f s, later reads min / median / max %.3f / %.3f / %.3f s: "
            "first / median %.2f",
            texts, first, *std::min_element(readTimes.begin(), readTimes.end()), bench::Median(readTimes),
            *std::max_element(readTimes.begin(), readTimes.end()), first / bench::Median(readTimes));
        firsts.push_back(line);

        // The last round's project is open; New releases it, unsaved.
        const double open = ResidentMiB();
        MeasureInput(window, texts);
        // What was typed is stored and forgotten, so New asks nothing.
        window->CommitPanes();
        window->MarkClean();
        window->New();
        Settle();
        const double after = ResidentMiB();
        std::snprintf(line, sizeof line,
            "%7zu | empty application %.0f MiB, project open %.0f MiB, after New %.0f MiB: %+.0f MiB against empty",
            texts, empty, open, after, after - empty);
        resident.push_back(line);
    }
    std::printf("the first read of each size in this process, against the later ones:\n");
    for (const std::string& line : firsts)
        std::printf("%s\n", line.c_str());
    std::printf("resident memory of the process, the empty application's taken before the first read:\n");
    for (const std::string& line : resident)
        std::printf("%s\n", line.c_str());
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--texts" && i + 1 < argc) {
            options.texts.clear();
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');)
                if (std::atoi(item.c_str()) > 0)
                    options.texts.push_back(static_cast<std::size_t>(std::atoi(item.c_str())));
        } else if (arg == "--cpu" && i + 1 < argc) {
            options.cpu = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [--texts 1000,10000] [--cpu N]\n", argv[0]);
            std::exit(2);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
    const fs::path dir = bench::ScratchFolders("quillet-open-bench");
    if (dir.empty())
        return 1;
    bench::UseScratchFolders(dir);
    // The open and the reader it is compared with meet the same core.
    if (const int cpu = bench::PinToOneCore(options.cpu); cpu >= 0)
        std::printf("pinned to processor %d\n", cpu);

    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    qtpeer::Session session;
    bench::WhenUp([&] {
        Measure(options, dir);
        toolbox::QuitApplicationEventLoop();
    });
    RunApplication({});
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
