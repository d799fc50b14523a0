// The real file dialog of the application on the offscreen platform: names
// typed into Save As and chosen in Open, of any letters, under the C locale
// and UTF-8 ones, reach the files byte for byte; a name that is not UTF-8
// text is not offered at all; a name typed without the dialog's extension
// gets it, and Open lists the file again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../animation/project_test_support.h"
#include "app/main_window.h"
#include "platform/qt/qt_file_chooser.h"
#include "platform/toolbox/file_chooser.h"
#include "qt_app_fixture.h"

using namespace toolbox;
using apptest::FrontButton;
namespace fs = std::filesystem;

namespace {

QString Q(const fs::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.string())); }

// Plays the user in the next file dialog once it is up; a dialog left open
// once the run stopped making progress is rejected, so that the test fails
// rather than hangs.
class DialogPlayer {
public:
    explicit DialogPlayer(std::function<void(QFileDialog*)> step)
        : step_(std::move(step))
    {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll_.stop();
            step_(dialog);
        });
        poll_.start();
        watchdog_.Start();
    }

private:
    std::function<void(QFileDialog*)> step_;
    QTimer poll_;
    qttest::Watchdog watchdog_{[](const std::string& quiet) {
        if (auto* open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "a file dialog was left open: " << quiet;
            open->reject();
        }
    }};
};

// The names the dialog lists in its folder, once it has read `total` of
// them (the listing is read on a thread of its own), or once the wait for
// them is taken for a hang.
QStringList Listed(QFileDialog* dialog, int total)
{
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(dialog->proxyModel());
    auto* files = proxy ? qobject_cast<QFileSystemModel*>(proxy->sourceModel()) : nullptr;
    if (!files) {
        ADD_FAILURE() << "the dialog has no filtered file listing";
        return {};
    }
    const QModelIndex root = files->index(dialog->directory().absolutePath());
    qttest::WaitFor([&] { return files->rowCount(root) >= total; });
    QStringList names;
    const QModelIndex shown = proxy->mapFromSource(root);
    for (int r = 0; r < proxy->rowCount(shown); ++r)
        names << proxy->index(r, 0, shown).data().toString();
    names.sort();
    return names;
}

// Types the text as a user does: ASCII as key presses, any other letter as
// the input method hands it over (a compose key, a Japanese input method,
// an emoji picker).
void Type(QWidget* field, const QString& text)
{
    for (char32_t c : text.toUcs4()) {
        if (c < 0x80) {
            QTest::keyClick(field, char(c));
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUcs4(&c, 1));
        QApplication::sendEvent(field, &commit);
    }
}

// The user types the name into the name field and presses the dialog's
// Save or Open button.
void TypeAndAccept(QFileDialog* dialog, const QString& name)
{
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    // The dialog has the keyboard, as a window manager gives it; a window
    // that just closed may still hand the activation over.
    qttest::WaitFor([&] {
        if (dialog->isActiveWindow() && edit->hasFocus())
            return true;
        dialog->activateWindow();
        edit->setFocus();
        QTest::qWait(10);
        return false;
    });
    ASSERT_TRUE(edit->hasFocus());
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    Type(edit, name);
    EXPECT_EQ(edit->text(), name);
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    QPushButton* accept = buttons->button(
        dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
    ASSERT_NE(accept, nullptr);
    ASSERT_TRUE(accept->isEnabled());
    QTest::mouseClick(accept, Qt::LeftButton);
}

class QtFileNamesTest : public apptest::QtAppTest {
protected:
    void SetUp() override
    {
        QtAppTest::SetUp();
        chooser = std::make_unique<qtpeer::QtFileChooser>();
    }
    void TearDown() override
    {
        chooser.reset();
        QtAppTest::TearDown();
    }
    static MainWindow& Main() { return *Application::Get()->GetMainWindow(); }
    static std::string ProjectFile()
    {
        std::string native;
        Main().GetProjectPath().GetNativePath(native);
        return native;
    }
    // Answers each alert of ours with OK and records what it said, while
    // the test runs.
    void AnswerAlerts()
    {
        alerts.setInterval(10);
        QObject::connect(&alerts, &QTimer::timeout, [this] {
            AlertInfo info;
            if (FrontWindow() && GetAlertInfo(FrontWindow(), &info) && !info.answered) {
                told.push_back(info.title + L": " + info.message);
                ClickControl(FrontButton(L"OK"));
            }
        });
        alerts.start();
    }

    // Answers each message box of the file dialog, the question about
    // replacing a file with Yes and a refusal with OK, and records what it
    // said, while the test runs.
    void AnswerBoxes()
    {
        boxes.setInterval(10);
        QObject::connect(&boxes, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked.push_back(box->text().toStdString());
                box->button(box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok)->click();
            }
        });
        boxes.start();
    }

    std::unique_ptr<qtpeer::QtFileChooser> chooser;
    QTimer alerts, boxes;
    std::vector<std::wstring> told;
    std::vector<std::string> asked;
};

struct Name {
    const char* what;
    std::string bytes;
};

const Name kNames[] = {
    {"German", "Grüße"},
    {"dash and y with diaeresis", "übung — ÿ"},
    {"Japanese", "日本語"},
    {"beyond the first plane", "😀"},
};

} // namespace

TEST_F(QtFileNamesTest, SaveAsAndOpenTakeNamesOfAnyLettersInEveryLocale)
{
    AnswerAlerts();
    const std::string before = std::setlocale(LC_ALL, nullptr);
    int runs = 0;
    for (const char* locale : {"C", "C.UTF-8", "de_DE.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale)) {
            std::printf("the locale %s is not installed here\n", locale);
            continue;
        }
        const fs::path root = scratch / locale;
        // A Latin-1 name, in a folder and as a project beside a good one.
        fs::create_directories(root / "latin" / "caf\xe9");
        fs::create_directories(root / "latin" / "plain folder");
        qltest::WriteAll(root / "latin" / "caf\xe9.qlt", "<xml/>");
        qltest::WriteAll(root / "latin" / "plain.qlt", "<xml/>");
        Later([&] {
            for (const Name& name : kNames) {
                SCOPED_TRACE(std::string(locale) + ", " + name.what);
                const fs::path folder = root / name.bytes;
                fs::create_directories(folder);
                const fs::path file = folder / (name.bytes + ".qlt");
                const QString typed = QString::fromStdString(name.bytes);
                {
                    DialogPlayer save([&](QFileDialog* dialog) {
                        dialog->setDirectory(Q(folder));
                        TypeAndAccept(dialog, typed);
                    });
                    ChooseMenuCommand(Code("svas"));
                }
                EXPECT_TRUE(fs::is_regular_file(file));
                EXPECT_EQ(ProjectFile(), file.string());
                EXPECT_EQ(apptest::MainWindowRef()->title, L"Quillet: " + Utf8ToWide(file.string()));

                ChooseMenuCommand(Code("new "));
                EXPECT_EQ(ProjectFile(), "");
                QStringList listed;
                {
                    DialogPlayer open([&](QFileDialog* dialog) {
                        dialog->setDirectory(Q(folder));
                        listed = Listed(dialog, 1);
                        TypeAndAccept(dialog, typed + QStringLiteral(".qlt"));
                    });
                    ChooseMenuCommand(Code("open"));
                }
                EXPECT_EQ(listed, QStringList{typed + QStringLiteral(".qlt")});
                EXPECT_EQ(ProjectFile(), file.string());
                ++runs;
            }
            // The Latin-1 names are not offered, neither the folder to save
            // in nor the project to open; nothing else happens.
            QStringList offered_to_open, offered_to_save;
            {
                DialogPlayer save([&](QFileDialog* dialog) {
                    dialog->setDirectory(Q(root / "latin"));
                    offered_to_save = Listed(dialog, 2);
                    dialog->reject();
                });
                ChooseMenuCommand(Code("svas"));
            }
            {
                DialogPlayer open([&](QFileDialog* dialog) {
                    dialog->setDirectory(Q(root / "latin"));
                    offered_to_open = Listed(dialog, 2);
                    dialog->reject();
                });
                ChooseMenuCommand(Code("open"));
            }
            EXPECT_EQ(offered_to_save, (QStringList{"plain folder", "plain.qlt"}));
            EXPECT_EQ(offered_to_open, (QStringList{"plain folder", "plain.qlt"}));
            QuitApplicationEventLoop();
        });
        RunApplication({});
    }
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(told, std::vector<std::wstring>{});
    EXPECT_GE(runs, int(std::size(kNames)));
}

// "Intro v1.2" typed into Save As is saved as "Intro v1.2.qlt", and the
// dialog's question about a file of that name names that file; the exports
// put their own extensions on; Open then lists every project saved. A
// double quote and a star are letters of the name like any other, never
// read as a list of quoted names (`st"ar*name.qlt` once saved
// `ar*name.qlt`).
TEST_F(QtFileNamesTest, ANameWithADotGetsTheDialogsExtensionAndOpenListsIt)
{
    AnswerAlerts();
    AnswerBoxes();
    const fs::path folder = scratch / "Übungen";
    fs::create_directories(folder);
    struct Case {
        uint32_t command;
        const char* typed;
        const char* saved;
    } cases[] = {
        {Code("svas"), "Intro v1.2", "Intro v1.2.qlt"},
        {Code("svas"), "copy.txt", "copy.txt.qlt"},
        {Code("svas"), "DEMO.QLT", "DEMO.QLT"},
        {Code("svas"), "Intro v1.2", "Intro v1.2.qlt"}, // asked about, and replaced
        {Code("mExs"), "Intro v1.2", "Intro v1.2.swf"},
        {Code("mExf"), "movie.swf", "movie.swf.fla"},
        {Code("svas"), "st\"ar*name.qlt", "st\"ar*name.qlt"},
        {Code("svas"), "\"Grüße\" \"b\"", "\"Grüße\" \"b\".qlt"},
        {Code("mExs"), "st\"ar*name", "st\"ar*name.swf"},
    };
    QStringList listed;
    Later([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            asked.clear();
            {
                DialogPlayer player([&](QFileDialog* dialog) {
                    dialog->setDirectory(Q(folder));
                    TypeAndAccept(dialog, QString::fromUtf8(c.typed));
                });
                ChooseMenuCommand(c.command);
            }
            EXPECT_TRUE(fs::is_regular_file(folder / c.saved));
            if (c.command == Code("svas"))
                EXPECT_EQ(ProjectFile(), (folder / c.saved).string());
            const bool existed = &c == &cases[3];
            EXPECT_EQ(asked,
                existed ? std::vector<std::string>{"Intro v1.2.qlt already exists.\nDo you want to replace it?"}
                        : std::vector<std::string>{});
        }
        EXPECT_FALSE(fs::exists(folder / "ar*name.qlt"));
        {
            DialogPlayer player([&](QFileDialog* dialog) {
                dialog->setDirectory(Q(folder));
                listed = Listed(dialog, 8);
                dialog->reject();
            });
            ChooseMenuCommand(Code("open"));
        }
        QuitApplicationEventLoop();
    });
    RunApplication({});
    EXPECT_EQ(
        listed, (QStringList{"\"Grüße\" \"b\".qlt", "DEMO.QLT", "Intro v1.2.qlt", "copy.txt.qlt", "st\"ar*name.qlt"}));
    const std::wstring exported = L"Export Complete: The file was exported to " + Utf8ToWide(folder.string()) + L"/";
    EXPECT_EQ(told,
        (std::vector<std::wstring>{
            exported + L"Intro v1.2.swf", exported + L"movie.swf.fla", exported + L"st\"ar*name.swf"}));
}

// Each save dialog lists, as Open does, the folders and the files of the
// kind its pop-up shows: Save As the projects, the exports their movies
// and documents; "All Files" picked in the pop-up then lists every file.
TEST_F(QtFileNamesTest, EachSaveDialogListsTheFilesOfItsKindAsOpenDoes)
{
    AnswerAlerts();
    const fs::path folder = scratch / "Grüße";
    fs::create_directories(folder / "Ordner ü");
    const QStringList files = {"Grüße.fla", "Grüße.qlt", "Grüße.swf", "Grüße.txt"};
    for (const QString& file : files)
        qltest::WriteAll(folder / file.toStdString(), "x");
    QStringList everything = files;
    everything << "Ordner ü";
    everything.sort();
    struct Case {
        uint32_t command;
        const char* kind;
    } cases[] = {
        {Code("svas"), "Grüße.qlt"},
        {Code("mExs"), "Grüße.swf"},
        {Code("mExf"), "Grüße.fla"},
        {Code("open"), "Grüße.qlt"},
    };
    Later([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.kind);
            QStringList listed, all;
            {
                DialogPlayer player([&](QFileDialog* dialog) {
                    dialog->setDirectory(Q(folder));
                    listed = Listed(dialog, int(everything.size()));
                    // The user picks the pop-up's next entry, "All Files".
                    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                    ASSERT_NE(types, nullptr);
                    QTest::keyClick(types, Qt::Key_Down);
                    EXPECT_EQ(types->currentText().toStdString(), "All Files");
                    all = Listed(dialog, int(everything.size()));
                    dialog->reject();
                });
                ChooseMenuCommand(c.command);
            }
            EXPECT_EQ(listed, (QStringList{QString::fromUtf8(c.kind), "Ordner ü"}));
            EXPECT_EQ(all, everything);
        }
        QuitApplicationEventLoop();
    });
    RunApplication({});
    EXPECT_EQ(told, std::vector<std::wstring>{});
}

// A path typed into a file dialog names the file it leads to, from the
// folder shown or whole, with the dialog's extension on a name without it
// and the question about a file that is there; the name or path of a
// folder opens it, and the dialog stays up for a name in it ("sub" was
// once saved as `sub.qlt` beside the folder); a path through a folder that
// is not there is refused with a message, and the dialog stays open. Any
// other letter is a letter of a name: Open takes `st"ar*name.qlt` as
// typed, not the `ar*name.qlt` beside it that the dialog reads in it.
TEST_F(QtFileNamesTest, ATypedPathNamesTheFileItLeadsTo)
{
    AnswerAlerts();
    AnswerBoxes();
    const fs::path folder = scratch / "Übungen";
    const fs::path home = scratch / "Heim ü";
    for (const fs::path& made : {folder / "sub" / "~", folder / "out", folder / "Grüße Ordner", home})
        fs::create_directories(made);
    const apptest::ScopedEnv own_home("HOME", home.string());
    const fs::path welcome = fs::path(QUILLET_SOURCE_DIR) / "resources" / "examples" / "welcome.qlt";
    fs::copy_file(welcome, folder / "st\"ar*name.qlt");
    fs::copy_file(welcome, folder / "ar*name.qlt");
    const std::string whole = (folder / "Grüße Ordner").string();
    const std::string missing = "\u201Cnothere/x.qlt\u201D cannot be used: the folder \u201Cnothere\u201D cannot be "
                                "opened.\n";
    // What the user types in one dialog, one text after the other; after
    // each but the last the dialog is still up and shows the folder
    // `shows`: "." when it refused the text, which then stays in the field.
    struct Step {
        std::string typed;
        const char* shows;
    };
    struct Case {
        uint32_t command;
        std::vector<Step> steps;
        fs::path taken; // the file saved, exported or opened
        std::vector<std::string> asked;
    } cases[] = {
        {Code("svas"), {{"sub/x.qlt", nullptr}}, folder / "sub" / "x.qlt", {}},
        {Code("svas"), {{"sub/x", nullptr}}, folder / "sub" / "x.qlt",
            {"sub/x.qlt already exists.\nDo you want to replace it?"}},
        {Code("svas"), {{"sub", "sub"}, {"y", nullptr}}, folder / "sub" / "y.qlt", {}},
        {Code("svas"), {{"sub/", "sub"}, {"../z v1.2", nullptr}}, folder / "z v1.2.qlt", {}},
        {Code("svas"), {{"nothere/x.qlt", "."}, {"Grüße Ordner/../sub/w", nullptr}}, folder / "sub" / "w.qlt",
            {missing}},
        {Code("svas"), {{whole + "/a \"b\" c.d", nullptr}}, folder / "Grüße Ordner" / "a \"b\" c.d.qlt", {}},
        // "~" is the home folder unless the folder shown holds a "~".
        {Code("svas"), {{"~/h", nullptr}}, home / "h.qlt", {}},
        {Code("svas"), {{"sub", "sub"}, {"~/t", nullptr}}, folder / "sub" / "~" / "t.qlt", {}},
        {Code("mExs"), {{"out", "out"}, {"movie", nullptr}}, folder / "out" / "movie.swf", {}},
        {Code("mExf"), {{"sub/m", nullptr}}, folder / "sub" / "m.fla", {}},
        {Code("open"), {{"sub", "sub"}, {"x.qlt", nullptr}}, folder / "sub" / "x.qlt", {}},
        {Code("open"), {{"Grüße Ordner/../st\"ar*name.qlt", nullptr}}, folder / "st\"ar*name.qlt", {}},
        {Code("open"), {{"../Übungen/sub/y.qlt", nullptr}}, folder / "sub" / "y.qlt", {}},
        {Code("open"), {{"st\"ar*name.qlt", nullptr}}, folder / "st\"ar*name.qlt", {}},
    };
    std::vector<std::wstring> exported;
    Later([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.steps.front().typed);
            asked.clear();
            {
                DialogPlayer player([&](QFileDialog* dialog) {
                    dialog->setDirectory(Q(folder));
                    for (const Step& step : c.steps) {
                        SCOPED_TRACE(step.typed);
                        TypeAndAccept(dialog, QString::fromStdString(step.typed));
                        if (!step.shows)
                            continue;
                        ASSERT_TRUE(dialog->isVisible());
                        EXPECT_EQ(dialog->directory().absolutePath(), QDir::cleanPath(Q(folder / step.shows)));
                        const bool refused = std::string(step.shows) == ".";
                        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                            refused ? QString::fromStdString(step.typed) : QString());
                    }
                });
                ChooseMenuCommand(c.command);
            }
            EXPECT_TRUE(fs::is_regular_file(c.taken));
            if (c.command == Code("svas") || c.command == Code("open"))
                EXPECT_EQ(ProjectFile(), c.taken.string());
            else
                exported.push_back(L"Export Complete: The file was exported to " + Utf8ToWide(c.taken.string()));
            ASSERT_EQ(asked.size(), c.asked.size());
            for (size_t i = 0; i < asked.size(); ++i)
                EXPECT_EQ(asked[i].substr(0, c.asked[i].size()), c.asked[i]);
        }
        QuitApplicationEventLoop();
    });
    RunApplication({});
    for (const char* never : {"sub.qlt", "out.swf", "nothere", "Grüße Ordner.qlt"})
        EXPECT_FALSE(fs::exists(folder / never)) << never;
    EXPECT_EQ(told, exported);
}
