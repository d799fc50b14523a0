// The size a stage is shown at in the room a screen leaves: as it is when it
// fits, else scaled down with its aspect kept, never beyond the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/player/player_movie.h"

namespace {

TEST(PlayerMovieTest, AStageThatDoesNotFitIsScaledDownWithItsAspectKept)
{
    struct Case {
        const char* what;
        int32_t width, height, room_width, room_height;
        int32_t shown_width, shown_height;
    } cases[] = {
        {"the default stage on a large screen", 550, 400, 1400, 948, 550, 400},
        {"exactly the room", 1024, 746, 1024, 746, 1024, 746},
        {"a square stage, too tall", 2000, 2000, 1400, 948, 948, 948},
        {"a wide stage, too wide", 1280, 720, 1024, 746, 1024, 576},
        {"one pixel too wide", 1025, 746, 1024, 746, 1024, 745},
        {"a thin line", 8192, 1, 1024, 746, 1024, 1},
        {"a thin column", 1, 8192, 1024, 746, 1, 746},
        {"no room at all", 550, 400, 0, -5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t w = 0, h = 0;
        player_movie::FitStage(c.width, c.height, c.room_width, c.room_height, &w, &h);
        EXPECT_EQ(w, c.shown_width);
        EXPECT_EQ(h, c.shown_height);
        // Less than a pixel from the stage's aspect.
        const int64_t skew = std::llabs(int64_t(w) * c.height - int64_t(h) * c.width);
        EXPECT_LT(skew, std::max(c.width, c.height)) << w << " x " << h;
    }
}

} // namespace
