// Why the system refused to do something, as a sentence the user reads at
// the end of an alert: the common reasons in plain words, any other in the
// C library's own text.
#pragma once

#include <string>

// The reason for the error number (an errno value); empty for 0.
std::wstring SystemReason(int error);
// The C library's text for a reason we have no words of our own for, as a
// sentence; bytes that are not UTF-8 are shown as U+FFFD, an empty text
// names the number.
std::wstring LibraryReason(const char* text, int error);
// The message with the reason as its last line; the message alone for 0.
std::wstring WithSystemReason(const std::wstring& message, int error);

// Why a file cannot be written at the path (native, UTF-8), found by
// looking: the error number a save there meets first (a name too long, a
// missing or unwritable folder, a folder of that name, a read-only or full
// disk), or 0 when nothing is found.
int WriteProblem(const std::string& native);
// Why a save at the path failed: the error number the save itself met
// (recorded, from a WriteErrorWatch) when it met one, else WriteProblem.
int WriteFailure(int recorded, const std::string& native);

// Why the file at the path cannot be read, found by looking: the error
// number opening it for reading meets (a folder of that name counts as
// EISDIR), or 0 when it opens. Never waits on a pipe.
int ReadProblem(const std::string& native);

// Why the folder at the path cannot be used: the error number looking at
// it meets, ENOTDIR when it is no folder, or 0.
int FolderProblem(const std::string& native);
