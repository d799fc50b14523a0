// A test-only reader of timeline streams. It follows the records of either
// generation (for the elements our fixtures hold: empty shapes, text
// scripts) and keeps the stream's map of classes and objects, so every
// class reference can be checked to name a class introduced earlier in the
// same stream.
#pragma once

#include "test_support.h"

#include <string>
#include <vector>

namespace wtest {

struct WalkResult {
    bool ok = false;
    std::string error;
    // Class names in the order the stream introduced them.
    std::vector<std::string> classes;
    // Every tag read, as the class it names.
    std::vector<std::string> tags;
};

WalkResult WalkTimelineStream(const test::Bytes& stream, int generation);

} // namespace wtest
