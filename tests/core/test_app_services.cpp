/*
 * Checks process-wide services: resource files, icons, help, random numbers, easing curves, the
 * clock and process lookup. The fixture points an environment variable at a scratch folder, resets
 * the services before and after each test and restores the variable, so state from one test
 * doesn't reach the next. Where files matter, a test writes them below that folder first and then
 * looks them up through the service functions.
 */
#include "core/app_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "core/file_ops.h"
#include "tool_runner.h"

namespace {

// Points the resource root at a scratch folder and puts every process-wide
// service back afterwards.
class AppServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("QUILLET_RESOURCE_DIR");
        hadOld_ = old != nullptr;
        // Copied because setenv may invalidate the string getenv returned. hadOld_ keeps an unset
        // variable apart from an empty one, so TearDown can restore either.
        if (hadOld_)
            saved_ = old;
        setenv("QUILLET_RESOURCE_DIR", dir_.path().c_str(), 1);
        ResetAppServicesForTests();
    }
    void TearDown() override
    {
        if (hadOld_)
            setenv("QUILLET_RESOURCE_DIR", saved_.c_str(), 1);
        else
            unsetenv("QUILLET_RESOURCE_DIR");
        ResetAppServicesForTests();
    }
    void Put(const std::string& relative, const std::string& bytes)
    {
        auto p = dir_.path() / relative;
        std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(WriteBytes(p, std::vector<uint8_t>(bytes.begin(), bytes.end())));
    }
    static std::string Text(AppResourceHandle h) { return std::string(h->bytes.begin(), h->bytes.end()); }

    ScratchDir dir_;
    std::string saved_;
    bool hadOld_ = false;
};

} // namespace

TEST_F(AppServicesTest, ResourcesAreFoundByTypeAndId)
{
    Put("rsrc/xDAS/128.swf", "movie");
    Put("rsrc/xDAS/129", "plain");
    // A decoy for prefix matching: neither 128 nor 12 may find it. In the next path %20 stands for
    // the space that ends the type "snd ".
    Put("rsrc/xDAS/1280.swf", "not 128");
    Put("rsrc/snd%20/-5.bin", "sound");
    struct Case {
        uint32_t type;
        int16_t id;
        const char* bytes; // null: missing
    };
    const Case cases[] = {
        {FourCC("xDAS"), 128, "movie"},
        {FourCC("xDAS"), 129, "plain"},
        {FourCC("snd "), -5, "sound"},
        {FourCC("xDAS"), 12, nullptr},
        {FourCC("xDAF"), 128, nullptr},
        {FourCC("snd "), 5, nullptr},
    };
    for (const auto& c : cases) {
        for (bool shared : {false, true}) {
            // Junk start values show what a miss does: the handle is cleared to null, while the
            // size stays 777.
            AppResourceHandle handle = reinterpret_cast<AppResourceHandle>(1);
            uint32_t size = 777;
            bool found = shared ? GetSharedAppResource(c.type, c.id, &handle, &size)
                                : GetAppResource(c.type, c.id, &handle, &size);
            if (c.bytes == nullptr) {
                EXPECT_FALSE(found) << c.id;
                EXPECT_EQ(handle, nullptr);
                EXPECT_EQ(size, 777u);
            } else {
                ASSERT_TRUE(found) << c.id;
                EXPECT_EQ(Text(handle), c.bytes);
                EXPECT_EQ(size, std::string(c.bytes).size());
            }
            EXPECT_TRUE(ReleaseAppResource(c.bytes == nullptr ? nullptr : handle));
        }
    }
}

TEST_F(AppServicesTest, WithoutAResourceFolderNothingIsFound)
{
    setenv("QUILLET_RESOURCE_DIR", (dir_.path() / "absent").c_str(), 1);
    AppResourceHandle handle = nullptr;
    EXPECT_FALSE(GetSharedAppResource(FourCC("xDAS"), 1, &handle));
    EXPECT_EQ(handle, nullptr);
    AppIconRef icon = nullptr;
    EXPECT_FALSE(RegisterAppIcon(128, 0, &icon));
    EXPECT_EQ(icon, nullptr);
}

TEST_F(AppServicesTest, IconTypesMadeInARowDiffer)
{
    Put("rsrc/icns/128.icns", "icon");
    AppIconRef a = nullptr, b = nullptr, c = nullptr;
    // Type 0 asks for a generated type, which must differ between calls even for the same icon; a
    // nonzero type is kept as given.
    ASSERT_TRUE(RegisterAppIcon(128, 0, &a));
    ASSERT_TRUE(RegisterAppIcon(128, 0, &b));
    ASSERT_TRUE(RegisterAppIcon(128, FourCC("ABCD"), &c));
    EXPECT_NE(a->type, b->type);
    EXPECT_EQ(c->type, FourCC("ABCD"));
    EXPECT_EQ(Text(a->data), "icon");
    EXPECT_TRUE(UnregisterAppIcon(a->type, a));
    EXPECT_TRUE(UnregisterAppIcon(b->type, b));
    EXPECT_TRUE(UnregisterAppIcon(c->type, c));
}

TEST_F(AppServicesTest, HelpNeedsAFileOrTheBook)
{
    EXPECT_FALSE(RegisterHelp(Path(std::wstring(L"/nonexistent/help.pdf"))));
    EXPECT_FALSE(ShowHelp(nullptr, L"anchor"));
    Put("help/index.html", "<html></html>");
    // The same missing file is accepted now, because the book's index.html exists under the
    // resource root.
    EXPECT_TRUE(RegisterHelp(Path(std::wstring(L"/nonexistent/help.pdf"))));
    EXPECT_FALSE(ShowHelp(L"../../etc/passwd", nullptr)); // pages stay in the book
    EXPECT_FALSE(ShowHelp(L"missing.html", nullptr));
}

TEST_F(AppServicesTest, RandomNumbersRepeatFromASeed)
{
    SeedRandom(42);
    std::vector<int32_t> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(Random());
    SeedRandom(42);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Random(), first[size_t(i)]);
    for (int32_t v : first)
        EXPECT_GE(v, 0);

    // Every number handed out is counted, seeding or not, also those drawn
    // for a range of one value.
    const uint64_t draws = RandomDraws();
    std::set<int32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        // The upper bound comes first and both ends count, so 3 to 6 gives four values. Each pass
        // draws twice, which makes 2000 over the loop.
        int32_t v = RandomInRange(6, 3);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 6);
        seen.insert(v);
        EXPECT_EQ(RandomInRange(9, 9), 9);
    }
    EXPECT_EQ(RandomDraws() - draws, 2000u);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(RandomInRange(2, 3), 3); // empty range: no division by zero
    EXPECT_EQ(RandomInRange(-1, 0), 0);
    // This span holds 4294967296 values, one more than an unsigned 32-bit integer can hold. The
    // call just has to return; its value isn't checked.
    int32_t wide = RandomInRange(INT32_MAX, INT32_MIN);
    (void)wide;

    // A reset puts the generator back to one fixed start, so the first number after each reset is
    // the same.
    ResetAppServicesForTests();
    int32_t fresh = Random();
    ResetAppServicesForTests();
    EXPECT_EQ(Random(), fresh);
}

TEST(Easing, QuadraticCurves)
{
    struct Case {
        double t, b, c, d, in, out;
    };
    // For 5, 0, 100, 10 the elapsed fraction is 0.5: easing in gives 100 * 0.25 = 25, easing out
    // 100 * (1 - 0.25) = 75.
    const Case cases[] = {
        {5, 0, 100, 10, 25, 75}, {0, 10, 100, 10, 10, 10}, {10, 10, 100, 10, 110, 110}, {2, -20, 40, 4, -10, 10},
        {3, 0, 100, 0, 100, 100}, // a zero duration rests at the end
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(EaseInQuad(c.t, c.b, c.c, c.d), c.in);
        EXPECT_DOUBLE_EQ(EaseOutQuad(c.t, c.b, c.c, c.d), c.out);
    }
}

TEST_F(AppServicesTest, TheClockCanBeFixed)
{
    const char* oldTz = std::getenv("TZ");
    std::string savedTz = oldTz != nullptr ? oldTz : "";
    // The expected fields are in UTC, so the zone is pinned. tzset makes the C library read the
    // variable again, here and after the restore.
    setenv("TZ", "UTC", 1);
    tzset();
    SetFixedClock(1709210096); // 2024-02-29 12:34:56 UTC
    CurrentDate date;
    EXPECT_EQ(date.GetYear(), 2024);
    EXPECT_EQ(date.GetMonth(), 2);
    EXPECT_EQ(date.GetDay(), 29);
    EXPECT_EQ(date.GetHour(), 12);
    EXPECT_EQ(date.GetMinute(), 34);
    EXPECT_EQ(date.GetSecond(), 56);
    // 978307200 seconds are 11323 days, from 1970-01-01 to 2001-01-01, so absolute time counts
    // from 2001 and is 730902896 here.
    EXPECT_DOUBLE_EQ(GetAbsoluteTime(), 1709210096.0 - 978307200.0);
    SetFixedClock(std::nullopt);
    CurrentDate now;
    EXPECT_GE(now.GetYear(), 2024);
    if (oldTz != nullptr)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(Process, TheCurrentProcessRuns)
{
    pid_t self = 0;
    ASSERT_TRUE(GetCurrentProcess(&self));
    EXPECT_TRUE(IsProcessRunning(self));
    // Neither 0 nor -1 names a single process. kill() takes them as the caller's group and as
    // every process it may signal, so passing them on unchecked could wrongly report a running
    // process.
    EXPECT_FALSE(IsProcessRunning(0));
    EXPECT_FALSE(IsProcessRunning(-1));
}
