#include "publish/projector_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/app_services.h"
#include "core/file_ops.h"
#include "core/intermediates.h"
#include "core/system_reason.h"
#include "core/text_encoding.h"
#include "publish/projector_actions.h"
#include "publish/publish_components.h"
#include "publish/swf_projector.h"

namespace {

void SetFailure(std::wstring* failure, const std::wstring& text)
{
    if (failure)
        *failure = text;
}

// A player stub, released when it goes.
struct Stub {
    ~Stub() { ReleaseAppResource(handle); }
    AppResourceHandle handle = nullptr;
};

bool LoadStub(PublishComponent which, const ProjectorOptions& options, Stub& stub, std::wstring* failure)
{
    PublishComponentLookup lookup;
    stub.handle = LoadPublishComponent(which, options.components_folder, &lookup);
    if (!stub.handle)
        SetFailure(failure, lookup.expected);
    return stub.handle != nullptr;
}

// The movie the projector carries: the given one, or the rewritten copy,
// which goes when the writer is done whichever way it ends.
class AttachedMovie {
public:
    ~AttachedMovie()
    {
        if (!copy_.IsEmpty())
            copy_.DeleteFile(false);
    }
    bool Prepare(const Path& movie, const swf_projector& settings, std::wstring* failure)
    {
        movie_ = movie;
        if (!NeedsProjectorCopy(settings))
            return true;
        // The copy's path is only ever the temporary one: the given movie is
        // never what gets deleted.
        Path copy;
        const bool made = AddProjectorActions(movie, copy, settings, failure);
        if (copy != movie)
            copy_ = copy;
        movie_ = copy_;
        return made && !copy_.IsEmpty();
    }
    const Path& Get() const { return movie_; }

private:
    Path movie_;
    Path copy_;
};

const wchar_t kWriteFailed[] = L"The projector could not be written in the output folder.";

// The movie that could not be read, and why, on the lines after the text.
std::wstring MovieUnreadable(const Path& movie, const std::wstring& reason)
{
    return L"The movie could not be read to be attached to the projector.\n" + movie.GetFullPath() + L"\n" + reason;
}

// The projector while it is written: a hidden file beside the target, with
// its own sidecar, renamed into place once complete (the sidecar first, so
// the data file never appears with the old one's resources). Whatever is
// left is removed when it goes.
class StagedProjector {
public:
    ~StagedProjector()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!temp_.empty()) {
            ::unlink(temp_.c_str());
            ::unlink(Native(SidecarPath(TempPath())).c_str());
            IntermediateDone(temp_);
        }
    }

    bool Open(const Path& target, bool replace, std::wstring* failure)
    {
        if (!target.GetNativePath(target_) || !IsSingleComponentName(target.GetFileName())) {
            SetFailure(failure, L"The projector's name cannot be used as a file name.");
            return false;
        }
        struct stat st;
        if (::lstat(target_.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || !replace)) {
            SetFailure(failure,
                S_ISDIR(st.st_mode) ? L"A folder of the projector's name is in the way."
                                    : L"A file of the projector's name exists and is not to be replaced.");
            return false;
        }
        replace_ = replace;
        const std::size_t slash = target_.rfind('/');
        fd_ = MakeHiddenFile(target_.substr(0, slash), "." + target_.substr(slash + 1) + ".", &temp_);
        if (fd_ < 0) {
            SetFailure(failure, L"The projector could not be created in the output folder.");
            return false;
        }
        // mkstemp makes the file private; an output gets the usual rights.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
        return true;
    }

    bool Write(const void* bytes, std::size_t size) { return WriteAllBytes(fd_, bytes, size); }

    // Appends the whole movie file; its length comes back in length. Empty
    // when it did; else why not: the projector could not be written, or
    // the movie could not be read (named, with the reason).
    std::wstring Append(const Path& movie, std::uint32_t& length)
    {
        std::string native;
        if (!movie.GetNativePath(native))
            return MovieUnreadable(movie, SystemReason(EINVAL));
        const int in = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0)
            return MovieUnreadable(movie, SystemReason(errno));
        struct stat st;
        std::wstring why;
        if (::fstat(in, &st) != 0)
            why = MovieUnreadable(movie, SystemReason(errno));
        else if (!S_ISREG(st.st_mode))
            why = MovieUnreadable(movie, SystemReason(S_ISDIR(st.st_mode) ? EISDIR : EINVAL));
        else if (st.st_size > 0xFFFFFFFFll)
            why = MovieUnreadable(movie, L"It is larger than the 4 GB a projector can carry.");
        std::uint64_t copied = 0;
        std::vector<char> buffer(why.empty() ? 1 << 20 : 0);
        while (why.empty()) {
            const ssize_t n = ::read(in, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                why = MovieUnreadable(movie, SystemReason(errno));
            if (n <= 0)
                break;
            copied += static_cast<std::uint64_t>(n);
            if (copied > static_cast<std::uint64_t>(st.st_size))
                break;
            if (!Write(buffer.data(), static_cast<std::size_t>(n)))
                why = kWriteFailed;
        }
        ::close(in);
        // A file that changed while it was copied gives no trustworthy trailer.
        if (why.empty() && copied != static_cast<std::uint64_t>(st.st_size))
            why = MovieUnreadable(movie, L"It changed while it was being read.");
        length = static_cast<std::uint32_t>(copied);
        return why;
    }

    // The hidden file, for the sidecar operations.
    Path TempPath() const { return Path(Utf8ToWideFromNative(temp_)); }

    bool Commit()
    {
        bool ok = ::fsync(fd_) == 0;
        ok = ::close(fd_) == 0 && ok;
        fd_ = -1;
        if (!ok)
            return false;
        const Path target(Utf8ToWideFromNative(target_));
        const std::string sidecar = Native(SidecarPath(TempPath()));
        struct stat st;
        if (::lstat(sidecar.c_str(), &st) == 0) {
            if (::rename(sidecar.c_str(), Native(SidecarPath(target)).c_str()) != 0)
                return false;
        } else {
            // The replaced file's information goes with it.
            ::unlink(Native(SidecarPath(target)).c_str());
        }
        if (replace_) {
            if (::rename(temp_.c_str(), target_.c_str()) != 0)
                return false;
        } else if (::link(temp_.c_str(), target_.c_str()) != 0) {
            // link() refuses to replace a file that appeared meanwhile.
            return false;
        } else {
            ::unlink(temp_.c_str());
        }
        IntermediateDone(temp_);
        temp_.clear();
        return true;
    }

private:
    static std::string Native(const Path& path)
    {
        std::string out;
        path.GetNativePath(out);
        return out;
    }
    static std::wstring Utf8ToWideFromNative(const std::string& native) { return Utf8ToWide(native); }

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool replace_ = false;
};

void PutLE32(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void PutBE32(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

} // namespace

bool WriteWindowsProjector(const Path& movie, const Path& target, const swf_projector& settings,
    const ProjectorOptions& options, std::wstring* failure)
{
    Stub player;
    if (!LoadStub(kComponentWindowsPlayer, options, player, failure))
        return false;
    StagedProjector out;
    if (!out.Open(target, options.replace, failure))
        return false;
    AttachedMovie attached;
    if (!attached.Prepare(movie, settings, failure))
        return false;
    if (!out.Write(player.handle->bytes.data(), player.handle->bytes.size())) {
        SetFailure(failure, kWriteFailed);
        return false;
    }
    std::uint32_t length = 0;
    if (const std::wstring why = out.Append(attached.Get(), length); !why.empty()) {
        SetFailure(failure, why);
        return false;
    }
    unsigned char trailer[8];
    PutLE32(trailer, kProjectorMarker);
    PutLE32(trailer + 4, length);
    if (!out.Write(trailer, sizeof trailer) || !out.Commit()) {
        SetFailure(failure, kWriteFailed);
        return false;
    }
    return true;
}

bool WriteMacProjector(const Path& movie, const Path& target, const swf_projector& settings,
    const ProjectorOptions& options, std::wstring* failure)
{
    Stub resources;
    Stub player;
    if (!LoadStub(kComponentMacPlayerResources, options, resources, failure)
        || !LoadStub(kComponentMacPlayer, options, player, failure))
        return false;
    StagedProjector out;
    if (!out.Open(target, options.replace, failure))
        return false;
    AttachedMovie attached;
    if (!attached.Prepare(movie, settings, failure))
        return false;
    if (!out.Write(player.handle->bytes.data(), player.handle->bytes.size())) {
        SetFailure(failure, kWriteFailed);
        return false;
    }
    std::uint32_t length = 0;
    if (const std::wstring why = out.Append(attached.Get(), length); !why.empty()) {
        SetFailure(failure, why);
        return false;
    }
    unsigned char trailer[8];
    PutBE32(trailer, length);
    PutBE32(trailer + 4, kProjectorMarker);
    if (!out.Write(trailer, sizeof trailer)) {
        SetFailure(failure, kWriteFailed);
        return false;
    }

    const Path staged = out.TempPath();
    std::string resourceFork(resources.handle->bytes.begin(), resources.handle->bytes.end());
    if (!WriteResourceFork(staged, resourceFork)) {
        SetFailure(failure, kWriteFailed);
        return false;
    }
    // The player asks for memory enough to hold the movie, within bounds; a
    // player without the size resource keeps its own.
    const std::uint32_t memory = std::clamp(length, kProjectorLeastMemory, kProjectorMostMemory);
    SetApplicationMemorySize(staged, memory, memory);
    ForkRef ref;
    FileFinderInfo info;
    info.mask = FileFinderInfo::kType | FileFinderInfo::kCreator;
    info.type = FourCC("APPL");
    info.creator = FourCC("SWF2");
    if (!ref.SetPath(staged) || !SetFileFinderInfo(ref, info) || !out.Commit()) {
        SetFailure(failure, kWriteFailed);
        return false;
    }
    return true;
}
