/*
 * Links a thread's live collections into a stack, newest first: each constructor pushes, each
 * destructor pops, Tell walks the whole chain and AddedTo reads only its head.
 */
#include "core/run_notes.h"

#include <algorithm>

namespace {

thread_local RunNotes* g_innermost = nullptr;

} // namespace

RunNotes::RunNotes()
    : outer_(g_innermost)
{
    g_innermost = this;
}

// Restoring outer_ is right only when collections die in reverse order of construction, on the
// thread that made them.
RunNotes::~RunNotes() { g_innermost = outer_; }

void RunNotes::Tell(const std::wstring& note)
{
    for (RunNotes* notes = g_innermost; notes && !note.empty(); notes = notes->outer_)
        if (std::find(notes->notes_.begin(), notes->notes_.end(), note) == notes->notes_.end())
            notes->notes_.push_back(note);
}

std::wstring RunNotes::AddedTo(const std::wstring& message)
{
    if (!g_innermost || g_innermost->notes_.empty())
        return message;
    // A blank line keeps the notes apart from what the message says.
    std::wstring text = message + L"\n";
    for (const std::wstring& note : g_innermost->notes_)
        text += L"\n" + note;
    return text;
}
