#include "platform/qt/qt_file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QVariant>
#include <QWidget>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/qt/wrapping_text.h"

namespace qtpeer {

using namespace toolbox;

namespace {

QString ToQ(const std::wstring& text) { return QString::fromStdWString(text); }

std::filesystem::path ToPath(const QString& file)
{
    // File names are bytes on Linux; Qt hands them back as text.
    const QByteArray bytes = QFile::encodeName(file);
    return std::filesystem::path(std::string(bytes.constData(), size_t(bytes.size())));
}

// Asks the request which items the dialog lists.
class ShowFilter : public QSortFilterProxyModel {
public:
    ShowFilter(const FileChooserRequest& request, QObject* parent)
        : QSortFilterProxyModel(parent)
        , request_(request)
    {
    }
    void Refresh() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files || !request_.show)
            return true;
        QModelIndex index = files->index(row, 0, parent);
        return request_.show(ToPath(files->filePath(index)), files->isDir(index));
    }

private:
    const FileChooserRequest& request_;
};

// Where the dialog keeps the file it took by a typed name of its own
// reading, for the reply.
constexpr char kTypedFile[] = "quillet_typed_file";

// The item a text typed into a dialog of one file or folder names: a whole
// path as it stands, any other text inside the folder shown; a first part
// "~" is the home folder, as in a shell, unless the folder shown holds an
// item of that name. "." and ".." step by name, as the dialog's own path
// field does; every other letter, a double quote or a star too, is a
// letter of a name. The dialog's own reading is not used: it takes a text
// with a quote for a list of names, and it looks for a typed name in the
// program's working folder rather than the one shown, which puts a save's
// extension on the name of a folder there instead of opening it.
QString TypedPath(const QDir& shown, const QString& typed)
{
    QString path = typed;
    if (typed.section(u'/', 0, 0) == QStringLiteral("~")) {
        const QFileInfo own(shown, QStringLiteral("~"));
        if (!own.exists() && !own.isSymLink())
            path = QDir::homePath() + typed.mid(1);
    }
    return QDir::cleanPath(shown.absoluteFilePath(path));
}

// True when the typed text can only name a folder: it ends in "/", "." or
// "..".
bool NamesAFolder(const QString& typed)
{
    const QString last = typed.section(u'/', -1);
    return last.isEmpty() || last == QStringLiteral(".") || last == QStringLiteral("..");
}

// The file or folder the dialog takes for the typed text: what it names,
// and in a save a file whose name does not end in the dialog's extension
// gets it (a folder of the name opens instead, as in Open).
QString TypedTarget(const QFileDialog& dialog, const FileChooserRequest& request, const QString& typed)
{
    const QString path = TypedPath(dialog.directory(), typed);
    if (request.kind != FileChooserKind::Save || request.default_suffix.empty() || NamesAFolder(typed)
        || QFileInfo(path).isDir())
        return path;
    const QString ending = QStringLiteral(".") + ToQ(request.default_suffix);
    return QFileInfo(path).fileName().endsWith(ending, Qt::CaseInsensitive) ? path : path + ending;
}

// The row of the dialog's list that shows the item; none when the item is
// not listed in the folder shown.
QModelIndex ShownRow(const QFileDialog& dialog, const QString& path)
{
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(dialog.proxyModel());
    auto* files = proxy ? qobject_cast<QFileSystemModel*>(proxy->sourceModel()) : nullptr;
    if (!list || !files)
        return {};
    const QModelIndex row = proxy->mapFromSource(files->index(path));
    return row.isValid() && row.parent() == list->rootIndex() ? row : QModelIndex();
}

// The list's selection stands for the typed text while it holds nothing
// but the row of the item the text names. A folder clicked in the list
// after the typing leaves the name as it is, and the dialog's button then
// opens that folder, as the dialog's own reading does.
bool SelectionFollowsText(const QFileDialog& dialog, const FileChooserRequest& request, const QString& typed)
{
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!list || !list->selectionModel())
        return true;
    const QModelIndex row = ShownRow(dialog, TypedTarget(dialog, request, typed));
    for (const QModelIndex& selected : list->selectionModel()->selectedRows())
        if (selected != row)
            return false;
    return true;
}

// Shows the folder, with nothing selected or typed, for a name in it.
void OpenFolder(QFileDialog& dialog, QLineEdit& edit, const QString& folder)
{
    dialog.setDirectory(folder);
    if (auto* list = dialog.findChild<QListView*>(QStringLiteral("listView")); list && list->selectionModel())
        list->selectionModel()->clearSelection();
    edit.clear();
}

// A typed path through a folder that is not there names no file; the
// message gives the system's reason, which tells a missing folder from a
// file in its place or one the user may not look into.
void RefuseFolder(QFileDialog& dialog, const QString& typed, const QString& folder_typed, const QString& folder)
{
    std::error_code error;
    const bool there = std::filesystem::is_directory(ToPath(folder + QStringLiteral("/.")), error);
    QString reason = !there && error ? QString::fromLocal8Bit(error.message().c_str()) : QString();
    if (!reason.isEmpty() && !reason.endsWith(u'.'))
        reason += u'.';
    Warn(&dialog, dialog.windowTitle(),
        QStringLiteral("\u201C%1\u201D cannot be used: the folder \u201C%2\u201D cannot be opened.\n%3")
            .arg(typed, folder_typed, reason)
            .trimmed());
}

// Reads the typed text of a dialog of one file or folder as the name or
// path of one item (see TypedPath). True when the dialog has done with it:
// taken the item (and ended), opened the folder it names, or refused it
// with a message; false leaves it to the dialog's own reading, when nothing
// is typed or the list's selection stands for another item.
bool TakeTypedName(QFileDialog& dialog, const FileChooserRequest& request)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit || request.allow_multiple)
        return false;
    QString typed = edit->text();
    if (typed.isEmpty() || !SelectionFollowsText(dialog, request, typed))
        return false;
    QString file = TypedPath(dialog.directory(), typed);
    if (QFileInfo(file).isDir()) {
        // A folder's name chooses it in a folder dialog and opens it in
        // the others, whose dialog stays up for a file in it.
        if (request.kind != FileChooserKind::ChooseFolder) {
            OpenFolder(dialog, *edit, file);
            return true;
        }
    } else if (request.kind == FileChooserKind::ChooseFolder) {
        Warn(&dialog, dialog.windowTitle(),
            QFileDialog::tr("%1\nDirectory not found.\nPlease verify the correct directory name was given.")
                .arg(typed));
        return true;
    } else if (NamesAFolder(typed)) {
        QString folder_typed = typed;
        if (folder_typed.size() > 1 && folder_typed.endsWith(u'/'))
            folder_typed.chop(1);
        RefuseFolder(dialog, typed, folder_typed, file);
        return true;
    } else {
        const qsizetype slash = typed.lastIndexOf(u'/');
        const QString folder = QFileInfo(file).absolutePath();
        if (slash >= 0 && !QFileInfo(folder).isDir()) {
            RefuseFolder(dialog, typed, slash == 0 ? QStringLiteral("/") : typed.left(slash), folder);
            return true;
        }
        if (request.kind == FileChooserKind::Open) {
            if (!QFileInfo::exists(file)) {
                Warn(&dialog, dialog.windowTitle(),
                    QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.").arg(typed));
                return true;
            }
        } else {
            // The extension goes on before the question about replacing a
            // file, so that the question names the file to be written.
            const QString target = TypedTarget(dialog, request, typed);
            if (target != file) {
                typed += target.mid(file.size());
                file = target;
                edit->setText(typed);
            }
            if (QFileInfo(file).isDir()) {
                OpenFolder(dialog, *edit, file);
                return true;
            }
            if (QFileInfo::exists(file) && !dialog.testOption(QFileDialog::DontConfirmOverwrite)
                && Warn(&dialog, dialog.windowTitle(),
                       QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(typed),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                    != QMessageBox::Yes)
                return true;
        }
    }
    dialog.setProperty(kTypedFile, file);
    dialog.QDialog::accept();
    return true;
}

// The dialog's own reading of a typed text selects in its list the files
// of other names (from a quote), or of the name in the program's working
// folder, and its Open or Save button follows that selection; the list
// selects the one item the typed text names instead, or nothing when that
// item is not listed.
void SelectTypedName(QFileDialog& dialog, const FileChooserRequest& request, const QString& typed)
{
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (typed.isEmpty() || !list || !list->selectionModel())
        return;
    const QModelIndex row = ShownRow(dialog, TypedTarget(dialog, request, typed));
    if (row.isValid())
        list->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        list->selectionModel()->clearSelection();
}

// Runs the request's dialog. A typed text is read as the name or path of
// one item (TakeTypedName); what is left to the dialog's own reading gets,
// in a save, the request's extension before the dialog's own checks, so
// that the question about replacing a file names the file to be written.
class ChooserDialog : public QFileDialog {
public:
    ChooserDialog(QWidget* parent, const FileChooserRequest& request)
        : QFileDialog(parent)
        , request_(request)
    {
    }
    void accept() override
    {
        if (TakeTypedName(*this, request_))
            return;
        if (request_.kind != FileChooserKind::Save) {
            QFileDialog::accept();
            return;
        }
        CompleteSaveName(*this, request_.default_suffix);
        // The dialog's own question about replacing a file is asked here,
        // so that it shows as every other question does.
        const bool ask = !testOption(QFileDialog::DontConfirmOverwrite);
        const QStringList files = selectedFiles();
        if (ask && files.size() == 1) {
            const QFileInfo file(files.front());
            if (file.exists() && !file.isDir()
                && Warn(this, windowTitle(),
                       QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(file.fileName()),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                    != QMessageBox::Yes)
                return;
        }
        setOption(QFileDialog::DontConfirmOverwrite, true);
        QFileDialog::accept();
        setOption(QFileDialog::DontConfirmOverwrite, !ask);
    }

private:
    const FileChooserRequest& request_;
};

// A pop-up entry of the format's name whose pattern matches every file:
// the request does the filtering, Qt's patterns never hide anything.
QString FormatEntry(const std::wstring& name) { return ToQ(name) + QStringLiteral(" (*)"); }

} // namespace

void PrepareFileDialog(QFileDialog& dialog, const FileChooserRequest& request)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setWindowModality(Qt::ApplicationModal);
    switch (request.kind) {
    case FileChooserKind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case FileChooserKind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.allow_multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        break;
    case FileChooserKind::ChooseFolder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    // After the modes, which set the buttons' own texts.
    if (!request.title.empty())
        dialog.setWindowTitle(ToQ(request.title));
    // The prompt stands where the dialog says where it looks.
    if (!request.message.empty())
        dialog.setLabelText(QFileDialog::LookIn, ToQ(request.message));
    if (!request.action_label.empty())
        dialog.setLabelText(QFileDialog::Accept, ToQ(request.action_label));
    if (!request.cancel_label.empty())
        dialog.setLabelText(QFileDialog::Reject, ToQ(request.cancel_label));
    auto* filter = new ShowFilter(request, &dialog);
    dialog.setProxyModel(filter);
    QStringList formats, names;
    for (const std::wstring& name : request.formats) {
        formats << FormatEntry(name);
        names << ToQ(name);
    }
    if (!formats.isEmpty())
        dialog.setNameFilters(formats);
    // The folder first: a name is chosen inside it.
    if (!request.folder.empty())
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(request.folder.string())));
    // Set after the filters: choosing them must not touch the name.
    if (request.kind == FileChooserKind::Save && !request.save_name.empty())
        dialog.selectFile(ToQ(request.save_name));
    // The dialog puts it on the name before its own replace question, so
    // that the question is asked about the file that will be written.
    if (request.kind == FileChooserKind::Save)
        dialog.setDefaultSuffix(ToQ(request.default_suffix));
    // After the dialog's own handling of a typed text, which it connected
    // first.
    if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); edit && !request.allow_multiple)
        QObject::connect(edit, &QLineEdit::textChanged, &dialog,
            [&dialog, &request](const QString& typed) { SelectTypedName(dialog, request, typed); });
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, &request, filter, formats, names](const QString& entry) {
            if (request.format_chosen) {
                // The pop-up shows the names alone (the patterns are hidden)
                // and a pick hands over what it shows.
                int32_t index = int32_t(formats.indexOf(entry));
                if (index < 0)
                    index = int32_t(names.indexOf(entry));
                if (request.kind == FileChooserKind::Save) {
                    // The name as typed, and back as the request leaves it.
                    const QStringList typed = dialog.selectedFiles();
                    std::wstring name
                        = typed.isEmpty() ? std::wstring() : QFileInfo(typed.front()).fileName().toStdWString();
                    const std::wstring before = name;
                    request.format_chosen(index, &name);
                    if (name != before)
                        dialog.selectFile(ToQ(name));
                } else {
                    request.format_chosen(index, nullptr);
                }
            }
            filter->Refresh();
        });
}

void CompleteSaveName(QFileDialog& dialog, const std::wstring& suffix)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QStringList files = dialog.selectedFiles();
    if (suffix.empty() || !edit || edit->text().isEmpty() || files.size() != 1)
        return;
    const QFileInfo chosen(files.front());
    // A folder's name opens the folder; the dialog's own suffix may have
    // completed the name already.
    const QString ending = QStringLiteral(".") + ToQ(suffix);
    if (chosen.isDir() || chosen.fileName().isEmpty() || chosen.fileName().endsWith(ending, Qt::CaseInsensitive))
        return;
    // The typed text keeps whatever folder it names; the list's selection,
    // which would otherwise win over it, goes.
    const QString typed = edit->text() + ending;
    dialog.selectFile(typed);
    edit->setText(typed);
}

void ReadFileDialogReply(const QFileDialog& dialog, FileChooserKind kind, FileChooserReply* reply)
{
    const QVariant typed = dialog.property(kTypedFile);
    const QStringList files = typed.isValid() ? QStringList{typed.toString()} : dialog.selectedFiles();
    for (const QString& file : files) {
        if (kind == FileChooserKind::Save) {
            // The folder and the typed name go back apart; the caller joins them.
            QFileInfo info(file);
            reply->items.push_back(ToPath(info.absolutePath()));
            reply->save_name = info.fileName().toStdWString();
        } else {
            reply->items.push_back(ToPath(file));
        }
    }
}

QtFileChooser::QtFileChooser() { SetFileChooser(this); }

QtFileChooser::~QtFileChooser() { SetFileChooser(nullptr); }

OSStatus QtFileChooser::Run(const FileChooserRequest& request, FileChooserReply* reply)
{
    QWidget* parent = IsValidWindow(request.parent) ? static_cast<QWidget*>(request.parent->peer) : nullptr;
    ChooserDialog dialog(parent, request);
    PrepareFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return userCanceledErr;
    if (reply)
        ReadFileDialogReply(dialog, request.kind, reply);
    return noErr;
}

} // namespace qtpeer
