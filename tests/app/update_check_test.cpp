// The update check at start: it asks the version service only when the
// setting is on, and only a newer version shows an alert, before the main
// window opens.
#include <gtest/gtest.h>

#include "../core/local_http_server.h"
#include "app_fixture.h"
#include "core/update_check.h"

using namespace toolbox;
using apptest::AppTest;

namespace {

class UpdateCheckStartTest : public AppTest { };

} // namespace

TEST_F(UpdateCheckStartTest, OnlyANewerVersionIsAnnouncedAndOnlyWhenAsked)
{
    // The off case is served 1.122 just as the newer case is, so its silence can come only from
    // the setting. The same case pins 1.121 as a version that must stay quiet.
    struct Case {
        const char* what;
        bool setting;
        int status;
        const char* body;
        size_t requests;
        bool alert;
    } cases[] = {
        {"off", false, 200, "1.122", 0, false},
        {"newer", true, 200, "1.122", 1, true},
        {"the same", true, 200, "1.121", 1, false},
        {"failing service", true, 500, "", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        LocalHttpServer server;
        server.SetReply({c.status, c.body, 0});
        // Stored before RunApplication, because the check happens during start; the address comes
        // from this case's own server.
        StorePrefs([&](Prefs& p) {
            p.SetBool(L"check_software_updates", c.setting);
            p.SetString(kUpdateServiceUrlKey, server.WideUrl());
        });
        AlertInfo shown;
        // Starts true so that an alert case fails if the script never meets an alert.
        bool window_before_alert = true;
        Headless().Script([&] {
            WindowRef front = FrontWindow();
            // When the front window is no alert, shown keeps its empty title, which the quiet
            // cases check below.
            if (GetAlertInfo(front, &shown)) {
                window_before_alert = apptest::MainWindowRef() != nullptr;
                ClickControl(apptest::FrontButton(L"OK"));
            }
        });
        RunApplication({});
        EXPECT_EQ(server.Requests().size(), c.requests);
        if (c.alert) {
            EXPECT_EQ(shown.kind, AlertKind::Note);
            EXPECT_EQ(shown.title, L"A newer version of Quillet");
            EXPECT_EQ(shown.message, L"A newer version of Quillet is available.");
            EXPECT_FALSE(window_before_alert);
        } else {
            EXPECT_EQ(shown.title, L"");
        }
        if (c.requests) {
            // EXPECT_EQ on the count does not stop the test, so this assertion guards the index 0
            // on the next line.
            ASSERT_FALSE(server.Requests().empty());
            EXPECT_NE(server.Requests()[0].find("pcd="), std::string::npos);
        }
    }
}
