// Where a window stored in the settings may open: never out of reach, never
// larger than its screen, never smaller than its layout.
#pragma once

#include <cstdint>

#include "platform/toolbox/toolbox.h"

struct WindowPlace {
    int32_t x = 0, y = 0; // content, global coordinates
    int32_t width = 0, height = 0; // content
};

// A window whose frame touches no screen moves onto the main screen; one
// larger than the screen it is on shrinks to it; then a size below the
// minimum grows to it.
WindowPlace FitOnScreens(const WindowPlace& stored, int32_t min_width, int32_t min_height);
