// What a run (an export, a publish) left out of what it made, or left
// behind beside it, while it went on: a background picture it could not
// read, an installer's read-me that is gone, an old bundle that could not be
// removed in full. The run still succeeds, and its closing message names
// each one. A collection lives as long as the run; whatever is told while it
// lives, on its thread, is kept, so the code that leaves something out needs
// no way back to the run that asked for it.
#pragma once

#include <string>
#include <vector>

class RunNotes {
public:
    RunNotes();
    ~RunNotes();
    RunNotes(const RunNotes&) = delete;
    RunNotes& operator=(const RunNotes&) = delete;

    // Every collection alive on this thread keeps the note; a note told
    // again (a movie built twice in one run) is kept once.
    static void Tell(const std::wstring& note);
    // The message of the collection made last on this thread, with every
    // note it kept after it, each on a line of its own; the message alone
    // when there is no collection or no note.
    static std::wstring AddedTo(const std::wstring& message);

    const std::vector<std::wstring>& Notes() const { return notes_; }

private:
    RunNotes* outer_;
    std::vector<std::wstring> notes_;
};
