// Times the clean-up a start makes before anything else, facing private
// folders left with forged records: folders of the private folders' name
// shape in the program's own runtime folder, each with a record of many
// megabytes that anyone could have written (hidden names of the program's
// form with guessed identities, sixteen to a name). The start waits on this
// clean-up; a record the program cannot prove it wrote should cost it next
// to nothing however long it is. Times are wall-clock (what the start
// waits) and processor time, the median of the rounds.
//
//   quillet-cleanup-bench [--runs 3] [--records 10] [--mib 16] [--cpu N]
//
// Everything lives in a scratch folder made for the run; the forged
// records name items there only, and none of their guesses is right. The
// bench records one item of its own first, as a user who has published
// before has.
#include <time.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/intermediates.h"
#include "core/path.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    int runs = 3;
    int records = 10;
    int mib = 16;
    int cpu = -1;
};

double Seconds(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string Digits(unsigned long long n)
{
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// A record as anyone could write one, of at most the bytes given: the lines
// of the program's layout (kind, numbers each followed by a space, the
// path, a NUL) naming hidden items under home, each with sixteen guessed
// identities.
std::string ForgedRecord(const fs::path& home, std::size_t bytes, int which)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string record;
    for (unsigned long long n = 0;; ++n) {
        std::string name = ".quillet-tmp-";
        for (unsigned long long v = n * 131 + static_cast<unsigned long long>(which), i = 0; i < 6; ++i, v /= 62)
            name += kLetters[v % 62];
        const std::string path = (home / "Grüße" / name).string();
        std::string lines = "H1 0 " + path + std::string(1, '\0');
        for (unsigned long long guess = 0; guess < 16; ++guess)
            lines += "I2049 " + Digits(1000000 + n * 16 + guess) + " 0 0 0 0 0 0 " + path + std::string(1, '\0');
        // Just under the size given: a record of any size up to it is read.
        if (record.size() + lines.size() > bytes)
            return record;
        record += lines;
    }
}

bool Plant(const fs::path& runtime, const fs::path& home, const Options& options)
{
    for (int i = 0; i < options.records; ++i) {
        const fs::path folder = runtime
            / ("_quillet-Frg" + std::string(1, static_cast<char>('A' + i % 26)) + "0"
                + std::string(1, static_cast<char>('a' + i / 26 % 26)));
        std::error_code error;
        fs::create_directories(folder, error);
        fs::permissions(folder, fs::perms::owner_all, error);
        std::ofstream out(folder / "intermediates", std::ios::binary | std::ios::trunc);
        const std::string record = ForgedRecord(home, static_cast<std::size_t>(options.mib) << 20, i);
        out.write(record.data(), static_cast<std::streamsize>(record.size()));
        if (!out)
            return false;
    }
    return true;
}

int ParseInt(const char* text, int fallback)
{
    int value = fallback;
    const char* end = text + std::char_traits<char>::length(text);
    return std::from_chars(text, end, value).ptr == end ? value : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--runs")
            options.runs = ParseInt(argv[i + 1], options.runs);
        else if (flag == "--records")
            options.records = ParseInt(argv[i + 1], options.records);
        else if (flag == "--mib")
            options.mib = ParseInt(argv[i + 1], options.mib);
        else if (flag == "--cpu")
            options.cpu = ParseInt(argv[i + 1], options.cpu);
    }
    if (options.cpu >= 0)
        options.cpu = bench::PinToOneCore(options.cpu);
    const fs::path dir = bench::ScratchFolders("quillet-cleanup-bench");
    if (dir.empty()) {
        std::fprintf(stderr, "cannot make a scratch folder\n");
        return 1;
    }
    bench::UseScratchFolders(dir);
    const fs::path home = dir / "home";
    fs::create_directories(home / "Grüße");
    ::setenv("HOME", home.c_str(), 1);
    // The user has published before: the program's own records, and what
    // proves them, are there.
    const std::string movie = (home / "Grüße" / "Untitled__.swf").string();
    RecordIntermediate(movie, false);
    IntermediateDone(movie);

    std::printf("%d forged records of %d MiB, %d rounds%s\n", options.records, options.mib, options.runs,
        options.cpu >= 0 ? (", pinned to processor " + std::to_string(options.cpu)).c_str() : "");
    std::vector<double> wall, processor;
    for (int round = 0; round < options.runs; ++round) {
        if (!Plant(dir / "run", home, options)) {
            std::fprintf(stderr, "cannot write the records\n");
            return 1;
        }
        const double wallStart = Seconds(CLOCK_MONOTONIC), processorStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        Path::RemoveLeftovers(L"_quillet");
        wall.push_back(Seconds(CLOCK_MONOTONIC) - wallStart);
        processor.push_back(Seconds(CLOCK_PROCESS_CPUTIME_ID) - processorStart);
        std::printf("round %d: %.4f s (processor %.4f s)\n", round + 1, wall.back(), processor.back());
    }
    std::printf("median: %.4f s (processor %.4f s)\n", bench::Median(wall), bench::Median(processor));
    fs::remove_all(dir);
    return 0;
}
