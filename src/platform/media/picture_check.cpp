#include "platform/media/picture_check.h"

#include <sys/stat.h>

#include "core/system_reason.h"
#include "core/text_encoding.h"
#include "core/wide_string.h"
#include "platform/media/qt_movie.h"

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
    // would hold up each of them.
    if (opened && movie.IsTooLarge()) {
        std::int32_t width = 0, height = 0;
        movie.GetSize(width, height);
        const std::wstring side = IntToWideString(QtMovie::kMaxDecodedSide);
        return L"It is " + IntToWideString(width) + L" \u00D7 " + IntToWideString(height)
            + L" pixels, more than can be drawn quickly: a picture other than a JPEG may have at most " + side
            + L" \u00D7 " + side + L" pixels, or as many in another shape.";
    }
    // Some pictures cut short open by their header and fail only when they
    // are drawn: the first frame is drawn, into one pixel.
    QtMovieRect pixel;
    pixel.right = 1;
    pixel.bottom = 1;
    std::uint8_t rgb[3];
    if (!opened || !movie.SetSize(1, 1) || movie.DrawFrame(0, rgb, &pixel, nullptr, 24) != sizeof rgb)
        return L"It is not a picture that can be read: it may be damaged or cut short.";
    return {};
}
