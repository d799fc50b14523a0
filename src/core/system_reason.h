// Why the system refused to do something, as a sentence the user reads at
// the end of an alert: the common reasons in plain words, any other in the
// C library's own text.
#pragma once

#include <string>

// The reason for the error number (an errno value); empty for 0.
std::wstring SystemReason(int error);

// Why a file cannot be written at the path (native, UTF-8), found by
// looking: the error number a save there meets first (a name too long, a
// missing or unwritable folder, a folder of that name, a read-only or full
// disk), or 0 when nothing is found.
int WriteProblem(const std::string& native);
