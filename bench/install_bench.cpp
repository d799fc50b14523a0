// Times installing a package whose one folder holds many files: the check
// that runs before anything is made (names, payloads, depth, and no two
// items of a folder under one name or under another's sidecar name), and
// the whole install of the folder into a scratch folder (the check again,
// every file built under its hidden name, then swapped in). Every file is
// a few bytes from one shared payload, so the figures are the installer's
// own bookkeeping and the file system's work, not the payloads'. Times are
// processor time (user and system); the per-file figures say whether the
// cost grows with the number of files or faster.
//
//   quillet-install-bench [--runs 3] [--files 1000,16000,100000] [--cpu N] [--check-only]
//
// The package and the installs live in a scratch folder made for the run.
#include <zlib.h>

#include <time.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/text_encoding.h"
#include "publish/install.h"
#include "publish/install_item.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    int runs = 3;
    std::vector<std::size_t> files = {1000, 16000, 100000};
    int cpu = -1;
    bool checkOnly = false;
};

double ProcessorTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Path PathOf(const fs::path& path) { return Path(Utf8ToWide(path.string())); }

// An item holding one folder of `count` files, every one from the payload
// "data1.dat".
std::unique_ptr<install_item> ManyFiles(std::size_t count)
{
    auto item = std::make_unique<install_item>();
    item->location = kLocationCustom;
    auto folder = std::make_unique<install_folder>();
    folder->name = L"Viele Dateien";
    for (std::size_t i = 0; i < count; ++i) {
        auto file = std::make_unique<install_file>();
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
        const std::string number(digits, end);
        file->name
            = Utf8ToWide("Datei-" + std::string(number.size() < 7 ? 7 - number.size() : 0, '0') + number + ".txt");
        file->data_payload = L"data1.dat";
        file->has_data_payload = true;
        folder->children.push_back(std::move(file));
    }
    item->children.push_back(std::move(folder));
    return item;
}

bool WritePayload(const fs::path& package)
{
    const std::string plain = "a few bytes";
    uLongf length = compressBound(uLong(plain.size()));
    std::string packed(length, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(plain.data()),
            uLong(plain.size()))
        != Z_OK)
        return false;
    packed.resize(length);
    fs::create_directories(package);
    std::ofstream(package / "data1.dat", std::ios::binary) << packed;
    return fs::file_size(package / "data1.dat") == length;
}

void Measure(const Options& options, const fs::path& dir)
{
    const fs::path package = dir / "package";
    if (!WritePayload(package)) {
        std::printf("the payload could not be written\n");
        return;
    }
    std::printf("  files |    check s  µs a file |%s\n", options.checkOnly ? "" : "  install s  µs a file");
    for (const std::size_t count : options.files) {
        const std::unique_ptr<install_item> item = ManyFiles(count);
        std::vector<double> checks, installs;
        for (int run = 0; run < options.runs; ++run) {
            std::wstring failure;
            double start = ProcessorTime();
            const bool checked = CheckInstallable(*item, &failure);
            checks.push_back(ProcessorTime() - start);
            if (!checked) {
                std::printf("%7zu | the check refused the package: %s\n", count, WideToUtf8Lossy(failure).c_str());
                return;
            }
            if (options.checkOnly)
                continue;
            const fs::path into = dir / ("into-" + std::to_string(run));
            fs::create_directories(into);
            InstallContext context;
            context.package_folder = PathOf(package);
            start = ProcessorTime();
            const bool installed = item->Install(PathOf(into), context);
            installs.push_back(ProcessorTime() - start);
            std::error_code ec;
            fs::remove_all(into, ec);
            if (!installed) {
                std::printf("%7zu | the install failed: %s\n", count, WideToUtf8Lossy(context.failure).c_str());
                return;
            }
        }
        const double check = bench::Median(checks);
        const double install = bench::Median(installs);
        const double each = 1e6 / static_cast<double>(count);
        if (options.checkOnly)
            std::printf("%7zu | %10.3f %10.2f |\n", count, check, check * each);
        else
            std::printf("%7zu | %10.3f %10.2f | %10.3f %10.2f\n", count, check, check * each, install, install * each);
        std::fflush(stdout);
    }
}

// The whole text as a number; -1 when it is none.
int Number(const std::string& text)
{
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            options.runs = std::max(1, Number(argv[++i]));
        } else if (arg == "--files" && i + 1 < argc) {
            options.files.clear();
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');)
                if (Number(item) > 0)
                    options.files.push_back(static_cast<std::size_t>(Number(item)));
        } else if (arg == "--cpu" && i + 1 < argc) {
            options.cpu = Number(argv[++i]);
        } else if (arg == "--check-only") {
            options.checkOnly = true;
        } else {
            std::fprintf(
                stderr, "usage: %s [--runs 3] [--files 1000,16000,100000] [--cpu N] [--check-only]\n", argv[0]);
            std::exit(2);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
    const fs::path dir = bench::ScratchFolders("quillet-install-bench");
    if (dir.empty())
        return 1;
    if (const int cpu = bench::PinToOneCore(options.cpu); cpu >= 0)
        std::printf("pinned to processor %d\n", cpu);
    Measure(options, dir);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
