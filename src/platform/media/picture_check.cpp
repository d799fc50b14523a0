#include "platform/media/picture_check.h"

#include <climits>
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

// What the file's own header says of a JPEG or PNG, read without the
// decoders, which refuse some pictures before they say what they are.
struct PictureHeader {
    int jpegFrame = 0; // the marker of a JPEG's first frame header, 0: none
    std::int64_t width = 0; // 0: not known
    std::int64_t height = 0;
};

// The size of a PNG, or the marker and size of the first frame header of a
// JPEG (C0 to CF, but for C4, C8 and CC, which are no frame headers) when
// one comes before its first scan. JPEG segments are stepped over by their
// lengths, and fill bytes before a marker skipped.
PictureHeader ReadPictureHeader(const std::string& native)
{
    PictureHeader header;
    const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return header;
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
    auto number = [&](off_t at, int bytes) {
        std::int64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const int b = byte(at + i);
            if (b < 0)
                return std::int64_t{0};
            value = value << 8 | b;
        }
        return value;
    };
    struct stat st { };
    const bool file = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    bool png = file;
    for (int i = 0; png && i < int(sizeof kPng); ++i)
        png = byte(i) == kPng[i];
    if (png) {
        header.width = number(16, 4);
        header.height = number(20, 4);
    } else if (file && byte(0) == 0xFF && byte(1) == 0xD8) {
        off_t at = 2;
        while (byte(at) == 0xFF) {
            int code = 0;
            do
                code = byte(++at);
            while (code == 0xFF);
            ++at;
            if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
                // Length, sample precision, then the height and the width.
                header.jpegFrame = code;
                header.height = number(at + 3, 2);
                header.width = number(at + 5, 2);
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
    return header;
}

// Frames coded with arithmetic coding, sequential, progressive or lossless,
// alone or in a hierarchy: the decoder reads none of them.
bool IsArithmeticFrame(int marker) { return marker >= 0xC9 && marker <= 0xCF && marker != 0xCC; }

// Why a picture of that size is not drawn: a side longer than any drawn,
// whatever its pixels, else more pixels than can be drawn quickly.
std::wstring SizeProblem(std::int64_t width, std::int64_t height)
{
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

// The decoders refuse a picture whose sides, each with 128 pixels more,
// make as many pixels as a quarter of a gigabyte holds bytes, before they
// say its size: a JPEG that large is never read, however small its reduced
// reading would be.
constexpr std::int64_t kDecoderArea = INT_MAX / 8;
constexpr std::int64_t kDecoderMargin = 128;

bool PastDecoderArea(std::int64_t width, std::int64_t height)
{
    return (width + kDecoderMargin) * (height + kDecoderMargin) >= kDecoderArea;
}

// The largest square the decoders read.
std::int64_t LargestReadSquare()
{
    std::int64_t side = 0;
    while (!PastDecoderArea(side + 1, side + 1))
        ++side;
    return side;
}

std::wstring JpegAreaProblem(std::int64_t width, std::int64_t height)
{
    const std::wstring side = IntToWideString(LargestReadSquare());
    return L"It is " + IntToWideString(width) + L" \u00D7 " + IntToWideString(height)
        + L" pixels, more than can be read: a JPEG may have at most " + side + L" \u00D7 " + side
        + L" pixels, or about as many in another shape.";
}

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
        return SizeProblem(width, height);
    }
    // Some pictures cut short open by their header and fail only when they
    // are drawn: the first frame is drawn, into one pixel.
    QtMovieRect pixel;
    pixel.right = 1;
    pixel.bottom = 1;
    std::uint8_t rgb[3];
    if (!opened || !movie.SetSize(1, 1) || movie.DrawFrame(0, rgb, &pixel, nullptr, 24) != sizeof rgb) {
        // A picture of a kind that is not read is no damaged one either.
        if (const std::string kind = movie.RefusedKind(); !opened && !kind.empty())
            return L"It is " + Utf8ToWide(kind)
                + L", a kind of picture that cannot be read: saved as a PNG or a JPEG, it can be used.";
        // A whole JPEG of a kind the decoder does not read is no damaged one:
        // saved again in an ordinary kind, it can be used. A picture so
        // large that the decoder refuses it before it says its size is
        // refused by the size its header gives.
        const PictureHeader header = ReadPictureHeader(native);
        if (IsArithmeticFrame(header.jpegFrame))
            return L"It is an arithmetic-coded JPEG, a kind of JPEG that cannot be read: saved as a JPEG without "
                   L"arithmetic coding, or as a PNG, it can be used.";
        if (header.width > QtMovie::kMaxDimension || header.height > QtMovie::kMaxDimension
            || (header.jpegFrame == 0 && header.width * header.height > QtMovie::kMaxDecodedPixels))
            return SizeProblem(header.width, header.height);
        if (header.jpegFrame != 0 && PastDecoderArea(header.width, header.height))
            return JpegAreaProblem(header.width, header.height);
        return L"It is not a picture that can be read: it may be damaged or cut short.";
    }
    return {};
}
