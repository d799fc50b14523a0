// Times opening a project in the application: the real start-up on Qt's
// offscreen platform, then the Open command's own work (the project read,
// the panes filled, the window brought up to date) on the gallery project
// cut to 1,000 and 10,000 texts, against the project reader alone reading
// the same file. The ratio of the two is what to read: opening costs what
// reading costs, a few times over, at every size. Times are processor time,
// the open's and the reader's on the same core. The first read of each
// size, before the rounds, is timed apart and printed on its own line
// against the later reads: it is the one that grows the process's memory.
// After the rounds of each size the bench chooses File > New, as a user
// closing the project would, and prints the resident memory of the empty
// application, with the project open and after New: what the process
// keeps of a project once the document is gone.
//
//   quillet-open-bench [--runs N] [--texts 1000,10000] [--cpu N]
//
// With --inputs it times instead what the user's inputs cost on the open
// project, at 1,000, 10,000 and 100,000 texts unless --texts says
// otherwise, each text its own (numbered), `--runs` inputs of each kind:
//
//   quillet-open-bench --inputs [--runs N] [--texts 1000,10000,100000] [--cpu N]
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

#include "animation/fx_panel.h"
#include "animation/text_fx.h"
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
    // Time the user's inputs instead of the open.
    bool inputs = false;
    bool texts_given = false;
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

// One kind of input of the user, timed one at a time: `prepare` (not
// timed) sets the scene, `input` is the user's input, and what Qt then has
// queued is handled within the time.
struct Input {
    const char* what;
    std::function<void(int round)> prepare;
    std::function<void(int round)> input;
};

// The processor time of each round of the input, in ms.
std::vector<double> TimeInput(const Input& input, int rounds)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        input.prepare(round);
        Settle();
        const double start = Now();
        input.input(round);
        Settle();
        times.push_back((Now() - start) * 1000);
    }
    return times;
}

// What the user's input costs on a project of distinct texts, each kind
// timed alone on the open project: a key that leaves a field standing for
// the number it stood for (in the Text tab and in the effect's
// properties), a Tab that stores a typed text, and a click on another row
// after an edit. The median of each, ms, by kind, for the summary.
std::vector<double> MeasureInputs(MainWindow* window, std::size_t texts, int rounds)
{
    using namespace toolbox;
    WindowRef main = *window->GetWindowRefPtr();
    auto control = [main](const char(&code)[5]) {
        ControlRef c = nullptr;
        GetControlByID(main, ControlID{Code(code), MainWindow::kTextPane}, &c);
        return c;
    };
    ControlRef list = control("lTxt"), text = control("eTxt"), duration = control("eDur");
    if (!list || !text || !duration)
        return {};
    // A row in the middle, whose effect has a delay field, shown with the
    // effect's properties.
    window->ShowPropertiesPalette();
    DockingPalette& properties = window->GetEffectPalette().GetPropertiesPalette();
    uint32_t row = uint32_t(texts / 2);
    ControlRef delay = nullptr;
    for (; row < texts && !delay; ++row) {
        ClickBrowserItem(list, row + 1);
        text_fx* shown = properties.GetShownEffect();
        if (shown && shown->panel && shown->with_delay_row)
            delay = *shown->panel->delay_field.GetControlHandle();
    }
    if (!delay)
        return {};
    const uint32_t first = row, second = row + 1;
    // Types over the field's whole text.
    auto retype = [](ControlRef field, const std::wstring& typed) {
        ClickControl(field);
        SetEditSelection(field, 0, 32767);
        TypeText(field, typed);
    };
    // A text as long as the gallery's, so that the texts after it keep
    // their times: the stored text alone changes.
    auto typed_text = [texts](int round) {
        const std::string line = bench::ItemLine(texts + std::size_t(round), 20, true);
        return std::wstring(line.begin(), line.end());
    };
    std::wstring delay_text;
    const Input inputs[] = {
        {"key, Duration \"1.00\" + \"0\"",
            [&](int round) {
                if (round == 0)
                    retype(duration, L"1.00");
            },
            [&](int) { PressKey(duration, U'0'); }},
        {"key, effect's delay + \"0\"",
            [&](int round) {
                if (round > 0)
                    return;
                GetControlText(delay, &delay_text);
                retype(delay, delay_text);
            },
            [&](int) { PressKey(delay, U'0'); }},
        {"Tab, a typed text stored", [&](int round) { retype(text, typed_text(round)); },
            [&](int) { PressKey(text, U'\t'); }},
        {"row click after an edit", [&](int round) { retype(text, typed_text(rounds + round)); },
            [&](int round) { ClickBrowserItem(list, (round % 2 ? first : second) + 1); }},
    };
    std::vector<double> medians;
    for (const Input& input : inputs) {
        const std::vector<double> times = TimeInput(input, rounds);
        const double median = bench::Median(times);
        medians.push_back(median);
        std::printf("%7zu | %-32s | %8.3f %8.3f %8.3f\n", texts, input.what,
            *std::min_element(times.begin(), times.end()), median, *std::max_element(times.begin(), times.end()));
        std::fflush(stdout);
    }
    // What was typed is stored, so that the next project opens without a
    // question.
    window->CommitPanes();
    return medians;
}

// Opens each size of the gallery, its texts numbered, and times the inputs
// on it; then whether each input meets its goal: at 10,000 texts at most
// twice its cost at 1,000 and 1 ms, and at any size within a frame at 60
// per second.
void MeasureAllInputs(const Options& options, const fs::path& dir)
{
    MainWindow* window = Application::Get()->GetMainWindow();
    std::printf("%7s | %-32s | %8s %8s %8s  (processor ms per input)\n", "texts", "input", "min", "median", "max");
    std::vector<std::pair<std::size_t, std::vector<double>>> medians;
    for (const std::size_t texts : options.texts) {
        const fs::path project = dir / ("inputs-" + std::to_string(texts) + ".qlt");
        std::ofstream(project) << bench::GalleryXml(1, 20, texts, true);
        Settle();
        if (!window->OpenProject(Path(project.wstring()))) {
            std::printf("%7zu | the window refused the project\n", texts);
            return;
        }
        Settle();
        medians.emplace_back(texts, MeasureInputs(window, texts, options.runs));
        fs::remove(project);
    }
    const char* const kinds[] = {"key, Duration", "key, effect's delay", "Tab, text stored", "row click"};
    auto at = [&](std::size_t texts) -> const std::vector<double>* {
        for (const auto& [size, m] : medians)
            if (size == texts && m.size() == std::size(kinds))
                return &m;
        return nullptr;
    };
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        std::string line = std::string("goal, ") + kinds[k] + ":";
        if (const auto* small = at(1000), *large = at(10000); small && large) {
            const bool met = (*large)[k] <= 2 * (*small)[k] + 1;
            line += std::string(" 10,000 within twice 1,000 + 1 ms ") + (met ? "yes" : "NO") + ";";
        }
        for (const auto& [size, m] : medians)
            if (m.size() == std::size(kinds))
                line += " " + std::to_string(size) + (m[k] < 16 ? " under 16 ms" : " NOT under 16 ms") + ",";
        line.pop_back();
        std::printf("%s\n", line.c_str());
    }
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
        } else if (arg == "--inputs") {
            options.inputs = true;
        } else if (arg == "--texts" && i + 1 < argc) {
            options.texts_given = true;
            options.texts.clear();
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');)
                if (std::atoi(item.c_str()) > 0)
                    options.texts.push_back(static_cast<std::size_t>(std::atoi(item.c_str())));
        } else if (arg == "--cpu" && i + 1 < argc) {
            options.cpu = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--inputs] [--runs N] [--texts 1000,10000] [--cpu N]\n", argv[0]);
            std::exit(2);
        }
    }
    if (options.inputs && !options.texts_given)
        options.texts = {1000, 10000, 100000};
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
        if (options.inputs)
            MeasureAllInputs(options, dir);
        else
            Measure(options, dir);
        toolbox::QuitApplicationEventLoop();
    });
    RunApplication({});
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
