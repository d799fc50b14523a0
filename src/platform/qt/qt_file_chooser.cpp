#include "platform/qt/qt_file_chooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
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
    for (const QString& file : dialog.selectedFiles()) {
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
