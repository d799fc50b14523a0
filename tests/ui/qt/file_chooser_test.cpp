// The file dialogs through a Qt file dialog: how a request sets the dialog
// up, what the format pop-up does to the listing and the typed name, and a
// whole run in which a timer plays the user. No step ever waits for a
// dialog that nobody closes: the dialog is only shown by the last test, and
// a watchdog there rejects whatever is left open once the run stopped making
// progress.
#include "test_paths.h"
#include "long_folder.h"
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_file_chooser.h"
#include "platform/toolbox/file_chooser.h"
#include "qt_app.h"
#include "qt_watchdog.h"
#include "ui/file_dialog.h"

using namespace toolbox;

namespace {

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Plays the dialog without showing it: the test's step runs on a dialog set
// up from the request, and the reply is read back from it.
class InspectingChooser : public FileChooser {
public:
    using Step = std::function<void(QFileDialog&, const FileChooserRequest&)>;
    explicit InspectingChooser(Step step)
        : step_(std::move(step))
    {
        SetFileChooser(this);
    }
    ~InspectingChooser() override { SetFileChooser(nullptr); }
    OSStatus Run(const FileChooserRequest& request, FileChooserReply* reply) override
    {
        QFileDialog dialog;
        qtpeer::PrepareFileDialog(dialog, request);
        step_(dialog, request);
        qtpeer::ReadFileDialogReply(dialog, request.kind, reply);
        return noErr;
    }

private:
    Step step_;
};

// The names the dialog lists in the folder, once the folder's `total`
// entries have been read (the listing is read on a thread of its own).
QStringList Listed(QFileDialog& dialog, const std::filesystem::path& folder, int total)
{
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(dialog.proxyModel());
    auto* files = proxy ? qobject_cast<QFileSystemModel*>(proxy->sourceModel()) : nullptr;
    if (!files) {
        ADD_FAILURE() << "the dialog has no filtered file listing";
        return {};
    }
    QModelIndex root = files->index(Q(folder));
    if (files->canFetchMore(root))
        files->fetchMore(root);
    qttest::WaitFor([&] { return files->rowCount(root) >= total; });
    QStringList names;
    QModelIndex shown = proxy->mapFromSource(root);
    for (int r = 0; r < proxy->rowCount(shown); ++r)
        names << proxy->index(r, 0, shown).data().toString();
    names.sort(Qt::CaseInsensitive);
    return names;
}

class QtFileChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qttest::App();
        // A folder of the test's own from its first moment, in the
        // temporary folder: another run of the suite in the same build
        // tree makes its own.
        std::string made = (std::filesystem::temp_directory_path() / "Qt-Dateien-XXXXXX").string();
        ASSERT_NE(::mkdtemp(made.data()), nullptr);
        folder = made;
        std::filesystem::create_directories(folder / "sub");
        for (const char* name : {"notes.txt", "LOUD.TXT", "movie.swf"})
            std::ofstream(folder / name) << "x";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(QtFileChooserTest, RequestSetsUpTheDialog)
{
    struct Case {
        FileDialog::Kind kind;
        bool multiple;
        QFileDialog::FileMode mode;
        QFileDialog::AcceptMode accept;
    } cases[] = {
        {FileDialog::kOpen, false, QFileDialog::ExistingFile, QFileDialog::AcceptOpen},
        {FileDialog::kOpen, true, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen},
        {FileDialog::kSave, false, QFileDialog::AnyFile, QFileDialog::AcceptSave},
        {FileDialog::kChooseFolder, false, QFileDialog::Directory, QFileDialog::AcceptOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind) * 10 + c.multiple);
        FileDialogOptions options;
        options.filters.AddTextTypes();
        options.allow_multiple = c.multiple;
        options.window_title = L"Öffnen";
        options.action_label = L"Take";
        options.cancel_label = L"Leave";
        options.message = L"Pick a text";
        options.save_name = L"Untitled.txt";
        bool ran = false;
        InspectingChooser chooser([&](QFileDialog& dialog, const FileChooserRequest&) {
            ran = true;
            EXPECT_EQ(dialog.fileMode(), c.mode);
            EXPECT_EQ(dialog.acceptMode(), c.accept);
            EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
            EXPECT_EQ(dialog.testOption(QFileDialog::ShowDirsOnly), c.kind == FileDialog::kChooseFolder);
            EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Öffnen"));
            EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QString("Take"));
            EXPECT_EQ(dialog.labelText(QFileDialog::Reject), QString("Leave"));
            EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), QString("Pick a text"));
            EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
            // The pop-up names the formats; their patterns never hide a file.
            if (c.kind == FileDialog::kChooseFolder)
                EXPECT_EQ(dialog.nameFilters(), QStringList{"All Files (*)"}); // Qt's own default
            else
                EXPECT_EQ(dialog.nameFilters(), (QStringList{"Text (*)", "All Files (*)"}));
            if (c.kind == FileDialog::kSave) {
                ASSERT_EQ(dialog.selectedFiles().size(), 1);
                EXPECT_EQ(QFileInfo(dialog.selectedFiles().front()).fileName(), QString("Untitled.txt"));
            }
            dialog.setDirectory(Q(folder));
            dialog.selectFile(QStringLiteral("notes.txt"));
        });
        FileDialog dialog;
        dialog.Init(c.kind);
        FileDialogResult result;
        EXPECT_TRUE(dialog.Run(result, nullptr, &options));
        EXPECT_TRUE(ran);
        EXPECT_EQ(result.first, folder / "notes.txt");
    }
}

TEST_F(QtFileChooserTest, FormatPickFiltersTheListingAndRenamesASave)
{
    FileDialogOptions options;
    options.filters.AddTextTypes();
    QStringList text_only, everything;
    InspectingChooser open([&](QFileDialog& dialog, const FileChooserRequest&) {
        dialog.setDirectory(Q(folder));
        text_only = Listed(dialog, folder, 4);
        emit dialog.filterSelected(QStringLiteral("All Files (*)")); // the user's pick
        everything = Listed(dialog, folder, 4);
        dialog.selectFile(QStringLiteral("movie.swf"));
    });
    OpenFileDialog dialog;
    FileDialogResult result;
    ASSERT_TRUE(dialog.Run(result, nullptr, &options));
    EXPECT_EQ(text_only, (QStringList{"LOUD.TXT", "notes.txt", "sub"}));
    EXPECT_EQ(everything, (QStringList{"LOUD.TXT", "movie.swf", "notes.txt", "sub"}));
    EXPECT_EQ(result.filter_index, 1);

    // In a save dialog a pick outside the list's own formats puts the default
    // extension on the typed name, which the dialog then shows.
    FileDialogOptions save_options;
    save_options.filters.AddType(Code("pQlt"), nullptr, kFilterAppend);
    save_options.default_extension = L"swf";
    save_options.save_name = L"Untitled.qlt";
    QString renamed, kept;
    InspectingChooser save([&](QFileDialog& dialog, const FileChooserRequest& request) {
        dialog.setDirectory(Q(folder));
        emit dialog.filterSelected(dialog.nameFilters().front());
        kept = QFileInfo(dialog.selectedFiles().value(0)).fileName();
        // Not one of the list's formats, as the dialog's own entries are not.
        emit dialog.filterSelected(QStringLiteral("Any (*)"));
        renamed = QFileInfo(dialog.selectedFiles().value(0)).fileName();
        EXPECT_EQ(request.formats.size(), 1u);
    });
    SaveFileDialog saving;
    ASSERT_TRUE(saving.Run(result, nullptr, &save_options));
    EXPECT_EQ(kept, QString("Untitled.qlt"));
    EXPECT_EQ(renamed, QString("Untitled.swf"));
    EXPECT_EQ(result.filter_index, -1);
    EXPECT_EQ(result.first, folder / "Untitled.swf");
}

// Calls step on the modal file dialog once it is up; a watchdog rejects any
// modal dialog still open once the run stopped making progress, so the test
// fails, not hangs.
class ModalPlayer {
public:
    explicit ModalPlayer(std::function<void(QFileDialog*)> step)
        : step_(std::move(step))
    {
        poll_.setInterval(20);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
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
        while (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "a modal dialog was left open: " << quiet;
            open->reject();
        }
    }};
};

// Gives the widget of the shown dialog the keyboard, as a window manager
// and a click do; false when it has not got it once the wait is taken for a
// hang.
bool TakeKeyboard(QWidget* dialog, QWidget* widget)
{
    return qttest::WaitFor([&] {
        if (widget->hasFocus())
            return true;
        dialog->activateWindow();
        widget->setFocus();
        return false;
    });
}

TEST_F(QtFileChooserTest, ModalRunAnswersAndCancels)
{
    qtpeer::QtFileChooser chooser;
    FileDialogOptions options;
    options.filters.AddTextTypes();
    options.allow_multiple = true;
    {
        ModalPlayer player([&](QFileDialog* dialog) {
            dialog->setDirectory(Q(folder));
            // As typed by the user: a shown dialog takes a selected name into its
            // name field only while the field has no focus.
            if (QWidget* focused = dialog->focusWidget())
                focused->clearFocus();
            dialog->selectFile(QStringLiteral("\"notes.txt\" \"LOUD.TXT\""));
            // done() rather than accept(): the answer needs no check of the name
            // that could open a message box of its own.
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        });
        OpenFileDialog dialog;
        FileDialogResult result;
        ASSERT_TRUE(dialog.Run(result, nullptr, &options));
        EXPECT_EQ(result.count, 2);
        EXPECT_EQ(result.first, folder / "notes.txt");
        ASSERT_EQ(result.further.size(), 1u);
        EXPECT_EQ(result.further.front(), folder / "LOUD.TXT");
    }
    {
        ModalPlayer player([](QFileDialog* dialog) { dialog->reject(); });
        ChooseFolderDialog dialog;
        FileDialogResult result;
        result.first = folder;
        EXPECT_FALSE(dialog.Run(result, nullptr, nullptr));
        EXPECT_FALSE(result.chosen);
        EXPECT_EQ(result.first, folder); // untouched by a cancel
    }
}

// A name typed into a dialog of one file or one folder is one name in the
// folder shown, whatever its letters: a double quote never makes a list of
// names of it. A folder or a file of such a name is chosen by it; a name
// that is not there (a list of names typed is one such name) is refused with
// the dialog's message, and the dialog stays open.
TEST_F(QtFileChooserTest, ATypedNameWithAQuoteIsOneName)
{
    std::filesystem::create_directories(folder / "Ord\"ner \xc3\xbc");
    std::ofstream(folder / "st\"ar.txt") << "x";
    qtpeer::QtFileChooser chooser;
    QStringList told;
    QTimer boxes;
    boxes.setInterval(20);
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    boxes.start();
    FileDialogOptions options;
    options.filters.AddTextTypes();
    const struct {
        FileDialog::Kind kind;
        const char* typed;
        bool chosen;
    } cases[] = {
        {FileDialog::kChooseFolder, "Ord\"ner \xc3\xbc", true},
        {FileDialog::kOpen, "st\"ar.txt", true},
        {FileDialog::kOpen, "\"notes.txt\" \"LOUD.TXT\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ModalPlayer player([&](QFileDialog* dialog) {
            dialog->setDirectory(Q(folder));
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setText(QString::fromUtf8(c.typed));
            static_cast<QDialog*>(dialog)->accept(); // the user's Open or Choose, with the dialog's own checks
            if (!c.chosen) {
                EXPECT_TRUE(dialog->isVisible());
                dialog->reject();
            }
        });
        FileDialog dialog;
        dialog.Init(c.kind);
        FileDialogResult result;
        EXPECT_EQ(dialog.Run(result, nullptr, &options), c.chosen);
        if (c.chosen) {
            EXPECT_EQ(result.count, 1);
            EXPECT_EQ(result.first, folder / c.typed);
        }
    }
    EXPECT_EQ(told,
        QStringList{QStringLiteral("\"notes.txt\" \"LOUD.TXT\"\nFile not found.\nPlease verify the correct file "
                                   "name was given.")});
}

// A typed path is read from the folder shown, or whole: a folder dialog
// chooses the folder it names and refuses a file; a path through a folder
// that is not there, or to a file that is not there, is refused with a
// message that names what was typed (and the system's reason for the
// folder), and the dialog stays open.
TEST_F(QtFileChooserTest, ATypedPathIsReadFromTheFolderShown)
{
    const std::filesystem::path deeper = folder / "sub" / "Grüße";
    std::filesystem::create_directories(deeper);
    std::ofstream(folder / "sub" / "a b.txt") << "x";
    qtpeer::QtFileChooser chooser;
    QStringList told;
    QTimer boxes;
    boxes.setInterval(20);
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    boxes.start();
    const auto reason = [](int error) { return QString::fromLocal8Bit(std::strerror(error)) + u'.'; };
    const QString missing = QStringLiteral("\nFile not found.\nPlease verify the correct file name was given.");
    const QString no_folder
        = QStringLiteral("\nDirectory not found.\nPlease verify the correct directory name was given.");
    FileDialogOptions options;
    options.filters.AddTextTypes();
    options.default_extension = L"txt";
    const struct {
        FileDialog::Kind kind;
        QString typed;
        std::filesystem::path chosen; // empty: refused, with the message
        QString message;
    } cases[] = {
        {FileDialog::kChooseFolder, QString::fromUtf8("sub/Grüße"), deeper, {}},
        {FileDialog::kChooseFolder, Q(deeper) + u'/', deeper, {}},
        {FileDialog::kChooseFolder, QStringLiteral("sub/a b.txt"), {}, QStringLiteral("sub/a b.txt") + no_folder},
        {FileDialog::kOpen, QStringLiteral("sub/../sub/a b.txt"), folder / "sub" / "a b.txt", {}},
        {FileDialog::kOpen, QStringLiteral("sub/none.txt"), {}, QStringLiteral("sub/none.txt") + missing},
        {FileDialog::kOpen, QStringLiteral("none/a b.txt"), {},
            QString::fromUtf8(
                "\u201Cnone/a b.txt\u201D cannot be used: the folder \u201Cnone\u201D cannot be opened.\n")
                + reason(ENOENT)},
        {FileDialog::kSave, QStringLiteral("notes.txt/x"), {},
            QString::fromUtf8("\u201Cnotes.txt/x\u201D cannot be used: the folder \u201Cnotes.txt\u201D cannot be "
                              "opened.\n")
                + reason(ENOTDIR)},
        {FileDialog::kSave, QStringLiteral("none/"), {},
            QString::fromUtf8("\u201Cnone/\u201D cannot be used: the folder \u201Cnone\u201D cannot be opened.\n")
                + reason(ENOENT)},
        {FileDialog::kSave, Q(deeper) + QStringLiteral("/new"), deeper / "new.txt", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        told.clear();
        ModalPlayer player([&](QFileDialog* dialog) {
            dialog->setDirectory(Q(folder));
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            // Typed, so into a field that has the keyboard: the dialog puts
            // an item selected in its list into a field that has not.
            ASSERT_TRUE(TakeKeyboard(dialog, edit));
            edit->setText(c.typed);
            static_cast<QDialog*>(dialog)->accept(); // the user's button, with the dialog's own checks
            if (c.chosen.empty()) {
                EXPECT_TRUE(dialog->isVisible());
                EXPECT_EQ(edit->text(), c.typed);
                dialog->reject();
            }
        });
        FileDialog dialog;
        dialog.Init(c.kind);
        FileDialogResult result;
        EXPECT_EQ(dialog.Run(result, nullptr, &options), !c.chosen.empty());
        if (!c.chosen.empty())
            EXPECT_EQ(result.first, c.chosen);
        EXPECT_EQ(told, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

// A folder picked in the list after a name was typed is what the dialog's
// button opens, as the dialog's own reading has it; the name stays, and
// the next press saves it in that folder.
TEST_F(QtFileChooserTest, AFolderPickedAfterTheTypingIsOpened)
{
    qtpeer::QtFileChooser chooser;
    FileDialogOptions options;
    options.filters.AddTextTypes();
    options.default_extension = L"txt";
    ModalPlayer player([&](QFileDialog* dialog) {
        dialog->setDirectory(Q(folder));
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        ASSERT_TRUE(edit && list);
        edit->setText(QStringLiteral("kept"));
        Listed(*dialog, folder, 4);
        QModelIndex sub;
        for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
            if (list->model()->index(r, 0, list->rootIndex()).data().toString() == QStringLiteral("sub"))
                sub = list->model()->index(r, 0, list->rootIndex());
        ASSERT_TRUE(sub.isValid());
        list->setFocus();
        list->selectionModel()->select(sub, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        static_cast<QDialog*>(dialog)->accept();
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->directory().absolutePath(), Q(folder / "sub"));
        EXPECT_EQ(edit->text(), QStringLiteral("kept"));
        static_cast<QDialog*>(dialog)->accept();
    });
    SaveFileDialog dialog;
    FileDialogResult result;
    ASSERT_TRUE(dialog.Run(result, nullptr, &options));
    EXPECT_EQ(result.first, folder / "sub" / "kept.txt");
}

// A name typed without the dialog's extension is saved with it, and the
// dialog's replace question is asked about that file, not the name as typed.
TEST_F(QtFileChooserTest, ATypedNameWithoutTheExtensionGetsIt)
{
    FileDialogOptions options;
    options.filters.AddType(Code("pQlt"), nullptr, kFilterAppend);
    options.filters.AddAllFiles(kFilterAppend);
    options.default_extension = L"qlt";
    options.save_name = L"Untitled.qlt";
    struct Case {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"demo", "demo.qlt"},
        {"demo.qlt", "demo.qlt"},
        {"DEMO.QLT", "DEMO.QLT"},
        // A dot of the name's own is no extension of this dialog's.
        {"my.project", "my.project.qlt"},
        {"notes.txt", "notes.txt.qlt"},
        {"Intro v1.2", "Intro v1.2.qlt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        InspectingChooser chooser([&](QFileDialog& dialog, const FileChooserRequest&) {
            dialog.setDirectory(Q(folder));
            dialog.selectFile(QString::fromUtf8(c.typed));
        });
        SaveFileDialog dialog;
        FileDialogResult result;
        ASSERT_TRUE(dialog.Run(result, nullptr, &options));
        EXPECT_EQ(result.first, folder / c.saved);
    }

    // The whole run: "demo" typed where demo.qlt exists asks about
    // demo.qlt, and "Intro v1.2" about "Intro v1.2.qlt".
    for (const char* name : {"demo", "Intro v1.2"}) {
        SCOPED_TRACE(name);
        const std::string file = std::string(name) + ".qlt";
        std::ofstream(folder / file) << "an older project";
        qtpeer::QtFileChooser chooser;
        QString question;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            answer.stop();
            question = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        ModalPlayer player([&](QFileDialog* dialog) {
            dialog->setDirectory(Q(folder));
            if (QWidget* focused = dialog->focusWidget())
                focused->clearFocus();
            dialog->selectFile(QString::fromUtf8(name));
            answer.start();
            static_cast<QDialog*>(dialog)->accept(); // the user's Save, with the dialog's own checks
        });
        SaveFileDialog dialog;
        FileDialogResult result;
        ASSERT_TRUE(dialog.Run(result, nullptr, &options));
        EXPECT_EQ(result.first, folder / file);
        EXPECT_TRUE(question.contains(QString::fromStdString(file))) << question.toStdString();
    }

    // Opened again, the project's own format lists them.
    QStringList listed;
    InspectingChooser open([&](QFileDialog& opening, const FileChooserRequest&) {
        opening.setDirectory(Q(folder));
        listed = Listed(opening, folder, 6);
        opening.selectFile(QStringLiteral("demo.qlt"));
    });
    OpenFileDialog opening;
    FileDialogResult result;
    ASSERT_TRUE(opening.Run(result, nullptr, &options));
    EXPECT_EQ(listed, (QStringList{"demo.qlt", "Intro v1.2.qlt", "sub"}));
}

// A message or question of the dialog that names a long path shows it as
// every message and question does: a path of 200 characters, "Gr\u00fc\u00dfe"
// among them and one of its names longer than the text's box, breaks where
// the box ends, no line runs past the box's edge, the whole text shows
// without scrolling, the box stays within the screen, and the words can be
// selected with the mouse. So does the replace question about a file of a
// long name picked in the list after another name was typed, which the
// dialog's own reading asks.
TEST_F(QtFileChooserTest, AMessageNamingALongPathShowsItWholeWithinTheScreen)
{
    const std::optional<std::filesystem::path> long_folder = LongFolder(folder, 200);
    if (!long_folder)
        GTEST_SKIP() << "the temporary folder's path leaves no room for a folder of 200 characters";
    const std::filesystem::path deep = *long_folder;
    ASSERT_EQ(Q(deep).size(), 200);
    std::filesystem::create_directories(deep);
    std::ofstream(deep / "old.txt") << "x";
    const std::string long_name = "Gr\u00fc\u00dfe " + std::string(235, 'o') + ".txt";
    std::ofstream(folder / long_name) << "x";
    const std::filesystem::path missing = folder / ("Fehlt Gr\u00fc\u00dfe " + std::string(170, 'o'));
    struct Seen {
        QString text;
        bool wrapped = false; // shown in a box that wraps, not the label
        bool whole = false;
        bool within = true; // every line inside the box
        bool inside_screen = false;
        bool selectable = false;
    };
    std::vector<Seen> seen;
    QTimer boxes;
    boxes.setInterval(20);
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QCoreApplication::processEvents();
        Seen look;
        look.text = box->text();
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        for (auto* text : box->findChildren<QTextEdit*>()) {
            if (!text->isVisible() || text->toPlainText() != box->text())
                continue;
            look.wrapped = !(label && label->isVisible());
            const int width = text->viewport()->width();
            for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next())
                for (int i = 0; b.layout() && i < b.layout()->lineCount(); ++i) {
                    const QTextLine line = b.layout()->lineAt(i);
                    look.within = look.within && line.x() + line.naturalTextWidth() <= width;
                }
            look.whole = text->verticalScrollBar()->maximum() == 0
                && std::ceil(text->document()->size().height()) <= text->viewport()->height();
            look.selectable = text->textInteractionFlags() & Qt::TextSelectableByMouse;
        }
        QScreen* screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
        look.inside_screen = screen->availableGeometry().contains(box->frameGeometry());
        seen.push_back(look);
        box->button(box->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok)->click();
    });
    boxes.start();
    const QString refused
        = QString::fromUtf8("\u201C%1\u201D cannot be used: the folder \u201C%2\u201D cannot be opened.\n")
        + QString::fromLocal8Bit(std::strerror(ENOENT)) + u'.';
    const struct {
        const char* what;
        FileDialog::Kind kind;
        QString typed; // empty: a file of the long name picked in the list
        QString message;
    } cases[] = {
        {"a path through a folder that is not there", FileDialog::kOpen, Q(missing / "x.txt"),
            refused.arg(Q(missing / "x.txt"), Q(missing))},
        {"a file that is not there", FileDialog::kOpen, Q(deep / "none.txt"),
            Q(deep / "none.txt") + QStringLiteral("\nFile not found.\nPlease verify the correct file name was given.")},
        {"a file that is there, typed", FileDialog::kSave, Q(deep / "old.txt"),
            Q(deep / "old.txt") + QStringLiteral(" already exists.\nDo you want to replace it?")},
        {"a file that is there, picked after another name was typed", FileDialog::kSave, {},
            QString::fromStdString(long_name) + QStringLiteral(" already exists.\nDo you want to replace it?")},
    };
    FileDialogOptions options;
    options.filters.AddTextTypes();
    options.default_extension = L"txt";
    qtpeer::QtFileChooser chooser;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        ModalPlayer player([&](QFileDialog* dialog) {
            dialog->setDirectory(Q(folder));
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            ASSERT_TRUE(TakeKeyboard(dialog, edit));
            if (!c.typed.isEmpty()) {
                edit->setText(c.typed);
            } else {
                edit->setText(QStringLiteral("kept"));
                auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
                ASSERT_NE(list, nullptr);
                Listed(*dialog, folder, 6);
                QModelIndex picked;
                for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
                    if (list->model()->index(r, 0, list->rootIndex()).data().toString().toStdString() == long_name)
                        picked = list->model()->index(r, 0, list->rootIndex());
                ASSERT_TRUE(picked.isValid());
                list->selectionModel()->select(picked, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            }
            static_cast<QDialog*>(dialog)->accept(); // the user's button, with the dialog's own checks
            EXPECT_TRUE(dialog->isVisible());
            dialog->reject();
        });
        FileDialog dialog;
        dialog.Init(c.kind);
        FileDialogResult result;
        EXPECT_FALSE(dialog.Run(result, nullptr, &options));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, c.message);
        EXPECT_TRUE(seen[0].wrapped);
        EXPECT_TRUE(seen[0].whole);
        EXPECT_TRUE(seen[0].within);
        EXPECT_TRUE(seen[0].inside_screen);
        EXPECT_TRUE(seen[0].selectable);
    }
}

} // namespace
