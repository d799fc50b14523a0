#pragma once
// Where this checkout keeps its sources and its build, and the folder of the
// test program's own data. The paths are compiled into one small file of
// each test program's build, never into the compile line of every test
// file: checkouts in other folders then compile the same test files alike
// and share them through the compiler cache.

const char* QuilletSourceDir();
const char* QuilletBinaryDir();
const char* QuilletTestDataDir();

#define QUILLET_SOURCE_DIR (QuilletSourceDir())
#define QUILLET_BINARY_DIR (QuilletBinaryDir())
#define QUILLET_TEST_DATA_DIR (QuilletTestDataDir())
