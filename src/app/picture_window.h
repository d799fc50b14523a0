// What the splash window and the about box share: the application's picture
// with the version line drawn over it once, into an offscreen world, which
// every later draw only copies into the window's picture pane.
#pragma once

#include <cstdint>
#include <string>

#include "ui/window.h"

struct GWorld;

// The pane of the window's layout that shows the picture.
constexpr toolbox::ControlID kPicturePaneID{toolbox::Code("pict"), 1};

// "Version 1.121": the minor number always with three digits.
std::wstring VersionText(int32_t major, int32_t minor);

class PictureWindow : public Window {
public:
    PictureWindow() = default;
    ~PictureWindow() override;

    bool OnDraw() override;
    // The world drawn by OnInit; null before, or when no picture was found.
    const GWorld* GetWorld() const { return world; }

protected:
    // Centres the window, then draws the picture (the bundle's file of that
    // name when there is one, else the 'GfXX' resource of the id) and the
    // version line at (x, y). False, with no world, when no picture could be
    // read or decoded.
    bool DrawPicture(
        const std::wstring& file_name, int16_t resource_id, int32_t major, int32_t minor, int32_t x, int32_t y);

private:
    GWorld* world = nullptr;
};
