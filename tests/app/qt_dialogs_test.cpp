// The publish settings and preferences dialogs on the Qt peers, through the
// real start-up on the offscreen platform: every control of each tab where
// the layout puts it, clicks and typing on the peers reaching the dialogs'
// handlers, and a publish run started from the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "platform/toolbox/file_chooser.h"
#include "qt_app_fixture.h"

using namespace toolbox;
using apptest::FrontButton;
using apptest::MainWindowRef;
using apptest::QRectOf;

namespace {

class QtDialogsTest : public apptest::QtAppTest {
protected:
    // Runs the step once the window of that layout is up (the main window's
    // for an empty name).
    static void When(const std::string& layout, std::function<void()> step)
    {
        QTimer::singleShot(0, qApp, [layout, step = std::move(step)] {
            if (Named(layout.empty() ? "IDD_MAIN_DIALOG" : layout) && Application::Get()->GetMainWindow())
                step();
            else
                When(layout, step);
        });
    }
    // Runs the step once an alert is in front.
    static void WhenAlert(std::function<void(const AlertInfo&)> step)
    {
        QTimer::singleShot(0, qApp, [step = std::move(step)] {
            AlertInfo info;
            if (FrontWindow() && GetAlertInfo(FrontWindow(), &info))
                step(info);
            else
                WhenAlert(step);
        });
    }
    static WindowRef Named(const std::string& name)
    {
        for (WindowRef w : Windows()) {
            if (w->name == name)
                return w;
        }
        return nullptr;
    }
    static ControlRef Find(WindowRef w, const char (&code)[5], int32_t number)
    {
        ControlRef c = nullptr;
        GetControlByID(w, ControlID{Code(code), number}, &c);
        return c;
    }
    // Shows each tab in turn; every visible control with a code has a peer
    // of its own kind's place: the rectangle the layout gives it.
    void CheckEveryTab(WindowRef w, ControlRef tabs, int32_t count, std::vector<std::string>* seen)
    {
        for (int32_t tab = 1; tab <= count; ++tab) {
            SetControlValue(tabs, tab);
            ClickControl(tabs);
            QApplication::processEvents();
            QWidget* window_peer = session->WindowPeer(w);
            ASSERT_NE(window_peer, nullptr);
            const QImage grab = window_peer->grab().toImage();
            for (auto& c : w->controls) {
                if (c->id.signature == 0 || !IsControlVisible(c.get()))
                    continue;
                QWidget* peer = session->ControlPeer(c.get());
                ASSERT_NE(peer, nullptr) << c->name;
                const QRect shown(peer->mapTo(window_peer, QPoint(0, 0)), peer->size());
                EXPECT_EQ(shown, QRectOf(c->bounds)) << c->name;
                EXPECT_TRUE(peer->isVisible()) << c->name;
                EXPECT_TRUE(grab.rect().contains(shown)) << c->name;
                seen->push_back(CodeToText(c->id.signature) + " " + std::to_string(c->id.id));
            }
        }
    }
};

} // namespace

TEST_F(QtDialogsTest, PublishSettingsOnThePeersPublishTheChosenFormats)
{
    const std::filesystem::path out = scratch / "out";
    std::filesystem::create_directories(out);
    std::vector<std::string> seen;
    AlertInfo told;
    std::wstring typed;
    When("", [&] {
        SetFileChooser(nullptr);
        ScriptedChooser().Script([&](const FileChooserRequest&, FileChooserReply* reply) {
            reply->items = {out};
            return noErr;
        });
        When("IDD_SWF_PUBLISH", [&] {
            WindowRef w = Named("IDD_SWF_PUBLISH");
            CheckEveryTab(w, Find(w, "tbPb", 0), 5, &seen);
            SetControlValue(Find(w, "tbPb", 0), 1);
            ClickControl(Find(w, "tbPb", 0));
            QApplication::processEvents();

            // Clicks and typing on the peers; a box is clicked on its mark,
            // its row being wider than its text.
            for (const char* box : {"cSwf", "cHtm"}) {
                QWidget* peer = session->ControlPeer(Find(w, box == std::string("cSwf") ? "cSwf" : "cHtm", 9000));
                QTest::mouseClick(peer, Qt::LeftButton, {}, QPoint(8, peer->height() / 2));
            }
            EXPECT_TRUE(Find(w, "eHtm", 9000)->active);
            auto* html_name = qobject_cast<QLineEdit*>(session->ControlPeer(Find(w, "eHtm", 9000)));
            ASSERT_NE(html_name, nullptr);
            html_name->selectAll();
            QTest::keyClicks(html_name, "page.html");
            GetControlText(Find(w, "eHtm", 9000), &typed);
            QTest::mouseClick(session->ControlPeer(Find(w, "bBrw", 9000)), Qt::LeftButton);
            // The note that ends the run, then Cancel: Publish committed.
            WhenAlert([&](const AlertInfo& info) {
                told = info;
                ClickControl(FrontButton(L"OK"));
                When("IDD_SWF_PUBLISH", [] { ClickControl(Find(Named("IDD_SWF_PUBLISH"), "not!", 0)); });
            });
            QTest::mouseClick(session->ControlPeer(Find(w, "bPbl", 0)), Qt::LeftButton);
        });
        SendCommand(MainWindowRef(), Code("mPbs"));
        QuitApplicationEventLoop();
    });
    RunApplication({});
    EXPECT_EQ(typed, L"page.html");
    EXPECT_EQ(told.title, L"Publishing Complete");
    std::vector<std::string> written;
    for (const auto& e : std::filesystem::directory_iterator(out))
        written.push_back(e.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"Untitled.swf", "page.html"}));
    // Every tab's controls were shown: 16 formats, 14 HTML, 9 QuickTime,
    // 16 projectors, 9 screen saver, and the tab control and buttons each time.
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& s) { return s.ends_with(" 9000"); }), 17);
}

// On every tab of the publish settings, what each control shows (the text
// of a label, box or button; the whole of a field or menu) stays clear of
// every other control by a few pixels: no text is cut by a field drawn
// over it, and none runs into its field. The output folder is one of the
// test's own, short and long (a long one is shortened in the middle, whole
// in its tip, and is still the folder that OK keeps).
TEST_F(QtDialogsTest, NoControlOfAPublishTabCoversOrTouchesAnother)
{
    constexpr int kGap = 4;
    // A short one is named, not made: the scratch folder alone is longer.
    const std::filesystem::path folders[] = {
        "/Filme",
        scratch / "Grüße aus dem Verzeichnis" / "Ausgabe für Filme",
        scratch / std::string(120, 'a') / "Veröffentlichungen und Ausgaben" / std::string(60, 'z'),
    };
    struct Seen {
        std::wstring whole;
        std::vector<std::string> crowded;
        size_t checked = 0;
        QString shown, tip;
        std::wstring kept;
    };
    std::vector<Seen> seen;
    When("", [&] {
        for (const std::filesystem::path& folder : folders) {
            if (folder.string().starts_with(scratch.string()))
                std::filesystem::create_directories(folder);
            Seen& one = seen.emplace_back();
            one.whole = Utf8ToWide(folder.string()) + L"/";
            MainWindow* main = Application::Get()->GetMainWindow();
            main->GetPublishSettings().SetOutputFolder(Path(one.whole));
            When("IDD_SWF_PUBLISH", [&] {
                WindowRef w = Named("IDD_SWF_PUBLISH");
                ControlRef tabs = Find(w, "tbPb", 0);
                for (int32_t tab = 1; tab <= 5; ++tab) {
                    SetControlValue(tabs, tab);
                    ClickControl(tabs);
                    QApplication::processEvents();
                    struct Shown {
                        std::string name;
                        QRect drawn;
                    };
                    std::vector<Shown> shown;
                    for (auto& c : w->controls) {
                        QWidget* peer = session->ControlPeer(c.get());
                        const bool container = c->kind == ControlKind::UserPane || c->kind == ControlKind::TabControl
                            || c->kind == ControlKind::GroupBox;
                        if (container || !peer || !IsControlVisible(c.get()) || !peer->isVisible())
                            continue;
                        QRect drawn = QRectOf(c->bounds);
                        // A text is drawn from the left as wide as it needs.
                        const bool text = c->kind == ControlKind::StaticText || c->kind == ControlKind::CheckBox
                            || c->kind == ControlKind::RadioButton;
                        if (text)
                            drawn.setWidth(std::min(drawn.width(), peer->sizeHint().width()));
                        if (text && drawn.width() == 0)
                            continue; // an empty label shows nothing
                        shown.push_back(
                            {std::to_string(tab) + " " + c->name + " \"" + WideToUtf8Lossy(c->text) + "\"", drawn});
                    }
                    one.checked += shown.size();
                    for (size_t i = 0; i < shown.size(); ++i)
                        for (size_t j = i + 1; j < shown.size(); ++j)
                            if (shown[i]
                                    .drawn.adjusted(-kGap / 2, -kGap / 2, kGap / 2, kGap / 2)
                                    .intersects(shown[j].drawn.adjusted(-kGap / 2, -kGap / 2, kGap / 2, kGap / 2)))
                                one.crowded.push_back(shown[i].name + " / " + shown[j].name);
                }
                if (auto* label = qobject_cast<QLabel*>(session->ControlPeer(Find(w, "sPth", 9000)))) {
                    one.shown = label->text();
                    one.tip = label->toolTip();
                }
                ClickControl(Find(w, "ok  ", 0));
            });
            SendCommand(MainWindowRef(), Code("mPbs"));
            one.kept = main->GetPublishSettings().OutputFolder().GetFullPath();
        }
        QuitApplicationEventLoop();
    });
    RunApplication({});
    ASSERT_EQ(seen.size(), std::size(folders));
    for (const Seen& one : seen) {
        SCOPED_TRACE(WideToUtf8Lossy(one.whole));
        EXPECT_GT(one.checked, 60u);
        EXPECT_EQ(one.crowded, std::vector<std::string>{});
        const QString whole = QString::fromStdWString(one.whole);
        if (one.shown != whole) {
            // Its start and its end show around an ellipsis; the tip has it all.
            EXPECT_EQ(one.tip, whole);
            const QStringList ends = one.shown.split(QChar(0x2026));
            ASSERT_EQ(ends.size(), 2) << one.shown.toStdString();
            EXPECT_TRUE(whole.startsWith(ends.front()) && whole.endsWith(ends.back())) << one.shown.toStdString();
        }
        EXPECT_EQ(one.kept, one.whole);
    }
    // The short folder shows whole; the longest is shortened.
    EXPECT_EQ(seen.front().shown, QString::fromStdWString(seen.front().whole));
    EXPECT_NE(seen.back().shown, QString::fromStdWString(seen.back().whole));
}

TEST_F(QtDialogsTest, PreferencesOnThePeers)
{
    std::vector<std::string> seen;
    When("", [&] {
        When("IDD_PREFS", [&] {
            WindowRef w = Named("IDD_PREFS");
            CheckEveryTab(w, Find(w, "tbPf", 2003), 3, &seen);
            SetControlValue(Find(w, "tbPf", 2003), 2);
            ClickControl(Find(w, "tbPf", 2003));
            QApplication::processEvents();
            QTest::mouseClick(session->ControlPeer(Find(w, "cUpd", 4001)), Qt::LeftButton);
            QTest::mouseClick(session->ControlPeer(Find(w, "ok  ", 2003)), Qt::LeftButton);
        });
        SendCommand(MainWindowRef(), Code("pref"));
        QuitApplicationEventLoop();
    });
    const bool before = false;
    RunApplication({});
    EXPECT_NE(AppSettings::Get().check_software_updates, before);
    EXPECT_FALSE(seen.empty());
}
