#pragma once
// Files for the catalogue and XML tests: a scratch folder, whole-file reads
// and writes, and xmllint as the independent judge of every file written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "animation/effect_registry.h"
#include "core/path.h"
#include "core/xml_document.h"

class FxScratch {
public:
    FxScratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillet-fx-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
            root = buffer.data();
    }
    ~FxScratch()
    {
        std::error_code ec;
        if (!root.empty())
            std::filesystem::remove_all(root, ec);
    }
    std::string File(const std::string& name) const { return root + "/" + name; }
    static Path AsPath(const std::string& native) { return Path(std::wstring(native.begin(), native.end())); }

    std::string root;
};

inline std::string ReadWhole(const std::string& native)
{
    std::ifstream in(native, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteWhole(const std::string& native, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(native).parent_path());
    std::ofstream(native, std::ios::binary) << bytes;
}

// xmllint --noout, run with an argument vector; true when it accepts.
inline bool XmllintAccepts(const std::string& native)
{
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        const char* argv[] = {"xmllint", "--noout", native.c_str(), nullptr};
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The catalogue's reading of an effect element given as text: a clone of
// the member it names, or null.
inline text_fx* ReadEffectText(const FxScratch& scratch, const std::string& element_text, bool exit)
{
    const std::string file = scratch.File("element.xml");
    WriteWhole(file, "<xml version=\"1.0\" encoding=\"UTF-8\">\n" + element_text + "\n</xml>\n");
    XmlDocument document;
    XmlElement root, element;
    XmlChildren children;
    if (!document.Open(FxScratch::AsPath(file)) || !document.GetRoot(root) || !root.GetChildren(children)
        || !children.At(0, element))
        return nullptr;
    return EffectRegistry::Get().ReadEffect(element, exit);
}

// Every test starts and ends with an empty catalogue that knows only the
// default effects.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { EffectRegistry::Get().Reset(); }
    void TearDown() override { EffectRegistry::Get().Reset(); }
    EffectRegistry& registry() { return EffectRegistry::Get(); }
};
