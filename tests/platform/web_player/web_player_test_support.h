// What the web player's tests share: one application for the program, the
// player's staged files, and an exit that comes before the web engine's own
// teardown.
#pragma once

#include "test_paths.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/web_player/web_player_host.h"

namespace webplayertest {

// The tests share the machine with builds and other players: a load gets as
// long as a crowded machine needs, the players started here too.
constexpr int kSlowMachineLoadMs = 300000;

inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "test_platform_web_player";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv(WebPlayerHost::kLoadLimitVariable, std::to_string(kSlowMachineLoadMs / 1000).c_str(), 1);
        WebPlayerHost::PrepareProcess();
        return new QApplication(argc, argv);
    }();
    return *app;
}

inline std::filesystem::path StagedRuffle()
{
    return std::filesystem::path(QUILLET_BINARY_DIR) / "share" / "quillet" / "player" / "ruffle";
}

// The web engine's own teardown when the program exits is not under test,
// and on a crowded machine it has corrupted the heap after every test had
// passed. The program ends with the tests' verdict before that teardown:
// the handler registered last runs first at exit.
inline void EndWithTheVerdict()
{
    std::fflush(nullptr);
    std::_Exit(::testing::UnitTest::GetInstance()->Passed() ? 0 : 1);
}

// Each test's TearDown registers the exit after whatever the engine
// registered during the test.
class WebPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        ASSERT_TRUE(std::filesystem::is_regular_file(StagedRuffle() / "ruffle.js")) << "the build stages Ruffle";
    }
    void TearDown() override { std::atexit(EndWithTheVerdict); }
};

} // namespace webplayertest
