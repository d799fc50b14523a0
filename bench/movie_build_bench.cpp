// Times the movie build on the gallery project (bench/gallery_project.h) at
// one, ten and a hundred times its size. Every measurement runs in a
// process of its own, so its peak resident memory is its own, and each
// size's rounds run pinned to one processor: a build and the compressors it
// is compared with always meet the same core and the same load.
//
//   quillet-bench [--runs N] [--scales 1,10,100] [--letters N] [--cpu N] [--keep DIR]
//   quillet-bench --levels [--runs N] [--scales ...]   deflate levels against zlib 9
//   quillet-bench --series [--runs N] [--scales 10]    cost per byte at 20, 200, 2,000 letters
//   quillet-bench --refusal [--scales 100] [--letters 2000] [--texts N]   how soon a movie or an FLA
//                                                            document it cannot hold is refused
//   quillet-bench --video [--runs N] [--frames N] [--texts N]   the QuickTime video export, share by share
//
// The default run prints, for each size, every round's plain build,
// compressed build, zlib level 9 and libdeflate at the level the program
// uses deflating the plain movie's body in memory, the round's ratios, and
// their minimum, median and maximum; then the compressed movie's bytes
// against zlib 9's, the plain and the compressed build's peak memory and the
// FLA export's time and peak memory (or that it refused the project).
#include <libdeflate.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "animation/effect_registry.h"
#include "animation/fla_export.h"
#include "animation/movie_builder.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "bench_support.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "core/whole_deflate.h"
#include "core/xml_document.h"
#include "effects/catalogue/effect_families.h"
#include "gallery_project.h"

namespace fs = std::filesystem;

namespace {

enum class Mode { builds, levels, series, refusal };

struct Options {
    Mode mode = Mode::builds;
    int runs = 5;
    std::vector<int> scales = {1, 10, 100};
    bool scalesGiven = false;
    std::size_t letters = 20;
    bool lettersGiven = false;
    // --refusal: the gallery cut or repeated to exactly this many texts,
    // each numbered (0: one per effect times the scale).
    std::size_t texts = 0;
    int cpu = -1;
    fs::path dir;
};

using bench::GalleryXml;
using bench::Narrow;
using bench::ReadProject;

// The processor time this process has used, user and system: a build and
// zlib run on one thread, and on a busy machine their processor time says
// far more than the wall clock does.
double CpuNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double Seconds(double since) { return CpuNow() - since; }

// What a measuring child hands back: up to three numbers (seconds, or -1
// when the work failed), its own peak memory, and how far the work itself
// raised it above what the process held before (the project read in, for a
// build).
using Numbers = std::array<double, 3>;
struct Measure {
    Numbers values{-1, -1, -1};
    double peak_mib = 0;
    double work_mib = 0;
};

// A line of /proc/self/status in MiB ("VmRSS", "VmHWM").
double StatusMib(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::atof(line.c_str() + std::strlen(field) + 1) / 1024.0;
    return 0;
}

// The memory the work about to start begins from: the peak is reset to what
// the process holds now.
double g_before_mib = 0;
void MarkMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    g_before_mib = StatusMib("VmRSS");
}

// Runs work in a child process; its result and the child's peak memory.
template <class Work> Measure InChild(Work work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        g_before_mib = 0;
        const Numbers values = work();
        std::fflush(stdout);
        const double result[4]
            = {values[0], values[1], values[2], g_before_mib > 0 ? StatusMib("VmHWM") - g_before_mib : 0};
        const ssize_t written = ::write(fds[1], result, sizeof result);
        ::_exit(written == sizeof result ? 0 : 1);
    }
    ::close(fds[1]);
    Measure m;
    double result[4] = {-1, -1, -1, 0};
    if (pid > 0 && ::read(fds[0], result, sizeof result) == sizeof result) {
        m.values = {result[0], result[1], result[2]};
        m.work_mib = result[3];
    }
    ::close(fds[0]);
    int status = 0;
    struct rusage usage { };
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid)
        m.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return m;
}

double g_buildStart = 0;

bool Build(text_data& doc, const fs::path& movie, bool compressed)
{
    g_buildStart = CpuNow();
    doc.SetCompress(compressed);
    SwfBuildResult result;
    if (BuildSwfMovie(doc, Path(movie.wstring()), -1, false, &result))
        return true;
    // A refused movie says why and how long the build ran before it knew:
    // a movie past its length field is refused as soon as it is sure to
    // pass it.
    std::printf("  the %s build was refused after %.3f s of processor time: %s\n", compressed ? "compressed" : "plain",
        CpuNow() - g_buildStart, WideToUtf8Lossy(result.error).c_str());
    return false;
}

std::vector<unsigned char> ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Where the compressors below write: made once for all of a size's rounds
// and written through before the first, so no round times memory being
// had or faulted in, only the deflating itself.
std::vector<unsigned char> g_out;

void PrepareOutput(std::size_t body)
{
    const std::size_t bound = std::max<std::size_t>(compressBound(static_cast<uLong>(body)), body + body / 100 + 1024);
    if (g_out.size() < bound)
        g_out.assign(bound, 0);
}

// zlib level 9 deflating the body in memory: seconds, and the stream's bytes.
std::pair<double, std::size_t> Zlib9(const std::vector<unsigned char>& body)
{
    PrepareOutput(body.size());
    uLongf size = static_cast<uLongf>(g_out.size());
    const double start = CpuNow();
    if (compress2(g_out.data(), &size, body.data(), static_cast<uLong>(body.size()), 9) != Z_OK)
        return {-1, 0};
    return {Seconds(start), size};
}

// libdeflate at level deflating the body in memory, the compressor made
// anew each time as a build makes its own: seconds and bytes.
std::pair<double, std::size_t> Libdeflate(const std::vector<unsigned char>& body, int level)
{
    PrepareOutput(body.size());
    const double start = CpuNow();
    libdeflate_compressor* c = libdeflate_alloc_compressor(level);
    if (!c)
        return {-1, 0};
    const std::size_t size = libdeflate_zlib_compress(c, body.data(), body.size(), g_out.data(), g_out.size());
    libdeflate_free_compressor(c);
    return {size > 0 ? Seconds(start) : -1, size};
}

// The movie's body: everything after its 8-byte header.
std::vector<unsigned char> BodyOf(const fs::path& movie)
{
    std::vector<unsigned char> bytes = ReadAll(movie);
    if (bytes.size() < 8)
        return {};
    bytes.erase(bytes.begin(), bytes.begin() + 8);
    return bytes;
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

// Rounds of a plain build, a compressed build, zlib 9 and libdeflate at our
// level on the plain movie's body, one right after the other on one core,
// each round printed with its ratios; then their spread and the bytes.
Numbers TimeRounds(const fs::path& project, const fs::path& plain, const fs::path& packed, int runs, int cpu)
{
    const int core = bench::PinToOneCore(cpu);
    text_data doc;
    if (!ReadProject(project, doc))
        return {-1, -1, -1};
    std::printf("  pinned to processor %d\n", core);
    std::printf("  %5s | %9s %9s %9s %9s | %7s %7s %7s\n", "round", "plain s", "compr s", "zlib9 s", "ldf s", "pl/zlib",
        "cw/zlib", "cw/ldf");
    std::vector<double> plainRatios, packedRatios, ownRatios;
    std::size_t packedBytes = 0, zlibBytes = 0;
    for (int i = 0; i < runs; ++i) {
        double start = CpuNow();
        if (!Build(doc, plain, false))
            return {-1, -1, -1};
        const double plainTime = Seconds(start);
        start = CpuNow();
        if (!Build(doc, packed, true))
            return {-1, -1, -1};
        const double packedTime = Seconds(start);
        const std::vector<unsigned char> body = BodyOf(plain);
        const auto [zlibTime, zlibSize] = Zlib9(body);
        const auto [ownTime, ownSize] = Libdeflate(body, kWholeDeflateLevel);
        if (zlibTime <= 0 || ownTime <= 0)
            return {-1, -1, -1};
        zlibBytes = zlibSize;
        packedBytes = static_cast<std::size_t>(fs::file_size(packed)) - 8;
        plainRatios.push_back(plainTime / zlibTime);
        packedRatios.push_back(packedTime / zlibTime);
        ownRatios.push_back(packedTime / ownTime);
        std::printf("  %5d | %9.3f %9.3f %9.3f %9.3f | %7.3f %7.3f %7.3f\n", i + 1, plainTime, packedTime, zlibTime,
            ownTime, plainRatios.back(), packedRatios.back(), ownRatios.back());
    }
    const Spread pl = SpreadOf(plainRatios), cw = SpreadOf(packedRatios), own = SpreadOf(ownRatios);
    std::printf("  ratios min / median / max: plain/zlib9 %.3f / %.3f / %.3f, compressed/zlib9 %.3f / %.3f / %.3f, "
                "compressed/libdeflate-%d %.3f / %.3f / %.3f\n",
        pl.min, pl.median, pl.max, cw.min, cw.median, cw.max, kWholeDeflateLevel, own.min, own.median, own.max);
    std::printf("  bytes: compressed movie body %zu, zlib 9 of the same body %zu: %.4f\n", packedBytes, zlibBytes,
        zlibBytes ? static_cast<double>(packedBytes) / static_cast<double>(zlibBytes) : 0.0);
    return {pl.median, cw.median, own.median};
}

// Every libdeflate level against zlib 9 on the plain movie's body: the
// medians of runs rounds of each, time and bytes as ratios to zlib's.
Numbers TimeLevels(const fs::path& project, const fs::path& plain, int runs, int cpu)
{
    const int core = bench::PinToOneCore(cpu);
    text_data doc;
    if (!ReadProject(project, doc) || !Build(doc, plain, false))
        return {-1, -1, -1};
    const std::vector<unsigned char> body = BodyOf(plain);
    std::printf("  pinned to processor %d, body %zu bytes\n", core, body.size());
    std::printf("  %5s | %9s %9s | %10s %10s\n", "level", "time/zlib", "bytes/zlib", "s", "bytes");
    for (int level = 1; level <= 12; ++level) {
        std::vector<double> ratios;
        double seconds = 0;
        std::size_t zlibSize = 0, size = 0;
        for (int i = 0; i < runs; ++i) {
            const auto [zt, zs] = Zlib9(body);
            const auto [lt, ls] = Libdeflate(body, level);
            if (zt <= 0 || lt <= 0)
                return {-1, -1, -1};
            ratios.push_back(lt / zt);
            seconds = lt;
            zlibSize = zs;
            size = ls;
        }
        std::printf("  %5d | %9.3f %10.4f | %10.3f %10zu\n", level, bench::Median(ratios),
            static_cast<double>(size) / static_cast<double>(zlibSize), seconds, size);
    }
    return {0, -1, -1};
}

// The plain build's processor time per output byte at 20, 200 and 2,000
// letters a text, and each one's ratio to the 20-letter one.
Numbers TimeSeries(const fs::path& dir, int scale, int runs, int cpu)
{
    const int core = bench::PinToOneCore(cpu);
    std::printf("  pinned to processor %d\n", core);
    std::printf("  %7s %7s | %12s %9s | %10s %8s\n", "letters", "items", "movie bytes", "build s", "ns/byte", "ratio");
    double first = 0;
    for (const std::size_t letters : {std::size_t{20}, std::size_t{200}, std::size_t{2000}}) {
        const fs::path project = dir / ("series-" + std::to_string(letters) + ".qlt");
        const fs::path movie = dir / ("series-" + std::to_string(letters) + ".swf");
        std::ofstream(project) << GalleryXml(scale, letters);
        text_data doc;
        if (!ReadProject(project, doc))
            return {-1, -1, -1};
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const double start = CpuNow();
            if (!Build(doc, movie, false))
                return {-1, -1, -1};
            times.push_back(Seconds(start));
        }
        const double bytes = static_cast<double>(fs::file_size(movie));
        const double perByte = bench::Median(times) / bytes * 1e9;
        if (first == 0)
            first = perByte;
        std::printf("  %7zu %7d | %12.0f %9.3f | %10.2f %8.3f\n", letters, doc.ItemCount(), bytes, bench::Median(times),
            perByte, perByte / first);
        std::fflush(stdout);
        fs::remove(movie);
    }
    return {0, -1, -1};
}

// One plain build and one FLA export on one core: how long each ran
// before it was refused (the refusal is printed with its message), or how
// long it took to succeed.
Numbers TimeRefusal(const fs::path& project, const fs::path& plain, const fs::path& fla, int cpu)
{
    const int core = bench::PinToOneCore(cpu);
    text_data doc;
    if (!ReadProject(project, doc))
        return {-1, -1, -1};
    std::printf("  pinned to processor %d\n", core);
    std::fflush(stdout);
    double start = CpuNow();
    if (Build(doc, plain, false))
        std::printf("  the plain build was not refused: %.3f s of processor time, %llu bytes\n", Seconds(start),
            static_cast<unsigned long long>(fs::file_size(plain)));
    const double build = Seconds(start);
    fs::remove(plain);
    std::wstring why;
    start = CpuNow();
    if (ExportFla(doc, Path(fla.wstring()), 7, &why))
        std::printf("  the FLA export was not refused: %.3f s of processor time, %llu bytes\n", Seconds(start),
            static_cast<unsigned long long>(fs::file_size(fla)));
    else
        std::printf("  the FLA export was refused after %.3f s of processor time: %s\n", Seconds(start),
            WideToUtf8Lossy(why).c_str());
    fs::remove(fla);
    return {build, -1, -1};
}

// Builds the movie, plain or compressed, runs times in a process of its
// own, for its memory.
Numbers MemoryBuilds(const fs::path& project, const fs::path& movie, bool compressed, int runs)
{
    text_data doc;
    if (!ReadProject(project, doc))
        return {-1, -1, -1};
    MarkMemory();
    for (int i = 0; i < runs; ++i)
        if (!Build(doc, movie, compressed))
            return {-1, -1, -1};
    return {0, -1, -1};
}

// Seconds of one FLA export, or -1 when the export refused the project.
Numbers ExportFla(const fs::path& project, const fs::path& fla)
{
    text_data doc;
    if (!ReadProject(project, doc))
        return {-1, -1, -1};
    MarkMemory();
    const double start = CpuNow();
    const bool ok = ExportFla(doc, Path(fla.wstring()), 7);
    const double seconds = Seconds(start);
    return {ok ? seconds : -seconds - 1, -1, -1};
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--scales" && i + 1 < argc) {
            options.scales.clear();
            options.scalesGiven = true;
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');)
                if (std::atoi(item.c_str()) > 0)
                    options.scales.push_back(std::atoi(item.c_str()));
        } else if (arg == "--letters" && i + 1 < argc) {
            options.letters = static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])));
            options.lettersGiven = true;
        } else if (arg == "--texts" && i + 1 < argc) {
            options.texts = static_cast<std::size_t>(std::max(0, std::atoi(argv[++i])));
        } else if (arg == "--cpu" && i + 1 < argc) {
            options.cpu = std::atoi(argv[++i]);
        } else if (arg == "--keep" && i + 1 < argc) {
            options.dir = argv[++i];
        } else if (arg == "--levels") {
            options.mode = Mode::levels;
        } else if (arg == "--series") {
            options.mode = Mode::series;
        } else if (arg == "--refusal") {
            options.mode = Mode::refusal;
        } else {
            std::fprintf(stderr,
                "usage: %s [--levels | --series | --refusal] [--runs N] [--scales 1,10,100] [--letters N] [--texts N] "
                "[--cpu N] [--keep DIR]\n",
                argv[0]);
            std::exit(2);
        }
    }
    if (options.mode == Mode::series && !options.scalesGiven)
        options.scales = {10};
    // The gallery at a hundred times with 2,000-letter lines would be some
    // three times what a movie's length field can say.
    if (options.mode == Mode::refusal && !options.scalesGiven)
        options.scales = {100};
    if (options.mode == Mode::refusal && !options.lettersGiven)
        options.letters = 2000;
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    // The video export needs the toolkit and the player, which would weigh
    // on every other mode's memory: it is a program of its own beside this
    // one.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--video") == 0) {
            const fs::path video = fs::read_symlink("/proc/self/exe").parent_path() / "quillet-video-bench";
            ::execv(video.c_str(), argv);
            std::fprintf(stderr, "%s: %s\n", video.c_str(), std::strerror(errno));
            return 1;
        }
    Options options = ParseOptions(argc, argv);
    const bool keep = !options.dir.empty();
    if (!keep) {
        char pattern[] = "/tmp/quillet-bench-XXXXXX";
        if (!::mkdtemp(pattern))
            return 1;
        options.dir = pattern;
    }
    fs::create_directories(options.dir);
    UseEffectFamilies();
    EffectRegistry::Get().RegisterAll();

    for (int scale : options.scales) {
        const std::string name = "gallery-x" + std::to_string(scale);
        const fs::path project = options.dir / (name + ".qlt");
        const fs::path plain = options.dir / (name + ".swf");
        const fs::path packed = options.dir / (name + "-cws.swf");
        const fs::path fla = options.dir / (name + ".fla");
        const std::size_t items = EffectRegistry::Get().Entries().size() * static_cast<std::size_t>(scale);
        if (options.mode == Mode::series) {
            std::printf("cost per byte, gallery x%d\n", scale);
            InChild([&] { return TimeSeries(options.dir, scale, options.runs, options.cpu); });
            continue;
        }
        if (options.mode == Mode::refusal && options.texts > 0) {
            std::ofstream(project) << GalleryXml(1, options.letters, options.texts, true);
            std::printf("gallery of %zu numbered items of %zu letters\n", options.texts, options.letters);
            InChild([&] { return TimeRefusal(project, plain, fla, options.cpu); });
            // One project: the scales would all make the same.
            break;
        }
        std::ofstream(project) << GalleryXml(scale, options.letters);
        std::printf("gallery x%d: %zu items of %zu letters\n", scale, items, options.letters);
        if (options.mode == Mode::levels) {
            InChild([&] { return TimeLevels(project, plain, options.runs, options.cpu); });
            continue;
        }
        if (options.mode == Mode::refusal) {
            InChild([&] { return TimeRefusal(project, plain, fla, options.cpu); });
            continue;
        }
        const Measure times = InChild([&] { return TimeRounds(project, plain, packed, options.runs, options.cpu); });
        if (times.values[0] < 0)
            std::printf("  the builds failed\n");
        const Measure memory = InChild([&] { return MemoryBuilds(project, plain, false, options.runs); });
        const Measure packedMemory = InChild([&] { return MemoryBuilds(project, packed, true, options.runs); });
        const Measure flaExport = InChild([&] { return ExportFla(project, fla); });
        char flaTime[32];
        if (flaExport.values[0] >= 0)
            std::snprintf(flaTime, sizeof flaTime, "%.3f s", flaExport.values[0]);
        else
            std::snprintf(flaTime, sizeof flaTime, "refused after %.3f s", -flaExport.values[0] - 1);
        std::printf("  peak memory: plain build %.1f MiB (the builds added %.1f MiB), compressed build %.1f MiB (the "
                    "builds added %.1f MiB)\n",
            memory.peak_mib, memory.work_mib, packedMemory.peak_mib, packedMemory.work_mib);
        std::printf("  FLA export %s, peak %.1f MiB\n", flaTime, flaExport.peak_mib);
        std::fflush(stdout);
    }
    if (!keep)
        fs::remove_all(options.dir);
    return 0;
}
