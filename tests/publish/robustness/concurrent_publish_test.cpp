// Two instances publish two projects into one folder at the same moment.
// Neither publishes the SWF output, so each builds a movie of its own beside
// the outputs, named after the same movie name; the two builds are held
// until both have written their movie, so the runs always overlap there.
// Every output must then carry its own project's movie, and nothing but the
// outputs may be left in the folder.
#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/file_ops.h"
#include "installer_test_support.h"
#include "platform/toolbox/alerts.h"
#include "platform/toolbox/backend.h"
#include "platform/toolbox/input.h"
#include "projector_test_support.h"
#include "publish/publish_data.h"
#include "publish_run_fixture.h"
#include "publish_test_support.h"
#include "saver_test_support.h"
#include "ui/nib_file.h"
#include "ui/window.h"

using namespace publishtest;
using projectortest::Bytes;

namespace {

// One project: its outputs' names and the movie its build writes.
struct Project {
    std::string name; // every output is named after it
    Bytes movie;
    int signal = -1; // told once the movie is written
    int wait = -1; // the other run's word that its movie is written
};

// A plain movie whose background colour and length tell the project.
Bytes ProjectMovie(std::uint8_t colour, std::uint32_t length)
{
    Bytes movie = savertest::PlainMovie(length);
    movie[18] = movie[19] = movie[20] = colour; // the SetBackgroundColor tag's red, green, blue
    return movie;
}

// Writes the project's movie as the application's build does (beside the
// target, renamed over it), then waits for the other run to have written
// its own.
bool BuildProjectMovie(const Path& target, bool, void* argument, std::wstring*)
{
    Project& project = *static_cast<Project*>(argument);
    AtomicFile file;
    if (!file.Open(target, nullptr, true) || !file.Write(project.movie.data(), project.movie.size()) || !file.Commit())
        return false;
    const char word = 'm';
    if (::write(project.signal, &word, 1) != 1)
        return false;
    // A run that fails before its build never says so: the other one goes
    // on alone after a while rather than hang.
    pollfd other{project.wait, POLLIN, 0};
    if (::poll(&other, 1, 20000) == 1) {
        char heard = 0;
        return ::read(project.wait, &heard, 1) == 1;
    }
    return true;
}

// The zlib stream in the file expanded; nothing when it holds none.
std::optional<Bytes> Inflated(const fs::path& file)
{
    const Bytes packed = projectortest::ReadBytes(file);
    z_stream stream{};
    if (packed.empty() || inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = uInt(packed.size());
    Bytes out;
    int rc = Z_OK;
    while (rc == Z_OK) {
        unsigned char chunk[4096];
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        rc = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    return rc == Z_STREAM_END ? std::optional<Bytes>(out) : std::nullopt;
}

bool Holds(const Bytes& haystack, const Bytes& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

class ConcurrentPublishTest : public PublishRunFixture {
protected:
    ConcurrentPublishTest()
        : PublishRunFixture("Ausgabe für beide")
    {
    }

    // Publishes the project's outputs but the SWF movie; the alert that
    // ends a failed run goes to the error stream.
    bool Publish(Project& project)
    {
        for (int i = 0; i < 4; ++i)
            toolbox::Headless().Script([] {
                toolbox::WindowRef front = toolbox::FrontWindow();
                if (!front)
                    return;
                toolbox::AlertInfo info;
                if (toolbox::GetAlertInfo(front, &info) && info.kind != toolbox::AlertKind::Note)
                    std::cerr << Narrow(info.message) << "\n";
                toolbox::ClickControl(toolbox::FindControlByText(front, toolbox::ControlKind::PushButton, L"OK"));
            });
        publish_data settings;
        settings.SetOutputFolder(Path(Wide(out_.string())));
        settings.SetBuildCallback(BuildProjectMovie, &project);
        settings.components_folder = components_;
        const std::wstring name = Wide(project.name);
        settings.SetMacProjectorFileName(name);
        settings.SetWinProjectorFileName(name + L".exe");
        settings.SetQuickTimeFileName(name + L".mov");
        settings.SetScreenSaverFileName(name + L".saver");
        settings.SetInstallerFileName(name + L"_Installer");
        for (PublishOutput o :
            {kPublishMacProjector, kPublishWinProjector, kPublishQuickTime, kPublishScreenSaver, kPublishInstaller})
            settings.SetPublish(o, true);
        PublishTargets targets;
        const bool ok = publish_data::Publish(targets, settings, *parent_.GetWindowRefPtr());
        toolbox::Headless().Clear();
        return ok;
    }

    static std::vector<std::string> OutputsOf(const std::string& name)
    {
        return {"._" + name, "._" + name + "_Installer.app", name, name + ".exe", name + ".mov", name + ".saver",
            name + "_Installer.app"};
    }

    // Which project's movie each output carries: "mine", "other's" or
    // what is wrong with it.
    std::vector<std::string> MoviesIn(const Project& project, const Project& other) const
    {
        const auto whose = [&](const std::optional<Bytes>& movie) -> std::string {
            if (!movie)
                return "none";
            return *movie == project.movie ? "mine" : *movie == other.movie ? "other's" : "unknown";
        };
        const auto held = [&](const Bytes& bytes) -> std::string {
            const bool mine = Holds(bytes, project.movie), others = Holds(bytes, other.movie);
            return mine && !others ? "mine" : others && !mine ? "other's" : mine ? "both" : "none";
        };
        const fs::path base = out_ / project.name;
        std::vector<std::string> found;
        found.push_back("mac " + whose(projectortest::MovieFromProjector(projectortest::ReadBytes(base), true)));
        found.push_back("win "
            + whose(
                projectortest::MovieFromProjector(projectortest::ReadBytes(out_ / (project.name + ".exe")), false)));
        found.push_back("qt " + held(projectortest::ReadBytes(out_ / (project.name + ".mov"))));
        found.push_back("saver "
            + whose(
                projectortest::ReadBytes(out_ / (project.name + ".saver") / "Contents" / "Resources" / "ssaver.swf")));
        // The installer carries the saver's files as zlib streams.
        std::string installer = "none";
        const fs::path app = out_ / (project.name + "_Installer.app");
        if (fs::is_directory(app))
            for (const auto& e : fs::recursive_directory_iterator(app))
                if (e.is_regular_file())
                    if (const auto payload = Inflated(e.path()); payload && held(*payload) != "none")
                        installer = held(*payload);
        found.push_back("installer " + installer);
        return found;
    }

    std::vector<std::string> Listing() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // One round: both runs started at once, each in a process of its own.
    // The number of runs that failed.
    int PublishBothAtOnce(Project& a, Project& b)
    {
        int aToB[2], bToA[2], start[2];
        EXPECT_EQ(::pipe(aToB), 0);
        EXPECT_EQ(::pipe(bToA), 0);
        EXPECT_EQ(::pipe(start), 0);
        a.signal = aToB[1];
        a.wait = bToA[0];
        b.signal = bToA[1];
        b.wait = aToB[0];
        // Each child makes a private folder of its own, as a new process does.
        Path::RemoveAppTempFolder();
        pid_t children[2] = {};
        Project* projects[2] = {&a, &b};
        for (int i = 0; i < 2; ++i) {
            children[i] = fork();
            if (children[i] == 0) {
                ::close(start[1]);
                char go = 0;
                if (::read(start[0], &go, 1) != 0)
                    _exit(3);
                _exit(Publish(*projects[i]) ? 0 : 1);
            }
        }
        ::close(start[0]);
        ::close(start[1]); // both go
        int failed = 0;
        for (pid_t child : children) {
            int status = 0;
            EXPECT_EQ(::waitpid(child, &status, 0), child);
            failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        for (int fd : {aToB[0], aToB[1], bToA[0], bToA[1]})
            ::close(fd);
        return failed;
    }
};

TEST_F(ConcurrentPublishTest, TwoRunsIntoOneFolderEachMakeTheirOutputsFromTheirOwnMovie)
{
    Project a{"Über A", ProjectMovie(0xAA, 64)};
    Project b{"Über B", ProjectMovie(0xBB, 96)};
    std::vector<std::string> expected = OutputsOf(a.name);
    for (const std::string& name : OutputsOf(b.name))
        expected.push_back(name);
    std::sort(expected.begin(), expected.end());
    const std::vector<std::string> own = {"mac mine", "win mine", "qt mine", "saver mine", "installer mine"};
    constexpr int kRounds = 6;
    int failedRuns = 0, foreignOutputs = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        failedRuns += PublishBothAtOnce(a, b);
        EXPECT_EQ(Listing(), expected) << "the outputs of both runs and nothing else";
        for (const auto& [project, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
            const std::vector<std::string> movies = MoviesIn(*project, *other);
            foreignOutputs += int(std::count_if(movies.begin(), movies.end(),
                [](const std::string& m) { return m.find(" mine") == std::string::npos; }));
            EXPECT_EQ(movies, own) << project->name;
        }
        // Each round starts from an empty folder, so that no run is asked
        // about the other's outputs.
        for (const auto& e : fs::directory_iterator(out_))
            fs::remove_all(e.path());
    }
    EXPECT_EQ(failedRuns, 0);
    std::cout << "[ two runs ] " << kRounds << " rounds of two runs at once: " << failedRuns << " runs failed, "
              << foreignOutputs << " outputs carried a movie not their own\n";
}

} // namespace
