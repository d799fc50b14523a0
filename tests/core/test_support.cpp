/*
 * Gives each test a scratch folder with helpers to fill and inspect it, and runs outside programs
 * without their output. SetUp keeps the folder's name as wide text in root_, and the fixture's
 * other methods build their paths from it. Calls that need a native name get it converted to UTF-8
 * by NativeAt.
 */
#include "test_support.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/file_ops.h"
#include "core/text_encoding.h"

extern char** environ;

void ScratchTest::SetUp()
{
    std::string templ = ::testing::TempDir() + "quillet-core-XXXXXX";
    // mkdtemp writes the final name over the X characters in templ, so root_ can be set only
    // afterwards.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    root_ = Utf8ToWide(templ);
}

void ScratchTest::TearDown()
{
    // root_ is still empty if SetUp failed, and no tree may be deleted then.
    if (!root_.empty())
        DeleteFolderTree(Path(root_));
}

Path ScratchTest::At(const std::wstring& relative) const { return Path(root_ + L"/" + relative); }

std::string ScratchTest::NativeAt(const std::wstring& relative) const
{
    return WideToUtf8Lossy(root_ + L"/" + relative);
}

void ScratchTest::WriteFile(const std::wstring& relative, const std::string& bytes) const
{
    std::ofstream out(NativeAt(relative), std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good());
}

std::string ScratchTest::ReadFile(const std::wstring& relative) const { return ReadNative(NativeAt(relative)); }

bool ScratchTest::ExistsAt(const std::wstring& relative) const
{
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    struct stat st;
    return lstat(NativeAt(relative).c_str(), &st) == 0;
}

std::string ReadNative(const std::string& native)
{
    std::ifstream in(native, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int RunProgram(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal gives -1, just like one that could not be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
