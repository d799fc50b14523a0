// The notes of a run: what a build left out, kept once each however often
// it is told (a publish run builds its movie twice for the video), and
// named after the run's closing message; nothing is kept outside a run.
#include <gtest/gtest.h>

#include "core/run_notes.h"

TEST(RunNotesTest, ARunKeepsEachNoteOnceAndNamesThemAfterItsMessage)
{
    RunNotes::Tell(L"told before any run");
    EXPECT_EQ(RunNotes::AddedTo(L"Done."), L"Done.");
    RunNotes run;
    EXPECT_EQ(RunNotes::AddedTo(L"Done."), L"Done.");
    for (const wchar_t* note : {L"The picture \u201CGr\u00FC\u00DFe.png\u201D was left out.", L"",
             L"The read-me was left out.", L"The picture \u201CGr\u00FC\u00DFe.png\u201D was left out."})
        RunNotes::Tell(note);
    EXPECT_EQ(run.Notes(),
        (std::vector<std::wstring>{
            L"The picture \u201CGr\u00FC\u00DFe.png\u201D was left out.", L"The read-me was left out."}));
    EXPECT_EQ(RunNotes::AddedTo(L"Done."),
        L"Done.\n\nThe picture \u201CGr\u00FC\u00DFe.png\u201D was left out.\nThe read-me was left out.");
}
