// Why the system refused to do something, as a sentence the user reads at
// the end of an alert: the common reasons in plain words, any other in the
// C library's own text.
#pragma once

#include <string>

// The reason for the error number (an errno value); empty for 0.
std::wstring SystemReason(int error);
