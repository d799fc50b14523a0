/*
 * Keeps one failure flag and one reason for the whole process, so exports must not overlap.
 */
#include "fla_writers/fla_writer_status.h"

#include "fla/fla_class_tags.h"

namespace {
bool failed = false;
std::string error;
} // namespace

void FlaWriterFail(const std::string& reason)
{
    if (failed)
        return;
    failed = true;
    error = reason;
}

bool FlaWriterFailed() { return failed; }

// Refers to the shared string itself, so copy the text if it must outlast the next reset.
const std::string& FlaWriterError() { return error; }

void ResetFlaWriterStatus()
{
    failed = false;
    error.clear();
}

bool CheckFlaClassIndex(std::uint32_t index)
{
    if (index <= kFlaMaxClassIndex)
        return true;
    FlaWriterFail("too many classes and objects in one stream for a class reference, which names at most "
        + std::to_string(kFlaMaxClassIndex));
    return false;
}
