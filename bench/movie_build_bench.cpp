// Times the movie build on the gallery project: one item per entry effect
// the catalogue holds, each a 20-character line, exits cycling through the
// exit list, 550 x 400 at 12 fps, items one after another; and the same
// project ten and a hundred times over. Every measurement runs in a process
// of its own, so its peak resident memory is its own.
//
//   quillet-bench [--runs N] [--scales 1,10,100] [--keep DIR]
//
// For each scale it prints the median processor time of N rounds of a plain
// build, a compressed build and zlib level 9 deflating the plain movie's body
// in memory, the two ratios to zlib, the plain build's peak memory, and the
// FLA export's time and peak memory (or that it refused the project).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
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
#include "core/path.h"
#include "core/xml_document.h"
#include "effects/catalogue/effect_families.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    int runs = 5;
    std::vector<int> scales = {1, 10, 100};
    fs::path dir;
};

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
}

// The gallery project as the application saves it.
std::string GalleryXml(int scale)
{
    const std::vector<text_fx*>& entries = EffectRegistry::Get().Entries();
    const std::vector<text_fx*>& exits = EffectRegistry::Get().Exits();
    std::string xml = "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                      "<quillet version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n"
                      "<text_data width=\"550\" height=\"400\" fps=\"12\" compress=\"false\" protect=\"false\" "
                      "pad_main_timeline=\"false\" bgcolor=\"16777215\" bgtype=\"none\" bgimage_use=\"false\" >\n"
                      "<text_items>\n";
    std::size_t n = 0;
    for (int copy = 0; copy < scale; ++copy) {
        for (const text_fx* entry : entries) {
            const std::string exit = Narrow(exits[n % exits.size()]->name);
            ++n;
            xml += "<text_item txt=\"Twenty letters a row\" fnt_name=\"DejaVu Sans\" font_size=\"24\" "
                   "font_italic=\"false\" font_bold=\"false\" color=\"0\" alpha=\"255\" x=\"20\" y=\"180\" "
                   "halign=\"left\" valign=\"top\" align_to_doc=\"false\" leading=\"0\" tracking=\"0\" "
                   "rotate_type=\"normal\" skew0=\"0\" skew1=\"0\" scale_x=\"100\" scale_y=\"100\" "
                   "start_after_previous=\"true\" start_time=\"0\" duration=\"1000\" loop=\"none\" "
                   "loop_count=\"1\" >\n";
            xml += "<text_fx name=\"" + Escaped(Narrow(entry->name)) + "\" >\n";
            xml += "<text_fx name=\"" + Escaped(exit) + "\" />\n</text_fx>\n</text_item>\n";
        }
    }
    xml += "</text_items>\n<swf_data movie_start_action=\"play_automatically\" pause_time=\"0\" preload=\"false\" "
           "preload_amount=\"100\" preload_type=\"simple\" loop=\"none\" loop_count=\"1\">\n</swf_data>\n"
           "</text_data>\n</quillet>\n</xml>\n";
    return xml;
}

bool ReadProject(const fs::path& file, text_data& doc)
{
    XmlDocument xml;
    if (!xml.Open(Path(file.wstring())))
        return false;
    XmlElement root, quillet;
    XmlChildren top, children;
    if (!xml.GetRoot(root) || !root.GetChildren(top) || !top.At(0, quillet) || !quillet.GetChildren(children))
        return false;
    for (std::int32_t i = 0; i < children.Count(); ++i) {
        XmlElement child;
        WString name;
        if (children.At(i, child) && child.GetName(name) && std::wcscmp(name.Get(), L"text_data") == 0) {
            doc.Reset();
            return doc.ReadXml(child);
        }
    }
    return false;
}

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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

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

bool Build(text_data& doc, const fs::path& movie, bool compressed)
{
    doc.SetCompress(compressed);
    SwfBuildResult result;
    if (BuildSwfMovie(doc, Path(movie.wstring()), -1, false, &result))
        return true;
    std::fprintf(stderr, "build failed: %s\n", Narrow(result.error).c_str());
    return false;
}

// Seconds zlib level 9 takes to deflate the movie's body in memory.
double Deflate(const fs::path& movie)
{
    std::ifstream in(movie, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() < 8)
        return -1;
    const uLong body = static_cast<uLong>(bytes.size() - 8);
    std::vector<unsigned char> out(compressBound(body));
    uLongf size = static_cast<uLongf>(out.size());
    const double start = CpuNow();
    if (compress2(out.data(), &size, bytes.data() + 8, body, 9) != Z_OK)
        return -1;
    return Seconds(start);
}

// Medians of runs rounds, each building the plain movie, building the
// compressed movie and deflating the plain movie's body, one right after
// the other, so that the three meet the same load on a shared machine and
// their ratios hold even when the times themselves wander.
Numbers TimeRounds(const fs::path& project, const fs::path& plain, const fs::path& packed, int runs)
{
    text_data doc;
    if (!ReadProject(project, doc))
        return {-1, -1, -1};
    std::vector<double> plainTimes, packedTimes, zlibTimes;
    for (int i = 0; i < runs; ++i) {
        double start = CpuNow();
        if (!Build(doc, plain, false))
            return {-1, -1, -1};
        plainTimes.push_back(Seconds(start));
        start = CpuNow();
        if (!Build(doc, packed, true))
            return {-1, -1, -1};
        packedTimes.push_back(Seconds(start));
        zlibTimes.push_back(Deflate(plain));
    }
    return {Median(plainTimes), Median(packedTimes), Median(zlibTimes)};
}

// Builds the plain movie runs times in a process of its own, for its memory.
Numbers MemoryBuilds(const fs::path& project, const fs::path& plain, int runs)
{
    text_data doc;
    if (!ReadProject(project, doc))
        return {-1, -1, -1};
    MarkMemory();
    for (int i = 0; i < runs; ++i)
        if (!Build(doc, plain, false))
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
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');)
                if (std::atoi(item.c_str()) > 0)
                    options.scales.push_back(std::atoi(item.c_str()));
        } else if (arg == "--keep" && i + 1 < argc) {
            options.dir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [--scales 1,10,100] [--keep DIR]\n", argv[0]);
            std::exit(2);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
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

    std::printf("%6s %7s | %9s %9s %9s | %7s %7s | %9s %9s | %9s %9s\n", "scale", "items", "plain s", "compr s",
        "zlib9 s", "pl/zlib", "cw/zlib", "peak MiB", "build MiB", "FLA s", "FLA MiB");
    for (int scale : options.scales) {
        const fs::path project = options.dir / ("gallery-x" + std::to_string(scale) + ".qlt");
        const fs::path plain = options.dir / ("gallery-x" + std::to_string(scale) + ".swf");
        const fs::path packed = options.dir / ("gallery-x" + std::to_string(scale) + "-cws.swf");
        const fs::path fla = options.dir / ("gallery-x" + std::to_string(scale) + ".fla");
        std::ofstream(project) << GalleryXml(scale);
        const std::size_t items = EffectRegistry::Get().Entries().size() * static_cast<std::size_t>(scale);

        const Measure times = InChild([&] { return TimeRounds(project, plain, packed, options.runs); });
        const Measure memory = InChild([&] { return MemoryBuilds(project, plain, options.runs); });
        const Measure flaExport = InChild([&] { return ExportFla(project, fla); });
        const double plainTime = times.values[0];
        const double packedTime = times.values[1];
        const double zlib = times.values[2];

        const double plainRatio = zlib > 0 ? plainTime / zlib : 0;
        const double packedRatio = zlib > 0 ? packedTime / zlib : 0;
        char flaTime[32];
        if (flaExport.values[0] >= 0)
            std::snprintf(flaTime, sizeof flaTime, "%9.3f", flaExport.values[0]);
        else
            std::snprintf(flaTime, sizeof flaTime, "ref %5.3f", -flaExport.values[0] - 1);
        std::printf("%6d %7zu | %9.3f %9.3f %9.3f | %7.3f %7.3f | %9.1f %9.1f | %9s %9.1f\n", scale, items, plainTime,
            packedTime, zlib, plainRatio, packedRatio, memory.peak_mib, memory.work_mib, flaTime, flaExport.peak_mib);
        std::fflush(stdout);
    }
    std::printf("(peak MiB: the plain build's process at its peak, the project read in; build MiB: how far the\n"
                " builds raised it above the project; \"ref\": the FLA export refused the project after that many\n"
                " seconds)\n");
    if (!keep)
        fs::remove_all(options.dir);
    return 0;
}
