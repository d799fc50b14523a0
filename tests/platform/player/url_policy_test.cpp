/*
 * Checks which addresses url_policy::Open passes to a launcher, and how player hosts deal with
 * addresses and with a missing factory. The launchers here are lambdas that record or refuse, so
 * no browser or mail program starts. The host factory is shared by the whole program, so the test
 * that sets it also clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/player/recording_player_host.h"
#include "platform/player/unavailable_player_host.h"
#include "platform/player/url_policy.h"

namespace {

struct UrlCase {
    const char* url;
    bool opened;
};

// The pairs cover schemes in mixed case, addresses with nothing after the scheme or no host, and
// blanks, line breaks or a dash in the wrong place.
const UrlCase kUrls[] = {
    {"http://a/b", true},
    {"HTTPS://a", true},
    {"mailto:x@y", true},
    {"https://example.com/page?x=1#top", true},
    {"javascript:alert(1)", false},
    {"JavaScript:alert(document.cookie)", false},
    {"file:///etc/passwd", false},
    {"data:text/html,<script>alert(1)</script>", false},
    {"about:blank", false},
    {"ftp://a", false},
    {"page.html", false},
    {"", false},
    {"http://", false},
    {"http:///etc/passwd", false},
    {"mailto:", false},
    {"http://a/b c", false},
    {"http://a/\n", false},
    {" http://a", false},
    {"-http://a", false},
    {"vbscript:msgbox", false},
};

TEST(UrlPolicy, OpensOnlyWellFormedWebAndMailAddresses)
{
    for (const UrlCase& c : kUrls) {
        std::vector<std::string> launched;
        const bool handed = url_policy::Open(c.url, [&](const std::string& u) {
            launched.push_back(u);
            return true;
        });
        EXPECT_EQ(handed, c.opened) << c.url;
        // An accepted address must reach the launcher once and unchanged; a refused one must not
        // reach it at all.
        if (c.opened)
            EXPECT_EQ(launched, std::vector<std::string>{c.url}) << c.url;
        else
            EXPECT_TRUE(launched.empty()) << c.url;
    }
}

TEST(UrlPolicy, ALauncherThatFailsIsReported)
{
    EXPECT_FALSE(url_policy::Open("http://a", [](const std::string&) { return false; }));
    // An empty launcher counts as a failed one.
    EXPECT_FALSE(url_policy::Open("http://a", url_policy::Launcher()));
}

TEST(PlayerHost, MovieUrlsReachOnlyTheHandler)
{
    RecordingPlayerHost host;
    // Asked before a handler is set, so this address must not turn up in the list later.
    host.AskForUrl("http://a");
    std::vector<std::string> asked;
    host.SetUrlHandler([&](const std::string& u) { asked.push_back(u); });
    host.AskForUrl("javascript:alert(1)");
    EXPECT_EQ(asked, std::vector<std::string>{"javascript:alert(1)"});
}

TEST(PlayerHost, WithoutAFactoryTheStandInRefusesWithItsReason)
{
    SetPlayerHostFactory(nullptr);
    std::unique_ptr<PlayerHost> host = MakePlayerHost();
    std::string reason;
    const std::uint8_t movie[] = {'F', 'W', 'S'};
    EXPECT_FALSE(host->Load(movie, "preview.swf", 10, 10, reason));
    EXPECT_EQ(reason, UnavailablePlayerHost::kNotBuilt);

    SetPlayerHostFactory([] { return std::make_unique<RecordingPlayerHost>(); });
    EXPECT_TRUE(MakePlayerHost()->Load(movie, "preview.swf", 10, 10, reason));
    // Clears the factory again, so that later tests do not get the recording host.
    SetPlayerHostFactory(nullptr);
}

} // namespace
