// The screen saver's wrapper movie with an expiry message: swf-parser reads
// its font, text and placement, and Ruffle shows the message in white in
// the middle of a black stage.
#include "player_support.h"
#include "publish/saver_wrapper_movie.h"
#include "publish/screen_saver.h"

using namespace playertest;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The movie has one frame at 12 fps and stays on it: 100 ms of its clock
// shows frame floor(100 × 12 / 1000) = 1, its last.
constexpr int kShotMs = 100;
const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};

class SaverWrapperMovieTest : public PlayerFixture { };

TEST_F(SaverWrapperMovieTest, TheMessageIsWhiteInTheMiddleOfABlackStage)
{
    screen_saver settings;
    settings.expire_message = L"Hello";
    ASSERT_TRUE(WriteWrapperMovie(settings, Path(dir_.wstring())));
    EXPECT_EQ(TagNames("_ssaver.swf"),
        (std::vector<std::string>{"SetBackgroundColor", "DefineFont", "DefineText", "PlaceObject", "ShowFrame"}));
    const fs::path json = dir_ / "wrapper.json";
    ASSERT_EQ(RunProgram({"node", (Harness() / "parse.mjs").string(), (dir_ / "_ssaver.swf").string()}, json), 0)
        << Slurp(json);
    const std::string parsed = Slurp(json);
    // The font is character 1, the text 2 in white, placed at depth 1
    // without a matrix.
    EXPECT_NE(parsed.find("\"fontId\": 1,\n     \"color\": {\n      \"r\": 255,\n      \"g\": 255,\n      \"b\": 255,"),
        std::string::npos)
        << parsed;
    EXPECT_NE(parsed.find("\"isUpdate\": false,\n   \"depth\": 1,\n   \"characterId\": 2\n  }"), std::string::npos)
        << parsed;

    Picture pic;
    int status = 1;
    const std::string log = Play("_ssaver.swf", kShotMs, kWidth, kHeight, pic, status, {"--movie-time"});
    ASSERT_EQ(status, 0) << log;
    EXPECT_FALSE(HasErrors(log)) << log;
    for (const auto& [x, y] : {std::pair{4, 4}, {kWidth - 5, 4}, {4, kHeight - 5}, {kWidth - 5, kHeight - 5}})
        EXPECT_TRUE(Near(pic.At(x, y), kBlack)) << x << "," << y << ": " << Show(pic.At(x, y));
    // "Hello" at 16 points covers some of the pixels around the centre, and
    // nothing far above or below it.
    int white = 0;
    for (int y = kHeight / 2 - 12; y <= kHeight / 2 + 12; ++y)
        for (int x = kWidth / 2 - 40; x <= kWidth / 2 + 40; ++x)
            white += Near(pic.At(x, y), kWhite, 60);
    EXPECT_GT(white, 20);
    for (int x = 0; x < kWidth; ++x) {
        EXPECT_TRUE(Near(pic.At(x, 60), kBlack)) << x;
        EXPECT_TRUE(Near(pic.At(x, 180), kBlack)) << x;
    }
}

} // namespace
