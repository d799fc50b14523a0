// Running built movies in the outside players: swf-parser reads them, Ruffle
// in headless Chromium plays them and leaves a screenshot to check in pixels.
#pragma once

#include "test_paths.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <png.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "animation/movie_builder.h"
#include "animation/text_data.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "core/xml_document.h"
#include "player_client.h"

namespace playertest {

namespace fs = std::filesystem;

inline fs::path Harness() { return fs::path(QUILLET_SOURCE_DIR) / "tests" / "player"; }

inline std::string Slurp(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a program with an argument vector; its output and errors go to out.
// The environment's variables are set for it alone (unset for a null
// value), and started receives its process id.
inline int RunProgram(const std::vector<std::string>& argv, const fs::path& out,
    const std::vector<std::pair<const char*, const char*>>& environment = {}, pid_t* started = nullptr)
{
    const pid_t pid = fork();
    if (started)
        *started = pid;
    if (pid == 0) {
        FILE* f = std::fopen(out.c_str(), "w");
        if (!f)
            _exit(127);
        dup2(fileno(f), 1);
        dup2(fileno(f), 2);
        for (const auto& [name, value] : environment)
            value ? setenv(name, value, 1) : unsetenv(name);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Rgb {
    int r, g, b;
};

inline bool Near(Rgb a, Rgb b, int tolerance = 24)
{
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

inline std::string Show(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    Rgb At(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    bool Load(const fs::path& path)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return false;
        image.format = PNG_FORMAT_RGBA;
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
        rgba.resize(PNG_IMAGE_SIZE(image));
        return png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    }
};

// The player's own ERROR lines, console errors and script errors.
inline bool HasErrors(const std::string& log)
{
    return log.find(" ERROR ") != std::string::npos || log.find("[error]") != std::string::npos
        || log.find("[pageerror]") != std::string::npos;
}

// Reads the project document of a .qlt file into doc; the file's name may
// hold any letter.
inline bool ReadProject(const fs::path& file, text_data& doc)
{
    XmlDocument xml;
    if (!xml.Open(Path(Utf8ToWide(file.string()))))
        return false;
    XmlElement root;
    XmlChildren top, children;
    XmlElement quillet;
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

// A scratch folder for movies, their logs and screenshots.
class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(Harness() / "node_modules" / "swf-parser"))
            << "run scripts/install-deps to install the player modules";
        std::string templ = (fs::temp_directory_path() / "swf-player-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override { fs::remove_all(dir_); }

    Path At(const std::string& name) const { return Path((dir_ / name).wstring()); }

    // The tag names swf-parser reads, a sprite's own tags following it.
    std::vector<std::string> TagNames(const std::string& name)
    {
        const fs::path out = dir_ / (name + ".tags");
        EXPECT_EQ(RunProgram({"node", (Harness() / "parse.mjs").string(), (dir_ / name).string(), "--tags"}, out), 0)
            << Slurp(out);
        std::vector<std::string> names;
        std::istringstream in(Slurp(out));
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                names.push_back(line);
        return names;
    }

    // A 300 × 200 movie with no text on a red stage (0x0000FF is stored
    // blue first), with the document's movie settings as setup makes them.
    void BuildMovie(const std::function<void(text_data&)>& setup = nullptr, const char* name = "movie.swf")
    {
        text_data doc;
        doc.width = 300;
        doc.height = 200;
        doc.bgcolor = 0x0000FF;
        if (setup)
            setup(doc);
        SwfBuildResult result;
        ASSERT_TRUE(BuildSwfMovie(doc, At(name), -1, false, &result))
            << std::string(result.error.begin(), result.error.end());
    }

    // Plays a movie for ms milliseconds of its own clock; returns the
    // console text, fills the screenshot and sets status (0 when the movie
    // played). extra holds more options, as play.mjs takes them.
    std::string Play(const std::string& name, int ms, int width, int height, Picture& pic, int& status,
        const std::vector<std::string>& extra = {})
    {
        std::vector<Picture*> pics = {&pic};
        return PlayAt(name, {ms}, width, height, pics, status, extra);
    }

    // Plays a movie once and takes a screenshot at each of the movie times
    // given, in pics (one each).
    std::string PlayAt(const std::string& name, const std::vector<int>& times, int width, int height,
        const std::vector<Picture*>& pics, int& status, const std::vector<std::string>& extra = {})
    {
        PlayRequest r;
        r.movie = dir_ / name;
        r.width = width;
        r.height = height;
        r.log = dir_ / (name + ".log");
        for (std::size_t i = 0; i < times.size(); ++i)
            r.shots.push_back({times[i], dir_ / (name + "." + std::to_string(i) + ".png")});
        if (!ApplyOptions(r, times.empty() ? 0 : times.front(), extra)) {
            status = 2;
            return "bad player options";
        }
        const std::string log = PlayMovie(r, status);
        if (status == 0) {
            for (std::size_t i = 0; i < pics.size() && i < r.shots.size(); ++i)
                EXPECT_TRUE(pics[i]->Load(r.shots[i].png)) << r.shots[i].png;
        }
        return log;
    }

    fs::path dir_;
};

} // namespace playertest
