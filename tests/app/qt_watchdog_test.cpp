// The watchdog of the application's tests still catches a hang: an alert
// nobody answers ends the run, and the test fails saying what was shown.
// (What it must not do, fail a test that is slow but still going, shows
// under load: see qt_watchdog.h.)
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "qt_app_fixture.h"
#include "ui/alert_box.h"

using namespace toolbox;

namespace {

class QtWatchdogTest : public apptest::QtAppTest { };

TEST_F(QtWatchdogTest, AnAlertNobodyAnswersEndsTheRunAndFailsTheTest)
{
    // Once the alert shows, a quiet of a second stands for the long one:
    // the same watchdog, only sooner.
    When(
        [](WindowRef w) {
            AlertInfo info;
            return GetAlertInfo(w, &info) && info.title == L"Nobody answers";
        },
        [&](WindowRef) { watchdog.Start(std::chrono::seconds(1)); });
    uint32_t answer = 0;
    bool returned = false;
    Later([&] {
        answer = AlertBox::Show(nullptr, kAlertButtonsOkCancel | kAlertIconNote, L"Nobody answers", L"A question");
        returned = true;
    });
    testing::TestPartResultArray failures;
    {
        const testing::ScopedFakeTestPartResultReporter caught(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        RunApplication({});
    }
    EXPECT_TRUE(watchdog.Tripped());
    // One failure, which says that the run hung and on what.
    ASSERT_EQ(failures.size(), 1);
    const std::string said = failures.GetTestPartResult(0).message();
    EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
    EXPECT_NE(said.find("the application did not end"), std::string::npos) << said;
    EXPECT_NE(said.find("the alert \"Nobody answers\": \"A question\""), std::string::npos) << said;
    // The alert's own loop ended with the run's, as cancelled.
    EXPECT_TRUE(returned);
    EXPECT_NE(answer, uint32_t(kAlertOk));
}

} // namespace
