#include "fla_writers/fla_writer_status.h"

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

const std::string& FlaWriterError() { return error; }

void ResetFlaWriterStatus()
{
    failed = false;
    error.clear();
}

std::uint8_t FlaClassIndexByte(std::uint32_t index)
{
    if (index > 0xFF)
        FlaWriterFail("too many classes and objects in one stream for a one-byte class reference");
    return static_cast<std::uint8_t>(index);
}
