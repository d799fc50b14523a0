// The media decoders come from a module loaded at the first file opened:
// the module folder beside the programs' bin/ holds it with its entry, and
// a module that is not there fails with the reason rather than a crash.
#include "test_paths.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/loadable_module.h"
#include "platform/media/movie_source.h"

TEST(MediaModuleTest, TheModuleBesideTheProgramsHasItsEntry)
{
    EXPECT_EQ(std::filesystem::path(LoadableModule::ModuleFolder()),
        std::filesystem::path(QUILLET_BINARY_DIR) / "lib" / "quillet");
    LoadableModule module;
    std::string reason;
    ASSERT_TRUE(module.Open("quillet-media", reason)) << reason;
    EXPECT_NE(module.Symbol(QUILLET_MEDIA_MODULE_ENTRY, reason), nullptr) << reason;
}

TEST(MediaModuleTest, AMissingModuleFailsWithTheReason)
{
    LoadableModule module;
    std::string reason;
    EXPECT_FALSE(module.Open("quillet-no-such-module", reason));
    EXPECT_FALSE(module.IsOpen());
    EXPECT_NE(reason.find("libquillet-no-such-module.so"), std::string::npos) << reason;
    EXPECT_NE(reason.find("missing"), std::string::npos) << reason;
    EXPECT_EQ(module.Symbol("anything", reason), nullptr);
}
