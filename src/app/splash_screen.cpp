#include "app/splash_screen.h"

namespace {

// The splash picture is always the resource 128 when no file is named.
constexpr int16_t kSplashPicture = 128;

} // namespace

bool SplashScreen::OnInit()
{
    return DrawPicture(
        info.picture_file, kSplashPicture, info.version_major, info.version_minor, info.text_x, info.text_y);
}
