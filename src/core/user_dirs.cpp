/*
 * Finds the user's folders from the environment, the desktop's list file and the account database,
 * in that order of preference. DialogStartFolder falls back on DocumentsFolder, which falls back
 * on HomeFolder, and the candidates before that last step must exist as folders. An empty string
 * means "not known" throughout, and IsFolder rejects it, so callers can put unknown candidates in
 * a list without testing them first.
 */
#include "core/user_dirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// The longest line of the list that is read; a longer one is not ours.
constexpr size_t kMaxLine = 8192;

bool IsFolder(const std::string& path)
{
    // stat follows symbolic links, so a link to a folder counts as a folder.
    struct stat st { };
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsAbsolute(const char* value) { return value != nullptr && value[0] == '/'; }

std::string ListFile()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (IsAbsolute(config))
        return std::string(config) + "/user-dirs.dirs";
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.config/user-dirs.dirs";
}

// Leaves i at most at line.size(), which ReadLine relies on: std::string::compare throws when its
// start lies beyond the end.
void SkipBlanks(const std::string& line, size_t& i)
{
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
}

// The folder one line gives the name, or nothing.
bool ReadLine(const std::string& line, const std::string& key, const std::string& home, std::string* folder)
{
    // With home /home/u, the line XDG_DESKTOP_DIR="$HOME/My Desk/" gives /home/u/My Desk. Comment
    // lines fail the key comparison, and a longer name that begins with the key fails the test for
    // '='.
    size_t i = 0;
    SkipBlanks(line, i);
    if (line.compare(i, key.size(), key) != 0)
        return false;
    i += key.size();
    SkipBlanks(line, i);
    if (i >= line.size() || line[i] != '=')
        return false;
    ++i;
    SkipBlanks(line, i);
    if (i >= line.size() || line[i] != '"')
        return false;
    ++i;
    std::string value;
    if (line.compare(i, 6, "$HOME/") == 0) {
        if (home.empty())
            return false;
        value = home + "/";
        i += 6;
    } else if (line.compare(i, 6, "$HOME\"") == 0) {
        if (home.empty())
            return false;
        *folder = home;
        return true;
    } else if (i >= line.size() || line[i] != '/') {
        return false;
    }
    // An absolute value still has its leading slash at i, so the loop copies it; after "$HOME/"
    // the slash is already in value.
    bool closed = false;
    for (; i < line.size(); ++i) {
        if (line[i] == '"') {
            closed = true;
            break;
        }
        // A backslash keeps the character after it.
        if (line[i] == '\\' && i + 1 < line.size())
            ++i;
        value += line[i];
    }
    // A zero byte would end the path early once it is passed on as a C string.
    if (!closed || value.find('\0') != std::string::npos)
        return false;
    // Trailing slashes go, but a value of "/" alone stays the root.
    while (value.size() > 1 && value.back() == '/')
        value.pop_back();
    *folder = value;
    return true;
}

// The folder named in the environment, when it is absolute.
std::string FromEnvironment(const char* variable)
{
    const char* value = std::getenv(variable);
    return IsAbsolute(value) ? std::string(value) : std::string();
}

} // namespace

std::string UserDirFromFile(const std::string& name)
{
    const std::string file = ListFile();
    if (file.empty())
        return {};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    const std::string key = "XDG_" + name + "_DIR";
    const std::string home = HomeFolder();
    std::string found;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > kMaxLine)
            continue;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string folder;
        // Only a usable line replaces the earlier find; a malformed later line leaves it standing.
        if (ReadLine(line, key, home, &folder))
            found = folder;
    }
    return found;
}

std::string XdgBaseFolder(const char* variable, const char* home_fallback)
{
    const char* value = std::getenv(variable);
    if (IsAbsolute(value))
        return value;
    // Reads HOME directly: unlike HomeFolder, there is no fallback to the account's entry.
    const char* home = std::getenv("HOME");
    if (!IsAbsolute(home))
        return std::string();
    return std::string(home) + "/" + home_fallback;
}

std::string HomeFolder()
{
    const std::string home = FromEnvironment("HOME");
    if (!home.empty())
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    // A successful call with no matching entry leaves result null. pw_dir points into buffer, so
    // it is copied into the returned string before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result
        && IsAbsolute(result->pw_dir))
        return result->pw_dir;
    return {};
}

std::string DocumentsFolder()
{
    for (const std::string& folder : {FromEnvironment("XDG_DOCUMENTS_DIR"), UserDirFromFile("DOCUMENTS")})
        if (IsFolder(folder))
            return folder;
    return HomeFolder();
}

std::string DesktopFolder()
{
    const std::string home = HomeFolder();
    // With home unknown the last candidate stays empty, so "/Desktop" at the root is not tried by
    // mistake.
    for (const std::string& folder :
        {FromEnvironment("XDG_DESKTOP_DIR"), UserDirFromFile("DESKTOP"), home.empty() ? home : home + "/Desktop"})
        if (IsFolder(folder))
            return folder;
    return home;
}

std::string DialogStartFolder(const std::string& project_file, const std::string& last_folder)
{
    std::string project_folder;
    const size_t slash = project_file.rfind('/');
    // "/a.prj" gives "/", "/home/u/a.prj" gives "/home/u", and a name without a slash gives no
    // folder.
    if (slash != std::string::npos)
        project_folder = slash == 0 ? std::string("/") : project_file.substr(0, slash);
    for (const std::string& folder : {project_folder, last_folder})
        if (IsFolder(folder))
            return folder;
    return DocumentsFolder();
}
