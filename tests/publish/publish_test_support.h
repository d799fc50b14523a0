// A scratch folder for each test, with the Desktop (the default output
// folder) inside it, the clock fixed on 15 March 2006 at noon and the XML
// helpers the settings tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/app_services.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "core/wide_string.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"

namespace publishtest {

namespace fs = std::filesystem;

inline std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string Narrow(const std::wstring& text) { return WideToUtf8Lossy(text); }
inline std::wstring Wide(const std::string& text) { return Utf8ToWide(text); }

// A name of exactly this many bytes (UTF-8) in at most 127 characters, as
// an output's name may hold: three-byte letters ("€") and "x", then the
// tail.
inline std::wstring NameOfBytes(std::size_t bytes, const std::wstring& tail = L"")
{
    const std::size_t body = bytes - WideToUtf8Lossy(tail).size();
    const std::size_t room = 127 - tail.size();
    const std::size_t wide = body > room ? (body - room + 1) / 2 : 0;
    return std::wstring(wide, L'\u20AC') + std::wstring(body - 3 * wide, L'x') + tail;
}

class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string templ = (fs::temp_directory_path() / "publish-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        setenv("XDG_DESKTOP_DIR", (dir_ / "Desktop").c_str(), 1);
        setenv("TZ", "UTC", 1);
        tzset();
        // 2006-03-15 12:00:00 UTC
        SetFixedClock(std::time_t(1142424000));
    }
    void TearDown() override
    {
        SetFixedClock(std::nullopt);
        unsetenv("XDG_DESKTOP_DIR");
        fs::remove_all(dir_);
    }

    Path At(const std::string& name) const { return Path(Wide((dir_ / name).string())); }
    std::string Native(const std::string& name) const { return (dir_ / name).string(); }

    // What a writer function writes between the file's head and tail.
    template <class Fn> std::string WriteBody(const std::string& name, Fn write)
    {
        {
            XmlWriter writer;
            EXPECT_TRUE(writer.Open(At(name), XmlWriterOptions(), true));
            write(writer);
            EXPECT_TRUE(writer.Close());
        }
        const std::string text = Slurp(dir_ / name);
        const std::string head = "<xml version=\"1.0\" encoding=\"UTF-8\">\n";
        const std::string tail = "\n</xml>\n";
        EXPECT_EQ(text.substr(0, head.size()), head);
        EXPECT_GE(text.size(), head.size() + tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
        return text.substr(head.size(), text.size() - head.size() - tail.size());
    }

    // Writes the text as a file's body and reads its first element through
    // the reader function.
    template <class Fn> bool ReadBody(const std::string& name, const std::string& body, Fn read)
    {
        std::ofstream(dir_ / name, std::ios::binary) << "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                                                     << body << "\n</xml>\n";
        XmlDocument doc;
        if (!doc.Open(At(name)))
            return false;
        XmlElement root, first;
        XmlChildren children;
        if (!doc.GetRoot(root) || !root.GetChildren(children))
            return false;
        for (std::int32_t i = 0; i < children.Count(); ++i) {
            XmlElement child;
            WString childName;
            if (children.At(i, child) && child.GetName(childName))
                return read(child);
        }
        return false;
    }

    fs::path dir_;
};

} // namespace publishtest
