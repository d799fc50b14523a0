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

// The dialog reads a typed text that holds a double quote as a list of
// quoted names and one with a slash as a path into another folder; a name
// typed into a dialog of one file is one name in the folder it shows, of
// whatever letters. True when the text was such a name and the dialog has
// done with it: taken it (and ended), opened the folder it names, or
// refused it with a message; false leaves the text to the dialog's own
// reading, which for every other text is that one name.
bool TakeTypedName(QFileDialog& dialog, const FileChooserRequest& request)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit || request.allow_multiple)
        return false;
    QString name = edit->text();
    const bool quoted = name.contains(u'"');
    if (!quoted && !name.contains(u'/'))
        return false;
    const QDir shown = dialog.directory();
    if (name.contains(u'/')) {
        // A path to a folder opens the folder, as the folder's name does.
        if (!quoted && QFileInfo(shown, name).isDir())
            return false;
        QMessageBox::warning(&dialog, dialog.windowTitle(),
            QStringLiteral("\u201C%1\u201D cannot be used as a file name: a file name is one name, without "
                           "\u201C/\u201D.")
                .arg(name));
        return true;
    }
    QString file = shown.absoluteFilePath(name);
    const bool folder = QFileInfo(file).isDir();
    if (request.kind == FileChooserKind::ChooseFolder) {
        if (!folder) {
            QMessageBox::warning(&dialog, dialog.windowTitle(),
                QFileDialog::tr("%1\nDirectory not found.\nPlease verify the correct directory name was given.")
                    .arg(name));
            return true;
        }
    } else if (folder) {
        dialog.setDirectory(file);
        edit->clear();
        return true;
    } else if (request.kind == FileChooserKind::Open) {
        if (!QFileInfo::exists(file)) {
            QMessageBox::warning(&dialog, dialog.windowTitle(),
                QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.").arg(name));
            return true;
        }
    } else {
        // The extension goes on before the question about replacing a file,
        // so that the question names the file to be written.
        const QString ending = QStringLiteral(".") + ToQ(request.default_suffix);
        if (!request.default_suffix.empty() && !name.endsWith(ending, Qt::CaseInsensitive)) {
            name += ending;
            file = shown.absoluteFilePath(name);
            edit->setText(name);
        }
        if (QFileInfo(file).isDir()) {
            dialog.setDirectory(file);
            edit->clear();
            return true;
        }
        if (QFileInfo::exists(file) && !dialog.testOption(QFileDialog::DontConfirmOverwrite)
            && QMessageBox::warning(&dialog, dialog.windowTitle(),
                   QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(name),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                != QMessageBox::Yes)
            return true;
    }
    dialog.setProperty(kTypedFile, file);
    dialog.QDialog::accept();
    return true;
}

// The dialog's own reading of a typed quote selects the files of other
// names, or none, in its list, and its Open or Save button follows that
// selection; the list selects the one file the typed name names instead.
void SelectTypedName(QFileDialog& dialog, const QString& name)
{
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(dialog.proxyModel());
    auto* files = proxy ? qobject_cast<QFileSystemModel*>(proxy->sourceModel()) : nullptr;
    if (!name.contains(u'"') || name.contains(u'/') || !list || !list->selectionModel() || !files)
        return;
    const QModelIndex row = proxy->mapFromSource(files->index(dialog.directory().absoluteFilePath(name)));
    if (row.isValid())
        list->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        list->selectionModel()->clearSelection();
}

// Runs the request's dialog; a save puts the request's extension on a
// typed name that does not end in it before the dialog's own checks, so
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
        if (request_.kind == FileChooserKind::Save)
            CompleteSaveName(*this, request_.default_suffix);
        QFileDialog::accept();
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
        QObject::connect(
            edit, &QLineEdit::textChanged, &dialog, [&dialog](const QString& name) { SelectTypedName(dialog, name); });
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
