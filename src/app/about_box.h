// The about box: the application's picture and version, modal over the main
// window until a click anywhere in it.
#pragma once

#include <cstdint>
#include <string>

#include "app/picture_window.h"

struct AboutInfo {
    int32_t picture_id = 0;
    int32_t version_major = 0;
    int32_t version_minor = 0;
    int32_t text_x = 10;
    int32_t text_y = 60;
    std::wstring picture_file;
};

class AboutBox : public PictureWindow {
public:
    explicit AboutBox(const AboutInfo& info)
        : info(info)
    {
    }

    // True when the picture was drawn.
    bool OnInit() override;
    // A press anywhere ends the dialog with 'ok  '.
    bool OnLeftMouseDown(int32_t x, int32_t y, uint32_t modifiers) override;

private:
    AboutInfo info;
};
