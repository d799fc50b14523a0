#pragma once
// The wrapper movie "_ssaver.swf": what the saver shows once it has expired,
// a black stage of 320 × 240 pixels with the expiry message in white,
// centred across and down.
#include "core/path.h"

class screen_saver;

// Writes "_ssaver.swf" into the folder and sets the record's wrapper check
// word from it (masked). False, the check word kept, when the movie could
// not be written or read back.
bool WriteWrapperMovie(screen_saver& settings, const Path& folder);
