// The toolbox's file chooser as a Qt file dialog. Qt's own name filters
// stay open; which items the dialog lists is asked of the request, so the
// application's rules decide, and each pick in the format pop-up is
// reported back to the request.
#pragma once

#include <string>

#include "platform/toolbox/file_chooser.h"

class QFileDialog;

namespace qtpeer {

class QtFileChooser : public toolbox::FileChooser {
public:
    // Installs itself into the toolbox; destroying it puts the scripted one back.
    QtFileChooser();
    ~QtFileChooser() override;
    QtFileChooser(const QtFileChooser&) = delete;
    QtFileChooser& operator=(const QtFileChooser&) = delete;
    toolbox::OSStatus Run(const toolbox::FileChooserRequest& request, toolbox::FileChooserReply* reply) override;
};

// The two halves of Run, apart so that they can be checked without a modal
// dialog: the dialog set up for the request (which must outlive it), and
// the reply read from a dialog the user accepted.
void PrepareFileDialog(QFileDialog& dialog, const toolbox::FileChooserRequest& request);
// Puts ".suffix" on the name typed into a save dialog when the file it
// names does not end in it (in either case); the dialog's Save does it.
void CompleteSaveName(QFileDialog& dialog, const std::wstring& suffix);
void ReadFileDialogReply(const QFileDialog& dialog, toolbox::FileChooserKind kind, toolbox::FileChooserReply* reply);

} // namespace qtpeer
