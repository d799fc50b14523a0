#include "fla/compound_file.h"

#include "fla/cf_core.h"
#include "fla/cf_directory_entry.h"
#include "fla/cf_object.h"

#include <exception>

int CfStream::Write(const void* bytes, std::uint32_t count, std::uint32_t* written)
{
    if (data_.size() + std::uint64_t(count) > CompoundFile::kMaxStreamBytes) {
        *failed_ = true;
        if (written)
            *written = 0;
        return -1;
    }
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    if (count > 0)
        data_.insert(data_.end(), p, p + count);
    if (written)
        *written = count;
    return 0;
}

CompoundFile::CompoundFile()
    : output_(std::make_unique<CfFileOutput>())
{
}

CompoundFile::~CompoundFile() { Close(); }

bool CompoundFile::Create(const Path& path, bool replace)
{
    if (streams_)
        return false; // already open
    // The extension names the file: no type or creator goes beside it, so
    // no hidden "._" file appears next to a user's document.
    if (!file_.Open(path, nullptr, replace))
        return false;
    failed_ = false;
    discarded_ = false;
    core_.reset();
    output_->SetTarget(file_.FileDescriptor());
    streams_ = std::make_unique<std::vector<std::unique_ptr<CfStream>>>();
    return true;
}

CfStream* CompoundFile::AddStream(const std::wstring& name)
{
    if (!streams_)
        return nullptr;
    auto stream = std::unique_ptr<CfStream>(new CfStream(&failed_));
    stream->name_ = name.substr(0, 255);
    // A directory entry holds 31 characters, and one storage cannot hold
    // two streams of one name: either would lose a stream in the file.
    if (name.empty() || name.size() > kCfMaxNameLength)
        failed_ = true;
    for (const auto& other : *streams_)
        if (other->name_ == name)
            failed_ = true;
    streams_->push_back(std::move(stream));
    return streams_->back().get();
}

bool CompoundFile::WriteDocument()
{
    std::uint64_t total = 0;
    for (const auto& stream : *streams_)
        total += stream->data_.size();
    if (failed_ || total > kMaxTotalBytes)
        return false;

    // Streams enter the root storage in the order they were added, whatever
    // the order their bytes arrived in.
    core_ = std::make_unique<CfCore>();
    for (const auto& stream : *streams_) {
        CfMemoryInput input(stream->data_);
        core_->CreateStream(stream->name_, input);
    }
    core_->WriteDocument(*output_);
    output_->Flush();
    return output_->Good();
}

void CompoundFile::Release()
{
    output_->SetTarget(-1);
    streams_.reset();
    core_.reset();
    CfObjectPool::Instance().DeleteAll();
}

void CompoundFile::Discard()
{
    if (!streams_)
        return;
    file_.Abort();
    Release();
    discarded_ = true;
}

bool CompoundFile::Close()
{
    if (!streams_) {
        Release();
        const bool ok = !discarded_;
        discarded_ = false;
        return ok;
    }
    bool ok = false;
    try {
        ok = WriteDocument();
    } catch (const std::exception&) {
        ok = false; // out of memory while laying out: the old file stays
    }
    if (ok) {
        ok = file_.Commit();
    } else {
        file_.Abort();
    }
    Release();
    return ok;
}
