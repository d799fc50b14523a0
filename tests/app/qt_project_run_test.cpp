// A whole run on the offscreen platform with a project named at start: the
// title names it, Export SWF writes a movie that plays in Ruffle with the
// three texts where the project puts them, and the next start offers the
// project among the recent ones.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>

#include "../animation/project_test_support.h"
#include "app/application.h"
#include "app/main_window.h"
#include "core/text_encoding.h"
#include "platform/toolbox/file_chooser.h"
#include "qt_app_fixture.h"

using namespace toolbox;
using apptest::CountNear;
using apptest::FrontButton;
using apptest::MainWindowRef;
namespace fs = std::filesystem;

namespace {

// Three texts of one colour each, without effects, each in its own corner.
const char kThreeTexts[] = R"(<xml version="1.0" encoding="UTF-8">
<quillet version_major="1" version_minor="121" platform="mac">
<text_data width="320" height="240" fps="12" bgcolor="0" >
<text_items>
<text_item txt="RRR" fnt_name="Liberation Sans" font_size="40" font_bold="true" color="255" x="10" y="10" align_to_doc="false" start_time="0" >
<text_fx name="[None]" />
</text_item>
<text_item txt="GGG" fnt_name="Liberation Sans" font_size="40" font_bold="true" color="65280" x="190" y="10" align_to_doc="false" start_time="0" >
<text_fx name="[None]" />
</text_item>
<text_item txt="BBB" fnt_name="Liberation Sans" font_size="40" font_bold="true" color="16711680" x="10" y="150" align_to_doc="false" start_time="0" >
<text_fx name="[None]" />
</text_item>
</text_items>
</text_data>
</quillet>
</xml>
)";

class QtProjectRunTest : public apptest::QtAppTest {
protected:
    // Each run of the application has a watchdog of its own.
    void Run(const std::vector<Path>& documents, const std::wstring& refused = std::wstring())
    {
        watchdog.Start();
        RunApplication(documents, refused);
        watchdog.Stop();
    }
    // Runs the step once an alert is in front.
    static void WhenAlerted(std::function<void(const AlertInfo&)> step)
    {
        Later([step = std::move(step)] {
            AlertInfo info;
            if (GetAlertInfo(FrontWindow(), &info))
                step(info);
            else
                WhenAlerted(step);
        });
    }
};

TEST_F(QtProjectRunTest, AProjectNamedAtStartExportsPlaysAndIsOfferedAtTheNextStart)
{
    const fs::path project = scratch / "three texts.qlt";
    const fs::path movie = scratch / "three.swf";
    qltest::WriteAll(project, kThreeTexts);
    const std::wstring full = Path(project.wstring()).GetFullPath();

    std::wstring title;
    AlertInfo quit_question;
    ScriptedChooser().Script([&](const FileChooserRequest&, FileChooserReply* reply) {
        reply->items = {scratch};
        reply->save_name = movie.filename().wstring();
        return OSStatus(noErr);
    });
    // Answers a quit question, should one come: exporting changes nothing
    // in the project, so quitting should end the run without asking.
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        GetAlertInfo(FrontWindow(), &quit_question);
        if (ControlRef dont_save = FrontButton(L"Don't Save"))
            ClickControl(dont_save);
    });
    AlertInfo exported;
    Later([&] {
        title = MainWindowRef()->title;
        // The note that says where the movie went.
        Later([&] {
            GetAlertInfo(FrontWindow(), &exported);
            if (ControlRef ok = FrontButton(L"OK"))
                ClickControl(ok);
        });
        EXPECT_EQ(ChooseMenuCommand(Code("mExs")), noErr);
        answer.start(0);
        ChooseMenuCommand(Code("quit"));
    });
    Run({Path(project.wstring())});
    answer.stop();
    EXPECT_EQ(title, L"Quillet: " + full);
    EXPECT_EQ(quit_question.title, L"");
    EXPECT_EQ(exported.message, L"The file was exported to " + Path(movie.wstring()).GetFullPath());
    ASSERT_TRUE(fs::exists(movie));

    // The settings hold the project as the most recent one.
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(kApplicationPrefsDomain, 1));
        std::wstring first;
        EXPECT_TRUE(prefs.GetString(L"recent_projects_1", &first));
        EXPECT_EQ(first, full);
        prefs.Close();
        ResetPrefsForTests();
    }

    // The next start lists it under Open Recent, in the model and on screen.
    QStringList shown;
    std::wstring listed;
    Later([&] {
        MenuRef submenu = nullptr;
        GetMenuItemHierarchicalMenu(GetMenuHandle(1000), 13, &submenu);
        if (submenu && CountMenuItems(submenu) > 0)
            GetMenuItemText(submenu, 1, &listed);
        QMenuBar* bar = session->WindowPeer(MainWindowRef())->findChild<QMenuBar*>();
        if (bar) {
            for (QAction* menu : bar->actions()) {
                if (menu->iconText() != QStringLiteral("File"))
                    continue;
                for (QAction* item : menu->menu()->actions())
                    if (item->menu())
                        for (QAction* entry : item->menu()->actions())
                            shown << entry->text();
            }
        }
        QuitApplicationEventLoop();
    });
    Run({});
    EXPECT_EQ(listed, full);
    EXPECT_EQ(shown, QStringList{QString::fromStdWString(full)});

    // The exported movie in Ruffle, by the movie's own clock.
    if (!qltest::HaveSwfParser())
        GTEST_SKIP() << "the player modules are not installed";
    qltest::Scratch dir;
    const fs::path shot = dir / "shot.png";
    const auto played = qltest::Run(dir,
        {"node", (qltest::PlayerHarness() / "play.mjs").string(), movie.string(), shot.string(), "--ms", "1500",
            "--size", "320x240", "--movie-time"});
    ASSERT_EQ(played.status, 0) << played.out;
    QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), 320);
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    EXPECT_GT(CountNear(image, QRect(10, 10, 150, 60), red), 300);
    EXPECT_EQ(CountNear(image, QRect(170, 0, 150, 240), red), 0);
    EXPECT_GT(CountNear(image, QRect(190, 10, 130, 60), green), 300);
    EXPECT_EQ(CountNear(image, QRect(0, 0, 180, 240), green), 0);
    EXPECT_GT(CountNear(image, QRect(10, 150, 150, 60), blue), 300);
    EXPECT_EQ(CountNear(image, QRect(0, 0, 320, 140), blue), 0);
}

// A name given at start is taken by its bytes: one that is not UTF-8 text
// would be held as the name of another file (or of none) and reported as
// missing, so the user is told what is wrong with it instead.
TEST_F(QtProjectRunTest, ANameThatIsNoTextIsRefusedAtStartAndTheRunGoesOn)
{
    struct Case {
        std::string argument;
        std::wstring document; // empty: none
        std::wstring refused;
    };
    const std::string here = scratch.string();
    const Case cases[] = {
        {"Grüße.qlt", Utf8ToWide(here) + L"/Grüße.qlt", L""},
        {"/abs/日本語.qlt", L"/abs/日本語.qlt", L""},
        {"caf\xe9.qlt", L"", L"\ncaf\uFFFD.qlt"},
        {"\xff\xfe", L"", L"\n\uFFFD\uFFFD"},
        {"", L"", L""},
    };
    const fs::path before = fs::current_path();
    fs::current_path(scratch);
    for (const Case& c : cases) {
        std::vector<Path> documents;
        std::wstring refused;
        TakeStartArgument(c.argument.c_str(), documents, refused);
        EXPECT_EQ(refused, c.refused) << c.argument;
        ASSERT_EQ(documents.size(), c.document.empty() ? 0u : 1u) << c.argument;
        if (!documents.empty())
            EXPECT_EQ(documents.front().GetFullPath(), c.document);
    }
    fs::current_path(before);

    AlertInfo told;
    std::wstring title;
    WhenAlerted([&](const AlertInfo& info) {
        told = info;
        ClickControl(FrontButton(L"OK"));
        Later([&] {
            title = MainWindowRef()->title;
            QuitApplicationEventLoop();
        });
    });
    Run({}, L"\ncaf\uFFFD.qlt");
    EXPECT_EQ(told.title, L"Name Not Supported");
    EXPECT_EQ(told.message,
        L"Quillet can only open files whose names are UTF-8 text. Rename the file in a file manager, then open it "
        L"again:\ncaf\uFFFD.qlt");
    EXPECT_EQ(title, L"Quillet: Untitled");
}

} // namespace
