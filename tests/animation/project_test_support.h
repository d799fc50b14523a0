// Helpers of the project, movie and image tests: scratch folders, whole-file
// reads, XML written through the program's writer, and outside programs run
// with an argument vector.
#pragma once

#include "test_paths.h"
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/path.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"

namespace qltest {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class Scratch {
public:
    Scratch()
    {
        std::string templ = (fs::temp_directory_path() / "quillet-project-XXXXXX").string();
        if (mkdtemp(templ.data()))
            path_ = templ;
    }
    ~Scratch()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }
    Path At(const std::string& name) const { return Path((path_ / name).wstring()); }

private:
    fs::path path_;
};

inline Bytes ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const fs::path& p)
{
    const Bytes b = ReadAll(p);
    return std::string(b.begin(), b.end());
}

inline void WriteAll(const fs::path& p, const std::string& text)
{
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// What the writer puts around a document's own element.
inline std::string XmlHead() { return "<xml version=\"1.0\" encoding=\"UTF-8\">\n"; }
inline std::string XmlTail() { return "\n</xml>\n"; }

// The text a writer produces from fn, without the writer's head and tail.
inline std::string WriteWith(
    const Scratch& dir, const std::function<void(XmlWriter&)>& fn, const std::string& name = "out.xml")
{
    {
        XmlWriter writer;
        EXPECT_TRUE(writer.Open(dir.At(name), XmlWriterOptions(), true));
        fn(writer);
        EXPECT_TRUE(writer.Close());
    }
    std::string text = ReadText(dir / name);
    const std::string head = XmlHead(), tail = XmlTail();
    if (text.rfind(head, 0) == 0)
        text = text.substr(head.size());
    if (text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
        text.resize(text.size() - tail.size());
    return text;
}

// Parses an element written as text and hands the first element inside the
// writer's pseudo-root to fn.
inline void ReadWith(const Scratch& dir, const std::string& element, const std::function<void(XmlElement&)>& fn,
    const std::string& name = "in.xml")
{
    WriteAll(dir / name, XmlHead() + element + XmlTail());
    XmlDocument doc;
    ASSERT_TRUE(doc.Load(dir.At(name)));
    XmlElement root;
    ASSERT_TRUE(doc.GetRoot(root));
    XmlChildren children;
    ASSERT_TRUE(root.GetChildren(children));
    XmlElement first;
    ASSERT_TRUE(children.At(0, first));
    fn(first);
}

struct RunResult {
    int status = -1;
    std::string out;
};

// Runs a program (looked up on PATH) with an argument vector; its output and
// errors are collected.
inline RunResult Run(const Scratch& dir, const std::vector<std::string>& argv)
{
    const fs::path out = dir / ".run-output";
    RunResult result;
    const pid_t pid = fork();
    if (pid == 0) {
        FILE* f = std::fopen(out.c_str(), "w");
        if (!f)
            _exit(127);
        dup2(fileno(f), 1);
        dup2(fileno(f), 2);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    result.out = ReadText(out);
    return result;
}

inline fs::path PlayerHarness() { return fs::path(QUILLET_SOURCE_DIR) / "tests" / "player"; }

inline bool HaveSwfParser() { return fs::exists(PlayerHarness() / "node_modules" / "swf-parser"); }

// The tag names swf-parser reads from a movie, nested sprite tags following
// their sprite.
inline std::vector<std::string> ParserTagNames(const Scratch& dir, const fs::path& movie)
{
    const RunResult r = Run(dir, {"node", (PlayerHarness() / "parse.mjs").string(), movie.string(), "--tags"});
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<std::string> names;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

// The swf-parser reading of a movie as JSON text.
inline std::string ParserJson(const Scratch& dir, const fs::path& movie)
{
    const RunResult r = Run(dir, {"node", (PlayerHarness() / "parse.mjs").string(), movie.string()});
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out;
}

} // namespace qltest
