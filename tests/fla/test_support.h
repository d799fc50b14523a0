// Helpers shared by the fla tests: scratch folders, running the independent
// readers with an argument vector, and little-endian byte pokes for writing
// expected images by hand.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/path.h"

namespace test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the build tree, removed with the object.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct RunResult {
    int status = -1; // exit status, or -1 when the program could not run
    std::string out;
};

// Runs argv[0] (looked up on PATH) with the arguments, never through a shell.
RunResult Run(const std::vector<std::string>& argv);

Bytes ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const Bytes& bytes);

void Put16(Bytes& image, std::size_t offset, std::uint16_t value);
void Put32(Bytes& image, std::size_t offset, std::uint32_t value);
std::uint32_t Get32(const Bytes& image, std::size_t offset);
std::uint32_t Crc32(const Bytes& bytes);

// Bytes from a hex text such as "FF 00 0a"; spaces and commas are ignored.
Bytes Hex(const std::string& text);
Bytes Ascii(const std::string& text);
Bytes Cat(std::initializer_list<Bytes> parts);

std::string DataPath(const std::string& name);

// The program's own path type for a file system path.
Path AsPath(const std::filesystem::path& path);
// Files in the folder other than the saved ones and their "._" sidecars:
// temporary files a save left behind.
int LeftoverTemporaries(const std::filesystem::path& folder);

} // namespace test
