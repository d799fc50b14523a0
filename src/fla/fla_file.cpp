/*
 * Destroying the file object closes the compound file it owns.
 */
#include "fla/fla_file.h"

FlaFile::~FlaFile() { compound_file.Close(); }
