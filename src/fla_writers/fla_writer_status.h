// Why an export was refused. The record writers keep their byte-count
// results, so a value that the file format cannot hold (a class index no
// reference can name, a script or text too long for its length field) is
// noted here instead; the writer checks it before anything reaches the disk
// and then drops the whole file rather than write a wrapped value.
#pragma once

#include <string>

// Notes the first reason; later ones are kept out so the message names the
// fault that came first.
void FlaWriterFail(const std::string& reason);
bool FlaWriterFailed();
const std::string& FlaWriterError();
// Called at the start of every export (and by test fixtures).
void ResetFlaWriterStatus();

#include <cstdint>

// Whether a class reference can name this index (kFlaMaxClassIndex); when
// it cannot, the export is refused.
bool CheckFlaClassIndex(std::uint32_t index);
