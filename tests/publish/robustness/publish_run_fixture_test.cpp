// The publish-run fixture gives a test folders of its own and puts back the
// program's own afterwards: a later test of the program that makes a
// private folder or a record key still makes them there, never in the
// user's home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "publish_run_fixture.h"

namespace {

std::vector<std::optional<std::string>> Folders()
{
    std::vector<std::optional<std::string>> values;
    for (const char* name :
        {"TMPDIR", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"}) {
        const char* value = std::getenv(name);
        values.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    return values;
}

class OneRun : public publishtest::PublishRunFixture {
public:
    OneRun()
        : PublishRunFixture("out")
    {
    }
    void TestBody() override { }
    void SetUpAndTearDown()
    {
        SetUp();
        TearDown();
    }
};

TEST(PublishRunFixtureTest, PutsBackTheProgramsOwnFolders)
{
    const auto before = Folders();
    ASSERT_TRUE(before[0] && before[1] && before[4]) << "the program's own folders are set";
    OneRun().SetUpAndTearDown();
    EXPECT_EQ(Folders(), before);
}

} // namespace
