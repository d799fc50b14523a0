#include "platform/media/picture_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/image.h"
#include "core/system_reason.h"
#include "core/text_encoding.h"
#include "core/wide_string.h"
#include "platform/media/qt_movie.h"

// A picture that opens is drawn into images of the program's own; one that
// could not be held in them must not pass as one that can be drawn.
static_assert(QtMovie::kMaxDimension == kMaxImageDimension);

namespace {

// The marker of the first frame header of the JPEG file at the path (C0 to
// CF, but for C4, C8 and CC, which are no frame headers), or 0 when the file
// is no JPEG or no frame header comes before its first scan. Segments are
// stepped over by their lengths, and fill bytes before a marker skipped.
int JpegFrameMarker(const std::string& native)
{
    const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return 0;
    // Bytes are read a block at a time: a file of nothing but fill bytes
    // costs one read a block, not one a byte.
    unsigned char block[4096];
    off_t start = 0, end = 0;
    auto byte = [&](off_t at) {
        if (at < start || at >= end) {
            const ssize_t got = ::pread(fd, block, sizeof block, at);
            if (got <= 0)
                return -1;
            start = at;
            end = at + got;
        }
        return int(block[at - start]);
    };
    int frame = 0;
    struct stat st { };
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && byte(0) == 0xFF && byte(1) == 0xD8) {
        off_t at = 2;
        while (byte(at) == 0xFF) {
            int code = 0;
            do
                code = byte(++at);
            while (code == 0xFF);
            ++at;
            if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
                frame = code;
                break;
            }
            if (code < 0 || code == 0x00 || code == 0xD9 || code == 0xDA)
                break;
            if (code == 0x01 || (code >= 0xD0 && code <= 0xD7))
                continue; // markers without a segment
            const int high = byte(at), low = byte(at + 1);
            if (high < 0 || low < 0 || (high << 8 | low) < 2)
                break;
            at += high << 8 | low;
        }
    }
    ::close(fd);
    return frame;
}

// Frames coded with arithmetic coding, sequential, progressive or lossless,
// alone or in a hierarchy: the decoder reads none of them.
bool IsArithmeticFrame(int marker) { return marker >= 0xC9 && marker <= 0xCF && marker != 0xCC; }

} // namespace

std::wstring PictureProblem(const std::string& native, std::uint64_t maxBytes)
{
    if (native.empty())
        return SystemReason(ENOENT);
    if (const int problem = ReadProblem(native))
        return SystemReason(problem);
    struct stat st { };
    if (::stat(native.c_str(), &st) != 0)
        return SystemReason(errno);
    // A pipe or a device is never read: it could keep the reader waiting.
    if (!S_ISREG(st.st_mode))
        return L"It is not an ordinary file.";
    if (st.st_size == 0)
        return L"The file is empty.";
    if (std::uint64_t(st.st_size) > maxBytes)
        return L"The file is larger than the " + IntToWideString(std::int64_t(maxBytes >> 20))
            + L" MB a picture may have.";
    QtMovie movie;
    const bool opened = movie.OpenFile(native);
    if (!opened && !QtMovie::UnavailableReason().empty())
        return Utf8ToWide(QtMovie::UnavailableReason());
    // Every build draws the picture again; one too large to draw quickly
    // would hold up each of them. No side may pass what the images made of
    // it can hold, whatever its pixels.
    if (opened && movie.IsTooLarge()) {
        std::int32_t width = 0, height = 0;
        movie.GetSize(width, height);
        const std::wstring size = L"It is " + IntToWideString(width) + L" \u00D7 " + IntToWideString(height)
            + L" pixels, more than can be drawn";
        if (width > QtMovie::kMaxDimension || height > QtMovie::kMaxDimension) {
            const std::wstring side = IntToWideString(QtMovie::kMaxDimension);
            return size + L": a picture may be at most " + side + L" pixels wide and " + side + L" pixels high.";
        }
        const std::wstring side = IntToWideString(QtMovie::kMaxDecodedSide);
        return size + L" quickly: a picture other than a JPEG may have at most " + side + L" \u00D7 " + side
            + L" pixels, or as many in another shape.";
    }
    // Some pictures cut short open by their header and fail only when they
    // are drawn: the first frame is drawn, into one pixel.
    QtMovieRect pixel;
    pixel.right = 1;
    pixel.bottom = 1;
    std::uint8_t rgb[3];
    if (!opened || !movie.SetSize(1, 1) || movie.DrawFrame(0, rgb, &pixel, nullptr, 24) != sizeof rgb) {
        // A whole JPEG of a kind the decoder does not read is no damaged one:
        // saved again in an ordinary kind, it can be used.
        if (IsArithmeticFrame(JpegFrameMarker(native)))
            return L"It is an arithmetic-coded JPEG, a kind of JPEG that cannot be read: saved as a JPEG without "
                   L"arithmetic coding, or as a PNG, it can be used.";
        return L"It is not a picture that can be read: it may be damaged or cut short.";
    }
    return {};
}
