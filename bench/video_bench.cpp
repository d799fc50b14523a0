// quillet-bench --video (this program, which quillet-bench starts in its
// own place so that its other modes do not carry the toolkit): the
// QuickTime video export of the gallery movie,
// frame by frame in the application's own movie player, with each share of
// a frame's time. The movie is built as a publish run builds the video's
// source (the stage enlarged, the picture its top-left 550 × 400), then
// exported as the publish run exports it; the player is the web player
// module, loaded after the application exists, as in the program.
//
// Each round prints the export's wall time (the player works in processes
// of its own, which processor time of ours would not count): opening the
// player up to the movie's first frame, then per frame of the video the
// player stepping the movie, drawing the picture, the picture read back
// from the canvas, converted, and written into the movie; then the
// rounds' minimum, median and maximum.
//
//   quillet-bench --video [--runs N] [--frames N] [--texts N] [--cpu N]
//
// The gallery plays its texts at once, 185 of them; --texts cuts it to
// that many. The export stops after --frames frames, as a Cancel stops it.
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "animation/effect_registry.h"
#include "animation/movie_builder.h"
#include "animation/text_data.h"
#include "bench_support.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "effects/catalogue/effect_families.h"
#include "gallery_project.h"
#include "platform/player/player_module.h"
#include "platform/player/swf_frame_renderer.h"
#include "publish/flash_track_export.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct VideoOptions {
    int runs = 3;
    // Five seconds of the movie at its 12 frames a second.
    std::uint32_t frames = 61;
    std::size_t texts = 0;
    int cpu = -1;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// What the bench saw of one export's renderer, which the export owns and
// ends: how long opening took and what its frames cost, how long the
// pictures took and when the last was given, what the player says they
// cost.
struct Watch {
    double open = 0;
    FrameCosts opened;
    double rendering = 0;
    Clock::time_point given;
    FrameCosts costs;
};

class WatchedRenderer : public SwfFrameRenderer {
public:
    WatchedRenderer(std::unique_ptr<SwfFrameRenderer> inner, Watch& watch)
        : inner_(std::move(inner))
        , watch_(watch)
    {
    }

    bool Open(
        std::span<const std::uint8_t> movie, int width, int height, bool transparent, std::string& reason) override
    {
        const Clock::time_point start = Clock::now();
        const bool ok = inner_->Open(movie, width, height, transparent, reason);
        watch_.open = Seconds(Clock::now() - start);
        watch_.opened = inner_->Costs();
        return ok;
    }
    bool RenderFrame(std::uint32_t frame, std::vector<std::uint8_t>& rgba, std::string& reason) override
    {
        const Clock::time_point start = Clock::now();
        const bool ok = inner_->RenderFrame(frame, rgba, reason);
        watch_.given = Clock::now();
        watch_.rendering += Seconds(watch_.given - start);
        watch_.costs = inner_->Costs();
        return ok;
    }
    FrameCosts Costs() const override { return inner_->Costs(); }

private:
    std::unique_ptr<SwfFrameRenderer> inner_;
    Watch& watch_;
};

struct Round {
    double total = 0; // the whole export
    double open = 0; // the player up to the movie's first frame
    double stepping = 0, drawing = 0, reading = 0, converting = 0, writing = 0; // a frame's, on average
    double per_frame = 0; // everything after the opening, a frame
    std::uint32_t frames = 0;
};

// One export of the movie's first `frames` frames: the export is stopped
// there as the user's Cancel stops it.
bool Export(const fs::path& movie, const fs::path& output, const QtVideoExportSettings& params, std::uint32_t frames,
    Round& round)
{
    // The module's renderer, made before the export asks for one, is the
    // one the export gets, watched.
    InstallPlayerModule();
    Watch watch;
    auto watched = std::make_shared<std::unique_ptr<WatchedRenderer>>(
        std::make_unique<WatchedRenderer>(MakeSwfFrameRenderer(), watch));
    SetSwfFrameRendererFactory([watched]() -> std::unique_ptr<SwfFrameRenderer> { return std::move(*watched); });

    std::uint32_t done = 0;
    double writing = 0;
    const Clock::time_point start = Clock::now();
    std::wstring failure;
    const bool ok = ExportFlashTrackMovie(
        Path(movie.wstring()), Path(output.wstring()), params, &failure, true, [&](std::uint32_t count, std::uint32_t) {
            // Between the picture given and the progress told, the export
            // turned the picture into the movie's frame and wrote it.
            writing += Seconds(Clock::now() - watch.given);
            done = count;
            return count < frames;
        });
    round.total = Seconds(Clock::now() - start);
    if ((!ok && !failure.empty()) || done == 0) {
        std::printf("the export failed: %s\n", WideToUtf8Lossy(failure).c_str());
        return false;
    }
    SetSwfFrameRendererFactory(nullptr);
    const FrameCosts& all = watch.costs;
    const FrameCosts& before = watch.opened;
    const double count = done;
    round.frames = done;
    round.open = watch.open;
    round.stepping = (all.stepping - before.stepping) / count;
    round.drawing = (all.drawing - before.drawing) / count;
    round.reading = (all.reading - before.reading) / count;
    round.converting = (all.converting - before.converting) / count;
    round.writing = writing / count;
    round.per_frame = (watch.rendering + writing) / count;
    return true;
}

bool Measure(const VideoOptions& options, const fs::path& dir)
{
    UseEffectFamilies();
    EffectRegistry::Get().RegisterAll();
    const fs::path project = dir / "gallery.qlt";
    const fs::path movie = dir / "gallery.swf";
    const fs::path output = dir / "gallery.mov";
    std::ofstream(project) << bench::GalleryXml(1, 20, options.texts);
    text_data doc;
    // The video's source as the publish run builds it: the stage enlarged,
    // the movie's own picture at its top left.
    if (!bench::ReadProject(project, doc) || !BuildSwfMovie(doc, Path(movie.wstring()), -1, true)) {
        std::printf("the gallery movie could not be built\n");
        return false;
    }
    QtVideoExportSettings params;
    params.swf_width = params.width = doc.width;
    params.swf_height = params.height = doc.height;
    params.fps = float(doc.fps);
    params.has_alpha = false;

    std::printf("video of the gallery (%d texts) at %d x %d, %g frames a second, its first %u frames; wall time, "
                "seconds\n",
        doc.ItemCount(), params.width, params.height, double(params.fps), options.frames);
    std::printf("%5s | %7s %7s | %9s | %8s %8s %8s %8s %8s | %6s\n", "round", "total", "open", "per frame", "stepping",
        "drawing", "reading", "convert", "writing", "frames");
    std::vector<Round> rounds;
    for (int run = 0; run < options.runs; ++run) {
        Round round;
        if (!Export(movie, output, params, options.frames, round))
            return false;
        std::printf("%5d | %7.2f %7.2f | %9.4f | %8.4f %8.4f %8.4f %8.4f %8.4f | %6u\n", run + 1, round.total,
            round.open, round.per_frame, round.stepping, round.drawing, round.reading, round.converting, round.writing,
            round.frames);
        std::fflush(stdout);
        rounds.push_back(round);
    }
    std::vector<double> perFrame;
    for (const Round& r : rounds)
        perFrame.push_back(r.per_frame);
    std::printf("per frame min / median / max: %.4f / %.4f / %.4f s\n",
        *std::min_element(perFrame.begin(), perFrame.end()), bench::Median(perFrame),
        *std::max_element(perFrame.begin(), perFrame.end()));
    return true;
}

VideoOptions ParseVideoOptions(int argc, char** argv)
{
    VideoOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--video") {
        } else if (arg == "--runs" && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--frames" && i + 1 < argc) {
            options.frames = static_cast<std::uint32_t>(std::max(1, std::atoi(argv[++i])));
        } else if (arg == "--texts" && i + 1 < argc) {
            options.texts = static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])));
        } else if (arg == "--cpu" && i + 1 < argc) {
            options.cpu = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s --video [--runs N] [--frames N] [--texts N] [--cpu N]\n", argv[0]);
            std::exit(2);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const VideoOptions options = ParseVideoOptions(argc, argv);
    const fs::path dir = bench::ScratchFolders("quillet-video-bench");
    if (dir.empty())
        return 1;
    bench::UseScratchFolders(dir);
    if (options.cpu >= 0 && bench::PinToOneCore(options.cpu) >= 0)
        std::printf("pinned to processor %d, with the web engine's processes\n", options.cpu);
    // As the application: the engine's contexts shared with ours, the
    // module loaded with the first renderer, after the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qt(argc, argv);
    const int status = Measure(options, dir) ? 0 : 1;
    std::error_code ec;
    fs::remove_all(dir, ec);
    // The web engine's own teardown at exit is not what is measured.
    std::fflush(nullptr);
    std::_Exit(status);
}
