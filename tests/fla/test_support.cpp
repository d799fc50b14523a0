/*
 * Supports the tests with scratch directories, captured child processes, whole-file reading and
 * writing, and small tools for building and checking byte images. Hex, Ascii and Cat build
 * expected bytes, while Put16, Put32 and Get32 work in place on an image that must already be long
 * enough. Run holds the one strict order of calls: fork, close the unused pipe ends, drain the
 * output, then wait. No state is shared between the functions; a ScratchFolder keeps only its own
 * path.
 */
#include "test_support.h"
#include "test_paths.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include "core/text_encoding.h"

namespace test {

ScratchFolder::ScratchFolder()
{
    std::random_device random;
    const auto base = std::filesystem::path(QUILLET_BINARY_DIR) / "test_scratch";
    std::filesystem::create_directories(base);
    // create_directory returns false when the name already exists, so the loop draws another
    // number until it has made a directory of its own. Other errors throw.
    for (;;) {
        path_ = base / ("fla_" + std::to_string(getpid()) + "_" + std::to_string(random()));
        if (std::filesystem::create_directory(path_))
            break;
    }
}

ScratchFolder::~ScratchFolder()
{
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, error);
}

RunResult Run(const std::vector<std::string>& argv)
{
    RunResult result;
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return result;
    const pid_t pid = fork();
    if (pid < 0)
        return result;
    if (pid == 0) {
        // Only standard output goes into the pipe; standard error stays that of the parent.
        dup2(pipe_fds[1], 1);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails, and the parent then sees status 127. _exit skips the
        // exit handlers and stream buffers copied from the parent.
        _exit(127);
    }
    // While the parent holds a write end, read never reports end of file and the loop below would
    // hang.
    close(pipe_fds[1]);
    char buffer[65536];
    ssize_t n;
    // The output is drained before waitpid, because a child blocked on a full pipe would never
    // exit.
    while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0)
        result.out.append(buffer, static_cast<std::size_t>(n));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

Bytes ReadFile(const std::filesystem::path& path)
{
    // A file that cannot be opened yields an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Put16(Bytes& image, std::size_t offset, std::uint16_t value)
{
    // at() throws when the image is too short. The value 0x1234 is stored as 34 12.
    image.at(offset) = static_cast<std::uint8_t>(value);
    image.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void Put32(Bytes& image, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t Get32(const Bytes& image, std::size_t offset)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(image.at(offset + i)) << (8 * i);
    return v;
}

std::uint32_t Crc32(const Bytes& bytes)
{
    return static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

Bytes Hex(const std::string& text)
{
    Bytes bytes;
    int high = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            continue;
        // high is -1 while no digit is waiting. For "0a", 0 is held first, then 0 * 16 + 10 gives
        // the byte 10.
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    // A digit still waiting means an odd count, so a mistyped expected image throws instead of
    // losing a nibble.
    if (high >= 0)
        throw std::invalid_argument("odd hex digits");
    return bytes;
}

Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::string DataPath(const std::string& name) { return std::string(QUILLET_TEST_DATA_DIR) + "/" + name; }

Path AsPath(const std::filesystem::path& path) { return Path(Utf8ToWide(path.string())); }

int LeftoverTemporaries(const std::filesystem::path& folder)
{
    int n = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        // A leading dot marks a leftover: ".abc" counts, while "._a.fla" and "a.fla" do not.
        // Subfolders are not entered.
        if (name.size() > 1 && name[0] == '.' && name.rfind("._", 0) != 0)
            ++n;
    }
    return n;
}

} // namespace test
