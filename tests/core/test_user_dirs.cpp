// The user's folders as the desktop names them, read from a home and a
// configuration folder of the test's own: Documents, Desktop, and the
// folder a file dialog starts in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/path.h"
#include "core/text_encoding.h"
#include "core/user_dirs.h"

namespace fs = std::filesystem;

namespace {

// Sets (or with no value, removes) an environment variable for its life.
class Env {
public:
    // Keeps the earlier value as a copy before changing the variable. The object needs a name in
    // the test: an unnamed temporary would restore the old value at the end of its own statement.
    Env(const char* name, std::optional<std::string> value)
        : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~Env()
    {
        // No old value means the variable was unset before, which is not the same as empty, so it
        // is removed again.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Builds a root folder with a home inside it for each test. Nothing here changes the environment:
// a test does that with Env objects, which are gone again before TearDown removes the folders.
class UserDirsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "user-dirs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Taken only now because mkdtemp replaces the X characters in pattern with the real name.
        root = pattern;
        home = root / "home";
        fs::create_directories(home);
    }
    void TearDown() override
    {
        // With an error code remove_all reports a failure without throwing, so cleaning up cannot
        // fail the test.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The desktop's list with these lines, where the configuration folder
    // (by default ~/.config) puts it.
    void List(const fs::path& config, const std::string& lines)
    {
        fs::create_directories(config);
        // Replaces any earlier list. The unnamed stream is closed at the end of the statement, so
        // the file is complete before anything reads it.
        std::ofstream(config / "user-dirs.dirs", std::ios::binary) << lines;
    }
    fs::path root, home;
};

} // namespace

TEST_F(UserDirsTest, TheListIsReadAsXdgUserDirReadsIt)
{
    // An empty expected text means that the line was not accepted. In the last case the explicit
    // length of 30 covers the 29 bytes of the line and the NUL after it, where a plain literal
    // would stop before the NUL. Its two bytes that are not UTF-8 must come back unchanged.
    struct Case {
        const char* what;
        std::string lines;
        std::string name;
        std::string expected; // "~" stands for home
    } cases[] = {
        {"below home", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "DOCUMENTS", "~/Dokumente"},
        {"absolute", "XDG_DESKTOP_DIR=\"/srv/desk\"\n", "DESKTOP", "/srv/desk"},
        {"home itself", "XDG_DESKTOP_DIR=\"$HOME/\"\n", "DESKTOP", "~"},
        {"home without a slash", "XDG_DESKTOP_DIR=\"$HOME\"\n", "DESKTOP", "~"},
        {"comments, blanks and other names",
            "# written by xdg-user-dirs-update\n\n  XDG_MUSIC_DIR=\"$HOME/Music\"\n"
            "  XDG_DOCUMENTS_DIR = \"$HOME/Docs\"\n",
            "DOCUMENTS", "~/Docs"},
        {"the last line wins", "XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", "DOCUMENTS", "~/B"},
        {"escaped characters", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\" \\\\x\"\n", "DOCUMENTS", "~/My \"Docs\" \\x"},
        {"a trailing slash", "XDG_DOCUMENTS_DIR=\"$HOME/Docs/\"\n", "DOCUMENTS", "~/Docs"},
        {"Windows line ends", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\r\n", "DOCUMENTS", "~/Docs"},
        {"UTF-8 names", "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n", "DOCUMENTS", "~/Документы"},
        {"relative: ignored", "XDG_DOCUMENTS_DIR=\"Docs\"\n", "DOCUMENTS", ""},
        {"another variable: ignored", "XDG_DOCUMENTS_DIR=\"$USER/Docs\"\n", "DOCUMENTS", ""},
        {"unquoted: ignored", "XDG_DOCUMENTS_DIR=$HOME/Docs\n", "DOCUMENTS", ""},
        {"unclosed: ignored", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\n", "DOCUMENTS", ""},
        {"a longer name is another", "XDG_DOCUMENTS_DIRX=\"$HOME/Docs\"\n", "DOCUMENTS", ""},
        {"missing", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "DOCUMENTS", ""},
        {"not text", std::string("XDG_DOCUMENTS_DIR=\"$HOME/\xff\xfe\"\n\0\x01", 30), "DOCUMENTS", "~/\xff\xfe"},
    };
    const fs::path config = root / "config";
    // $HOME in the list is replaced from this variable, so the expected paths are built from the
    // same folder.
    Env home_env("HOME", home.string());
    Env config_env("XDG_CONFIG_HOME", config.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        List(config, c.lines);
        std::string expected = c.expected;
        // The home folder's name is known only at run time: "~/Docs" becomes home followed by
        // "/Docs", and "~" alone becomes home without a trailing slash. "/srv/desk" and the empty
        // text stay as they are.
        if (expected.starts_with("~"))
            expected = home.string() + expected.substr(1);
        EXPECT_EQ(UserDirFromFile(c.name), expected);
    }
    // Without the file, nothing.
    fs::remove(config / "user-dirs.dirs");
    EXPECT_EQ(UserDirFromFile("DOCUMENTS"), "");
}

TEST_F(UserDirsTest, TheListLiesInTheConfigurationFolderElseInDotConfig)
{
    Env home_env("HOME", home.string());
    {
        // Each block has its own Env, so the variable is put back before the next block sets it.
        Env config_env("XDG_CONFIG_HOME", std::nullopt);
        List(home / ".config", "XDG_DOCUMENTS_DIR=\"$HOME/Default\"\n");
        EXPECT_EQ(UserDirFromFile("DOCUMENTS"), (home / "Default").string());
    }
    {
        // A relative configuration folder is no folder: the default counts.
        Env config_env("XDG_CONFIG_HOME", "relative");
        // The list written to ~/.config by the block above is still there and gives the answer.
        EXPECT_EQ(UserDirFromFile("DOCUMENTS"), (home / "Default").string());
    }
    {
        Env config_env("XDG_CONFIG_HOME", (root / "config").string());
        List(root / "config", "XDG_DOCUMENTS_DIR=\"$HOME/Configured\"\n");
        // Both lists exist by now and name different folders, so this shows that an absolute
        // XDG_CONFIG_HOME is preferred to ~/.config.
        EXPECT_EQ(UserDirFromFile("DOCUMENTS"), (home / "Configured").string());
    }
}

// The order is the environment, then the list, then the fallback, and a listed folder counts only
// if it exists. The fallbacks differ: Documents goes straight to home, while Desktop first tries
// ~/Desktop. With both listed folders missing but ~/Desktop present, the results are home and
// ~/Desktop.
TEST_F(UserDirsTest, DocumentsAndDesktopFallBackAsTheDesktopDoes)
{
    const fs::path config = root / "config";
    struct Case {
        const char* what;
        std::string lines; // the desktop's list; empty: none
        std::vector<std::string> folders; // made below home
        // These start from root while the expected values start from home, so "/home/EnvDocs" here
        // and "/EnvDocs" below name the same folder.
        std::optional<std::string> documents_env, desktop_env; // below root
        std::string documents, desktop; // expected, below home ("" is home itself)
    } cases[] = {
        {"a fresh account", "", {}, std::nullopt, std::nullopt, "", ""},
        {"a ~/Desktop without a list", "", {"Desktop"}, std::nullopt, std::nullopt, "", "/Desktop"},
        {"the list's folders", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
            {"Dokumente", "Schreibtisch", "Desktop"}, std::nullopt, std::nullopt, "/Dokumente", "/Schreibtisch"},
        {"the list's folders missing",
            "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", {"Desktop"},
            std::nullopt, std::nullopt, "", "/Desktop"},
        {"the list's folders missing, no ~/Desktop",
            "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", {}, std::nullopt,
            std::nullopt, "", ""},
        {"a Documents folder is not looked for without the list", "", {"Documents"}, std::nullopt, std::nullopt, "",
            ""},
        {"the environment first", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
            {"Dokumente", "Schreibtisch", "EnvDocs", "EnvDesk"}, "/home/EnvDocs", "/home/EnvDesk", "/EnvDocs",
            "/EnvDesk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Folders or a list left by an earlier case would change which fallback applies, so both
        // trees are built anew.
        fs::remove_all(home, ec);
        fs::remove_all(config, ec);
        fs::create_directories(home);
        for (const std::string& folder : c.folders)
            fs::create_directories(home / folder);
        if (!c.lines.empty())
            List(config, c.lines);
        Env home_env("HOME", home.string());
        Env config_env("XDG_CONFIG_HOME", config.string());
        // A case without a value removes the variable, as one set in the tester's own session
        // would otherwise win over the list.
        Env documents_env(
            "XDG_DOCUMENTS_DIR", c.documents_env ? std::optional((root.string() + *c.documents_env)) : std::nullopt);
        Env desktop_env(
            "XDG_DESKTOP_DIR", c.desktop_env ? std::optional((root.string() + *c.desktop_env)) : std::nullopt);
        EXPECT_EQ(DocumentsFolder(), home.string() + c.documents);
        EXPECT_EQ(DesktopFolder(), home.string() + c.desktop);
        // Publishing's Desktop folder is the same, as a folder path.
        EXPECT_EQ(Path::GetDesktopFolder().GetText(), Utf8ToWide(home.string() + c.desktop + "/"));
    }
}

// The first candidate that exists as a folder is taken. The project is given as a file, whose
// parent folder counts, while the last place is given as a folder already.
TEST_F(UserDirsTest, ADialogStartsInTheProjectsFolderElseTheLastElseDocumentsElseHome)
{
    const fs::path config = root / "config";
    // These three folders are the only ones made below home, so h + "/gone" stands for a folder
    // that has been deleted.
    fs::create_directories(home / "Dokumente");
    fs::create_directories(home / "projects");
    fs::create_directories(home / "exports");
    List(config, "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    Env home_env("HOME", home.string());
    Env config_env("XDG_CONFIG_HOME", config.string());
    // Removed so that Documents is found through the list written above.
    Env documents_env("XDG_DOCUMENTS_DIR", std::nullopt);
    const std::string h = home.string();
    // For "/a.qlt" the parent must come out as "/" and not as an empty text, which would look like
    // no folder and lead on to the last one.
    struct Case {
        const char* what;
        std::string project, last;
        std::string expected;
    } cases[] = {
        {"the project's folder", h + "/projects/a.qlt", h + "/exports", h + "/projects"},
        {"a project at the root", "/a.qlt", h + "/exports", "/"},
        {"no project: the last folder", "", h + "/exports", h + "/exports"},
        {"a project whose folder went: the last folder", h + "/gone/a.qlt", h + "/exports", h + "/exports"},
        {"nothing yet: Documents", "", "", h + "/Dokumente"},
        {"a last folder that went: Documents", "", h + "/gone", h + "/Dokumente"},
        {"a relative name is no folder", "a.qlt", "", h + "/Dokumente"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DialogStartFolder(c.project, c.last), c.expected);
    }
    // Without Documents, home.
    fs::remove_all(home / "Dokumente");
    // The list still names Dokumente, but a listed folder that does not exist is passed over,
    // which leaves home.
    EXPECT_EQ(DialogStartFolder("", ""), h);
}
