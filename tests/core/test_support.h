#pragma once
// A scratch folder per test, removed afterwards, plus small file helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/path.h"
#include "environment_for.h"

class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Absolute path inside the scratch folder (relative text, "/" separated).
    Path At(const std::wstring& relative) const;
    std::string NativeAt(const std::wstring& relative) const;
    void WriteFile(const std::wstring& relative, const std::string& bytes) const;
    std::string ReadFile(const std::wstring& relative) const;
    bool ExistsAt(const std::wstring& relative) const;

    std::wstring root_; // ends without "/"
};

std::string ReadNative(const std::string& native);
// Runs a program (no shell) and returns its exit status; output discarded.
int RunProgram(const std::vector<std::string>& argv);
