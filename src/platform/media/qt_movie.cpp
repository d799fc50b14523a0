/*
 * Passes movie calls on to a MovieSource made by a separately loaded module. OpenFile gets the
 * module, has its entry make a source and keeps that source only once the file has opened, so
 * source_ alone tells whether a movie is open. Without one, the size, length and drawing calls
 * give 0 or false.
 */
#include "platform/media/qt_movie.h"

#include <cstdio>
#include <mutex>

#include "core/loadable_module.h"
#include "platform/media/movie_source.h"

namespace {

// After the load either make is set and failure is empty, or make is null and failure holds the
// text for the user.
struct MediaModule {
    LoadableModule module;
    MakeMovieSourceFunction make = nullptr;
    std::string failure;
};

// Loaded once, at the first file opened; a module that cannot be loaded is
// reported once and every open fails from then on.
MediaModule& Module()
{
    static MediaModule loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        std::string reason;
        if (loaded.module.Open("quillet-media", reason))
            loaded.make
                = reinterpret_cast<MakeMovieSourceFunction>(loaded.module.Symbol(QUILLET_MEDIA_MODULE_ENTRY, reason));
        if (!loaded.make) {
            loaded.failure = "Pictures and movies cannot be read: " + reason + ".";
            std::fprintf(stderr, "Quillet: %s\n", loaded.failure.c_str());
        }
    });
    return loaded;
}

} // namespace

// Defined here because the header only declares MovieSource, and unique_ptr needs the whole type
// to delete one.
QtMovie::QtMovie() = default;

QtMovie::~QtMovie() { Close(); }

void QtMovie::Close() { source_.reset(); }

bool QtMovie::IsOpen() const { return source_ != nullptr; }

// Loads the module if nothing has yet, so the answer stays the same from then on.
std::string QtMovie::UnavailableReason() { return Module().failure; }

bool QtMovie::OpenFile(const std::string& path)
{
    // Closed before anything can fail, so a failed open leaves no movie open, not the previous
    // one.
    Close();
    refused_kind_.clear();
    const MediaModule& module = Module();
    if (!module.make)
        return false;
    std::unique_ptr<MovieSource> source(module.make());
    if (!source)
        return false;
    if (!source->OpenFile(path)) {
        // Copied out now, since the local source is deleted on return.
        refused_kind_ = source->RefusedKind();
        return false;
    }
    source_ = std::move(source);
    return true;
}

void QtMovie::GetSize(std::int32_t& width, std::int32_t& height) const
{
    width = height = 0;
    if (source_)
        source_->GetSize(width, height);
}

bool QtMovie::IsTooLarge() const { return source_ && source_->IsTooLarge(); }

bool QtMovie::SetSize(std::int32_t width, std::int32_t height) { return source_ && source_->SetSize(width, height); }

std::int64_t QtMovie::GetDuration() const { return source_ ? source_->GetDuration() : 0; }

std::uint32_t QtMovie::DrawFrame(std::int64_t time, std::uint8_t* buffer, const QtMovieRect* destination,
    const QtMovieRect* source, int bits_per_pixel)
{
    return source_ ? source_->DrawFrame(time, buffer, destination, source, bits_per_pixel) : 0;
}

std::uint32_t QtMovie::GetFrameRgba(std::int64_t time, std::uint8_t* buffer, const QtMovieRect* rect)
{
    return source_ ? source_->GetFrameRgba(time, buffer, rect) : 0;
}
