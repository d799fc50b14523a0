/*
 * Chooses which file chooser answers: the installed one, or a shared scripted one that replays
 * queued answers.
 */
#include "platform/toolbox/file_chooser.h"

namespace toolbox {

namespace {
FileChooser* installed = nullptr;
} // namespace

OSStatus ScriptedFileChooser::Run(const FileChooserRequest& request, FileChooserReply* reply)
{
    ++runs;
    if (answers_.empty())
        return userCanceledErr;
    // Taken off the queue before it runs, so an answer may itself queue or clear answers.
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer(request, reply);
}

void SetFileChooser(FileChooser* chooser) { installed = chooser; }

FileChooser& GetFileChooser() { return installed ? *installed : ScriptedChooser(); }

ScriptedFileChooser& ScriptedChooser()
{
    static ScriptedFileChooser chooser;
    return chooser;
}

} // namespace toolbox
