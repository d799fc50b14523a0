#include "fla/compound_file.h"

#include "fla/cf_core.h"
#include "fla/cf_directory_entry.h"
#include "fla/cf_object.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

int CfStream::Write(const void* bytes, std::uint32_t count, std::uint32_t* written) {
    if (data_.size() + std::uint64_t(count) > CompoundFile::kMaxStreamBytes) {
        *failed_ = true;
        if (written) *written = 0;
        return -1;
    }
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    if (count > 0) data_.insert(data_.end(), p, p + count);
    if (written) *written = count;
    return 0;
}

CompoundFile::CompoundFile() : output_(std::make_unique<CfFileOutput>()) {}

CompoundFile::~CompoundFile() { Close(); }

namespace {

// A fresh file beside the target, so the final rename stays on one file
// system and is atomic. Made with O_EXCL under a random name.
bool MakeTemporary(const fs::path& target, fs::path& temporary) {
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd < 0) return false;
    // mkstemp makes the file private; the saved document gets the usual
    // permissions of a new file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    temporary = buffer.data();
    return true;
}

}  // namespace

bool CompoundFile::Create(const fs::path& path, bool replace) {
    if (streams_) return false;  // already open
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (fs::exists(status)) {
        if (!replace) return false;
        // Only a file (or a link to one) may be replaced; never a folder.
        if (fs::is_directory(fs::status(path, error))) return false;
    }
    fs::path temporary;
    if (!MakeTemporary(path, temporary)) return false;
    file_.open(temporary, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file_.is_open()) {
        fs::remove(temporary, error);
        return false;
    }
    target_ = path;
    temporary_ = temporary;
    failed_ = false;
    core_.reset();
    output_->SetTarget(&file_);
    streams_ = std::make_unique<std::vector<std::unique_ptr<CfStream>>>();
    return true;
}

CfStream* CompoundFile::AddStream(const std::wstring& name) {
    if (!streams_) return nullptr;
    auto stream = std::unique_ptr<CfStream>(new CfStream(&failed_));
    stream->name_ = name.substr(0, 255);
    // A directory entry holds 31 characters, and one storage cannot hold
    // two streams of one name: either would lose a stream in the file.
    if (name.empty() || name.size() > kCfMaxNameLength) failed_ = true;
    for (const auto& other : *streams_)
        if (other->name_ == name) failed_ = true;
    streams_->push_back(std::move(stream));
    return streams_->back().get();
}

bool CompoundFile::WriteAndPlace() {
    std::uint64_t total = 0;
    for (const auto& stream : *streams_) total += stream->data_.size();
    if (failed_ || total > kMaxTotalBytes) return false;

    core_ = std::make_unique<CfCore>();
    for (const auto& stream : *streams_) {
        CfMemoryInput input(stream->data_);
        core_->CreateStream(stream->name_, input);
    }
    core_->WriteDocument(*output_);
    output_->Flush();
    if (!output_->Good()) return false;
    file_.close();
    if (file_.fail()) return false;
    std::error_code error;
    fs::rename(temporary_, target_, error);
    return !error;
}

void CompoundFile::Discard() {
    if (file_.is_open()) file_.close();
    std::error_code error;
    if (!temporary_.empty() && fs::exists(fs::symlink_status(temporary_, error))) fs::remove(temporary_, error);
    temporary_.clear();
    streams_.reset();
    core_.reset();
    CfObjectPool::Instance().DeleteAll();
}

bool CompoundFile::Close() {
    if (!streams_) {
        core_.reset();
        CfObjectPool::Instance().DeleteAll();
        return true;
    }
    bool ok = false;
    try {
        ok = WriteAndPlace();
    } catch (const std::exception&) {
        ok = false;  // out of memory while laying out: the old file stays
    }
    if (ok) temporary_.clear();
    Discard();
    return ok;
}
