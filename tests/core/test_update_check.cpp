/*
 * Runs UpdateCheck against a local HTTP server whose reply each test sets, then looks at the
 * verdict and at the requests that arrived. Check returns whether a version could be read, and
 * IsNewer whether that version is above the one passed in, here 1.121. The service address is set
 * directly or, in the last test, taken from preferences kept in a scratch configuration folder.
 */
#include "core/update_check.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/prefs.h"
#include "local_http_server.h"
#include "tool_runner.h"

TEST(UpdateCheck, TheVersionReplyDecidesWhetherANewerOneExists)
{
    LocalHttpServer server;
    // checked and newer are separate: "1.121" is read successfully but is not newer. The major
    // number decides first, so 0.999 is older than 1.121. Text after the minor number is ignored,
    // while a missing dot, a missing major number or one too large for 32 bits makes the reply
    // unreadable.
    struct Case {
        std::string body;
        int status;
        bool checked;
        int32_t major, minor;
        bool newer;
    };
    const Case cases[] = {
        {"1.122", 200, true, 1, 122, true},
        {"1.121", 200, true, 1, 121, false},
        {"2.0", 200, true, 2, 0, true},
        {"0.999", 200, true, 0, 999, false},
        {"1.122\n", 200, true, 1, 122, true},
        {"1.200.7 beta", 200, true, 1, 200, true},
        {"3", 200, false, 0, 0, false},
        {"3\n", 200, false, 0, 0, false},
        {"1.122", 404, false, 0, 0, false},
        {"1.122", 500, false, 0, 0, false},
        {"<html>1.5", 200, false, 0, 0, false},
        {".5", 200, false, 0, 0, false},
        {"99999999999.1", 200, false, 0, 0, false},
        {"", 200, false, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body + " / " + std::to_string(c.status));
        server.SetReply({c.status, c.body, 0});
        // A new object for each case, so that no version from an earlier reply can remain in it.
        UpdateCheck check;
        check.SetServiceUrl(server.WideUrl());
        EXPECT_EQ(check.Check(1722, 1, 121), c.checked);
        if (c.checked) {
            EXPECT_EQ(check.GetLatestMajor(), c.major);
            EXPECT_EQ(check.GetLatestMinor(), c.minor);
        }
        EXPECT_EQ(check.IsNewer(), c.newer);
    }
    // 1722 + 5762.
    EXPECT_EQ(server.Requests().back(), "GET /update/version?pcd=7484 HTTP/1.1");
}

TEST(UpdateCheck, AFailedProbeSendsNoRequest)
{
    LocalHttpServer server;
    server.SetReply({200, "9.9", 0});
    UpdateCheck check;
    check.SetServiceUrl(server.WideUrl());
    std::string probed;
    // Stands in for the connection test: it notes the address it was given and reports the network
    // as unreachable, which must end the check before the server sees a connection.
    check.SetProbe([&](const std::string& url) {
        probed = url;
        return false;
    });
    EXPECT_FALSE(check.Check(1722, 1, 121));
    EXPECT_EQ(probed, server.Url());
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_FALSE(check.IsNewer());

    // The real probe connects and sends nothing.
    EXPECT_TRUE(IsNetworkReachable(server.Url(), 2000));
    EXPECT_TRUE(server.Requests().empty());
}

TEST(UpdateCheck, ASlowServerHitsTheTimeout)
{
    // The server takes the request and would answer "newer" only after two
    // minutes: a check that waited for it would report a newer version, one
    // whose timeout works reports none. No clock is read here.
    LocalHttpServer server;
    server.SetReply({200, "2.0", 120000});
    UpdateCheck check;
    check.SetServiceUrl(server.WideUrl());
    check.SetTimeouts(1000, 1000, 300);
    EXPECT_FALSE(check.Check(1722, 1, 121));
    EXPECT_FALSE(check.IsNewer());
    EXPECT_EQ(server.Requests().size(), 1u); // it connected and asked
}

class UpdateCheckPrefs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied at once, since the setenv below may invalidate the pointer.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        if (old != nullptr)
            saved_ = old;
        hadOld_ = old != nullptr;
        setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
        ResetPrefsForTests();
    }
    void TearDown() override
    {
        if (hadOld_)
            setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        ResetPrefsForTests();
    }
    ScratchDir dir_;
    std::string saved_;
    bool hadOld_ = false;
};

TEST_F(UpdateCheckPrefs, TheServiceUrlComesFromThePreferencesAndIsEmptyByDefault)
{
    LocalHttpServer server;
    server.SetReply({200, "1.122", 0});
    UpdateCheck unset;
    bool probed = false;
    // The assignment is also the return value, so this probe would let the check go on. That
    // probed stays false shows that the check stopped earlier, for want of an address.
    unset.SetProbe([&](const std::string&) { return probed = true; });
    EXPECT_FALSE(unset.Check(1722, 1, 121));
    EXPECT_FALSE(probed);
    EXPECT_EQ(server.Connections(), 0);

    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(nullptr, 1));
        ASSERT_TRUE(prefs.SetString(kUpdateServiceUrlKey, server.WideUrl("/v?lang=en")));
        ASSERT_TRUE(prefs.Close());
    }
    // No SetServiceUrl here, so the address can only come from the preference saved above. It
    // already has a query, so the parameter is joined with & instead of the ? seen in the first
    // test.
    UpdateCheck set;
    EXPECT_TRUE(set.Check(1722, 1, 121));
    EXPECT_TRUE(set.IsNewer());
    EXPECT_EQ(server.Requests().back(), "GET /v?lang=en&pcd=7484 HTTP/1.1");
}
