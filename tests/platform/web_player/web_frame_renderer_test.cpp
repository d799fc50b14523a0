// The video export's player, offscreen: Ruffle on a clock that moves only
// when a frame is asked for gives each frame's picture in order, whatever
// the machine's load; transparency leaves the background out; a broken
// movie or a missing player fails with a reason.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/path.h"
#include "platform/web_player/web_frame_renderer.h"
#include "swf/actions.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_styles.h"
#include "web_player_test_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using webplayertest::StagedRuffle;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The colour of frame k (from 1) of the colour movie: far enough apart
// that no two frames can be taken for each other.
Rgb FrameColour(int k) { return {10 * k, 250 - 10 * k, (k * 97) % 256}; }

std::unique_ptr<DefineShape3Tag> Rectangle(std::uint16_t id, int widthTwips, int heightTwips, Rgb c)
{
    auto shape = std::make_unique<DefineShape3Tag>();
    shape->SetId(id);
    auto fill = std::make_unique<SwfFillStyle>(true);
    fill->type = 0x00;
    fill->colour = std::make_unique<SwfRgba>(std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), 255);
    shape->MakeRectangle(0, 0, widthTwips, heightTwips, std::move(fill), nullptr);
    return shape;
}

std::unique_ptr<PlaceObject2Tag> Place(std::uint16_t id)
{
    auto place = std::make_unique<PlaceObject2Tag>();
    place->SetCharacterId(id);
    place->depth = 1;
    return place;
}

Bytes Slurp(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// frames frames of a stage of width × height pixels at 12 fps, made with
// our own movie writer: frame k is the whole stage in FrameColour(k), on
// a grey background. Each frame may ask for URLs too.
Bytes ColourMovie(const fs::path& dir, int width, int height, int frames, const std::vector<std::wstring>& urls = {})
{
    const fs::path file = dir / "colours.swf";
    SwfFileWriter w(false);
    w.SetMovie(width * 20, height * 20, 12.0f, 6);
    EXPECT_TRUE(w.Begin(Path(file.wstring()), true));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(128, 128, 128));
    for (int k = 1; k <= frames; ++k) {
        w.AddTag(Rectangle(std::uint16_t(k), width * 20, height * 20, FrameColour(k)));
        if (k > 1)
            w.AddTag(std::make_unique<RemoveObject2Tag>(1));
        w.AddTag(Place(std::uint16_t(k)));
        if (!urls.empty()) {
            auto actions = std::make_unique<DoActionTag>();
            for (std::size_t i = 0; i < urls.size(); ++i)
                actions->AddAction(std::make_unique<ActionGetURL>(urls[i], i % 2 ? L"_blank" : L"_level1"));
            w.AddTag(std::move(actions));
        }
        w.AddTag(std::make_unique<ShowFrameTag>());
    }
    w.AddTag(std::make_unique<EndTag>());
    EXPECT_GT(w.End(), 0u);
    return Slurp(file);
}

// One frame: a red rectangle over the left half of the stage, on a blue
// background.
Bytes HalfMovie(const fs::path& dir, int width, int height)
{
    const fs::path file = dir / "half.swf";
    SwfFileWriter w(false);
    w.SetMovie(width * 20, height * 20, 12.0f, 6);
    EXPECT_TRUE(w.Begin(Path(file.wstring()), true));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(0, 0, 255));
    w.AddTag(Rectangle(1, width * 10, height * 20, {255, 0, 0}));
    w.AddTag(Place(1));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    EXPECT_GT(w.End(), 0u);
    return Slurp(file);
}

struct Rgba {
    int r, g, b, a;
};

Rgba PixelAt(const Bytes& rgba, int width, int x, int y)
{
    const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

class WebFrameRendererTest : public webplayertest::WebPlayerTest {
protected:
    void SetUp() override
    {
        WebPlayerTest::SetUp();
        dir_ = fs::temp_directory_path() / ("quillet-frames-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        fs::remove_all(dir_);
        WebPlayerTest::TearDown();
    }
    fs::path dir_;
};

TEST_F(WebFrameRendererTest, EachFrameShowsItsOwnColourInOrderAndTheMovieLoops)
{
    const Bytes movie = ColourMovie(dir_, 200, 100, 24);
    WebFrameRenderer renderer(StagedRuffle());
    std::string reason;
    ASSERT_TRUE(renderer.Open(movie, 200, 100, false, reason)) << reason;
    // Thirty frames: after the 24th the movie starts again from the first.
    for (int k = 1; k <= 30; ++k) {
        Bytes rgba;
        ASSERT_TRUE(renderer.RenderFrame(std::uint32_t(k), rgba, reason)) << "frame " << k << ": " << reason;
        ASSERT_EQ(rgba.size(), 200u * 100u * 4u);
        const Rgba centre = PixelAt(rgba, 200, 100, 50);
        const Rgb expected = FrameColour(k > 24 ? k - 24 : k);
        EXPECT_EQ((Rgb{centre.r, centre.g, centre.b}), expected) << "frame " << k;
        EXPECT_EQ(centre.a, 255) << "frame " << k;
    }
}

TEST_F(WebFrameRendererTest, AVideoSlowerThanTheMoviePlaysEveryFrameBetweenItsPictures)
{
    // Pictures of frames further apart than one: each request runs the
    // frames between at one movie frame an animation frame, so the picture
    // is still the frame asked for, and the player has run exactly as many
    // frames as the movie played.
    const Bytes movie = ColourMovie(dir_, 200, 100, 24);
    WebFrameRenderer renderer(StagedRuffle());
    std::string reason;
    ASSERT_TRUE(renderer.Open(movie, 200, 100, false, reason)) << reason;
    const FrameCosts opened = renderer.Costs();
    const int frames[] = {1, 1, 3, 4, 9, 24, 26};
    for (const int k : frames) {
        Bytes rgba;
        ASSERT_TRUE(renderer.RenderFrame(std::uint32_t(k), rgba, reason)) << "frame " << k << ": " << reason;
        ASSERT_EQ(rgba.size(), 200u * 100u * 4u);
        const Rgba centre = PixelAt(rgba, 200, 100, 50);
        EXPECT_EQ((Rgb{centre.r, centre.g, centre.b}), FrameColour(k > 24 ? k - 24 : k)) << "frame " << k;
        EXPECT_EQ(centre.a, 255) << "frame " << k;
    }
    const FrameCosts costs = renderer.Costs();
    EXPECT_EQ(costs.steps - opened.steps, 25u) << "frames 2 to 26, each once";
    EXPECT_EQ(costs.pictures - opened.pictures, 6u) << "frame 1 asked again is not read again";
    for (const double share : {costs.stepping, costs.drawing, costs.reading, costs.converting})
        EXPECT_GE(share, 0.0);
}

TEST_F(WebFrameRendererTest, TransparencyLeavesTheBackgroundOut)
{
    const Bytes movie = HalfMovie(dir_, 200, 100);
    struct Case {
        bool transparent;
        Rgba outside;
    } cases[] = {
        {true, {0, 0, 0, 0}},
        {false, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transparent ? "transparent" : "opaque");
        WebFrameRenderer renderer(StagedRuffle());
        std::string reason;
        ASSERT_TRUE(renderer.Open(movie, 200, 100, c.transparent, reason)) << reason;
        Bytes rgba;
        ASSERT_TRUE(renderer.RenderFrame(1, rgba, reason)) << reason;
        const Rgba inside = PixelAt(rgba, 200, 50, 50);
        const Rgba outside = PixelAt(rgba, 200, 150, 50);
        EXPECT_EQ(inside.r, 255);
        EXPECT_EQ(inside.g, 0);
        EXPECT_EQ(inside.b, 0);
        EXPECT_EQ(inside.a, 255);
        EXPECT_EQ(outside.r, c.outside.r);
        EXPECT_EQ(outside.g, c.outside.g);
        EXPECT_EQ(outside.b, c.outside.b);
        EXPECT_EQ(outside.a, c.outside.a);
    }
}

// A movie of one frame whose frame is width × height pixels: a red
// rectangle of the stage's size at the top left on a blue background.
Bytes StageInFrame(const fs::path& dir, int width, int height, int stageWidth, int stageHeight)
{
    const fs::path file = dir / "stage.swf";
    SwfFileWriter w(false);
    w.SetMovie(width * 20, height * 20, 12.0f, 6);
    EXPECT_TRUE(w.Begin(Path(file.wstring()), true));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(0, 0, 255));
    w.AddTag(Rectangle(1, stageWidth * 20, stageHeight * 20, {255, 0, 0}));
    w.AddTag(Place(1));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    EXPECT_GT(w.End(), 0u);
    return Slurp(file);
}

TEST_F(WebFrameRendererTest, ThePictureIsTheStageAtTheTopLeftOfTheFrame)
{
    struct Case {
        int width, height; // the movie's frame
        int stageWidth, stageHeight;
    } cases[] = {
        // The movie the QuickTime video is made from: a small stage at the
        // top left of a frame of at least 1280 × 960.
        {1280, 960, 300, 200},
        {640, 480, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Bytes movie = StageInFrame(dir_, c.width, c.height, c.stageWidth, c.stageHeight);
        WebFrameRenderer renderer(StagedRuffle());
        std::string reason;
        ASSERT_TRUE(renderer.Open(movie, c.stageWidth, c.stageHeight, false, reason)) << reason;
        Bytes rgba;
        ASSERT_TRUE(renderer.RenderFrame(1, rgba, reason)) << reason;
        ASSERT_EQ(rgba.size(), std::size_t(c.stageWidth) * std::size_t(c.stageHeight) * 4);
        std::size_t red = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            if (rgba[i] == 255 && rgba[i + 1] == 0 && rgba[i + 2] == 0 && rgba[i + 3] == 255)
                ++red;
        EXPECT_EQ(red, rgba.size() / 4) << "every pixel of the stage is the stage's";
    }
}

TEST_F(WebFrameRendererTest, ALargeStageIsRenderedOrRefusedWithinTheFramesTimeLimit)
{
    // 2000 × 2000 pixels are 16 MB a frame: on a crowded machine reading
    // them may take longer than a frame may; then the export fails and
    // says so rather than wait without end.
    const Bytes movie = StageInFrame(dir_, 2000, 2000, 2000, 2000);
    WebFrameRenderer renderer(StagedRuffle());
    std::string reason;
    ASSERT_TRUE(renderer.Open(movie, 2000, 2000, false, reason)) << reason;
    Bytes rgba;
    if (!renderer.RenderFrame(1, rgba, reason)) {
        EXPECT_NE(reason.find("within 10 seconds"), std::string::npos) << reason;
        return;
    }
    ASSERT_EQ(rgba.size(), 2000u * 2000u * 4u);
    std::size_t red = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i] == 255 && rgba[i + 1] == 0 && rgba[i + 2] == 0 && rgba[i + 3] == 255)
            ++red;
    EXPECT_EQ(red, rgba.size() / 4);
}

TEST_F(WebFrameRendererTest, AMovieThatKeepsAskingForUrlsPlaysOnAndReachesNothing)
{
    // A server on this machine that the movie asks for, every frame.
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 4), 0);
    socklen_t length = sizeof address;
    getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
    const std::wstring local = L"http://127.0.0.1:" + std::to_wstring(ntohs(address.sin_port));

    const Bytes movie = ColourMovie(dir_, 100, 50, 6, {local + L"/other.swf", local + L"/page.html"});
    WebFrameRenderer renderer(StagedRuffle());
    std::string reason;
    ASSERT_TRUE(renderer.Open(movie, 100, 50, false, reason)) << reason;
    for (int k = 1; k <= 12; ++k) {
        Bytes rgba;
        ASSERT_TRUE(renderer.RenderFrame(std::uint32_t(k), rgba, reason)) << "frame " << k << ": " << reason;
        const Rgba centre = PixelAt(rgba, 100, 50, 25);
        EXPECT_EQ((Rgb{centre.r, centre.g, centre.b}), FrameColour(k > 6 ? k - 6 : k)) << "frame " << k;
    }
    EXPECT_LT(accept(server, nullptr, nullptr), 0) << "the movie reached the network";
    close(server);
}

// The plain movie deflated as a compressed one, with its data spoilt from
// byte `from` of the deflated stream on.
Bytes SpoiltCompressed(const Bytes& plain, std::size_t from)
{
    uLongf length = compressBound(uLong(plain.size() - 8));
    Bytes packed(length);
    EXPECT_EQ(compress2(packed.data(), &length, plain.data() + 8, uLong(plain.size() - 8), 9), Z_OK);
    packed.resize(length);
    for (std::size_t i = from; i < packed.size(); ++i)
        packed[i] = std::uint8_t(packed[i] ^ 0x5a);
    Bytes cws(8 + packed.size());
    std::copy(plain.begin(), plain.begin() + 8, cws.begin());
    std::copy(packed.begin(), packed.end(), cws.begin() + 8);
    cws[0] = 'C';
    return cws;
}

TEST_F(WebFrameRendererTest, WhatCannotBePlayedFailsWithAReason)
{
    const Bytes movie = ColourMovie(dir_, 100, 50, 4);
    const fs::path empty = dir_ / "no-player";
    fs::create_directories(empty);
    struct Case {
        const char* what;
        Bytes movie;
        fs::path player;
        int width, height;
        const char* reason; // a part of it
    } cases[] = {
        {"no player's files", movie, empty, 100, 50, "missing"},
        {"no movie at all", Bytes{'n', 'o', 'n', 'e'}, StagedRuffle(), 100, 50, "header"},
        {"a picture larger than the stage", movie, StagedRuffle(), 101, 50, "stage"},
        {"a compressed movie whose data is spoilt", SpoiltCompressed(movie, 40), StagedRuffle(), 100, 50, "load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebFrameRenderer renderer(c.player);
        std::string reason;
        bool played = renderer.Open(c.movie, c.width, c.height, false, reason);
        Bytes rgba;
        for (std::uint32_t k = 1; played && k <= 4; ++k)
            played = renderer.RenderFrame(k, rgba, reason);
        EXPECT_FALSE(played);
        EXPECT_FALSE(reason.empty());
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

} // namespace
