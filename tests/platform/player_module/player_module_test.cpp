// The preview's player loaded as the application loads it: the module is
// opened with the first player asked for, after the application exists,
// and its renderer plays a movie of ours.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/path.h"
#include "platform/player/player_host.h"
#include "platform/player/player_module.h"
#include "platform/player/swf_frame_renderer.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/display_list_tags.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_styles.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "test_platform_player_module";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // A crowded machine may take long to start the engine.
        setenv("QUILLET_PLAYER_LOAD_SECONDS", "300", 1);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The engine's own teardown at exit is not under test: the program ends
// with the verdict before it, as the web player's tests do.
void EndWithTheVerdict()
{
    std::fflush(nullptr);
    std::_Exit(::testing::UnitTest::GetInstance()->Passed() ? 0 : 1);
}

// One frame: a red rectangle over the left half of a 200 × 100 stage on a
// blue background.
Bytes HalfMovie(const fs::path& file)
{
    SwfFileWriter w(false);
    w.SetMovie(200 * 20, 100 * 20, 12.0f, 6);
    EXPECT_TRUE(w.Begin(Path(file.wstring()), true));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(0, 0, 255));
    auto shape = std::make_unique<DefineShape3Tag>();
    shape->SetId(1);
    auto fill = std::make_unique<SwfFillStyle>(true);
    fill->type = 0x00;
    fill->colour = std::make_unique<SwfRgba>(std::uint8_t(255), std::uint8_t(0), std::uint8_t(0), 255);
    shape->MakeRectangle(0, 0, 100 * 20, 100 * 20, std::move(fill), nullptr);
    w.AddTag(std::move(shape));
    auto place = std::make_unique<PlaceObject2Tag>();
    place->SetCharacterId(1);
    place->depth = 1;
    w.AddTag(std::move(place));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    EXPECT_GT(w.End(), 0u);
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PlayerModuleTest, TheModuleLoadedAfterTheApplicationPlaysAMovie)
{
    App();
    InstallPlayerModule();
    const fs::path dir = fs::temp_directory_path() / ("quillet-player-module-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const Bytes movie = HalfMovie(dir / "half.swf");
    fs::remove_all(dir);

    std::unique_ptr<SwfFrameRenderer> renderer = MakeSwfFrameRenderer();
    std::string reason;
    ASSERT_TRUE(renderer->Open(movie, 200, 100, false, reason)) << reason;
    Bytes rgba;
    ASSERT_TRUE(renderer->RenderFrame(1, rgba, reason)) << reason;
    ASSERT_EQ(rgba.size(), 200u * 100u * 4u);
    auto pixel = [&](int x, int y) {
        const std::size_t at = (std::size_t(y) * 200 + std::size_t(x)) * 4;
        return std::vector<int>{rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    };
    EXPECT_EQ(pixel(50, 50), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(150, 50), (std::vector<int>{0, 0, 255, 255}));

    // The preview's player comes from the same module: a broken movie is
    // refused with a reason, not by a crash.
    std::unique_ptr<PlayerHost> host = MakePlayerHost();
    const Bytes broken{'F', 'W', 'S', 6, 0, 0};
    EXPECT_FALSE(host->Load(broken, "broken.swf", 200, 100, reason));
    EXPECT_FALSE(reason.empty());
    std::atexit(EndWithTheVerdict);
}

} // namespace
