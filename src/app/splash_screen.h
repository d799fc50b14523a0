// The window shown while the application starts: the picture and the
// version, without a frame, until the main window is up.
#pragma once

#include <cstdint>
#include <string>

#include "app/picture_window.h"

struct SplashInfo {
    int32_t version_major = 0;
    int32_t version_minor = 0;
    int32_t text_x = 10;
    int32_t text_y = 20;
    int32_t reserved[3] = {0, 0, 0};
    std::wstring picture_file;
};

class SplashScreen : public PictureWindow {
public:
    explicit SplashScreen(const SplashInfo& info)
        : info(info)
    {
    }

    // True when the picture was drawn.
    bool OnInit() override;
    // A close request neither hides nor destroys it: the start-up does. (An
    // unanswered close request would close it.)
    bool OnClose() override { return true; }

private:
    SplashInfo info;
};
