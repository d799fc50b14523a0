/*
 * Defaults that touch no stream and return 0 unless a record overrides them.
 */
#include "swf/swf_record.h"

std::uint32_t SwfRecord::Read(SwfReader&) { return 0; }

std::uint32_t SwfRecord::Write(SwfOutStream&) const { return 0; }
