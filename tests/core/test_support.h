#pragma once
// A scratch folder per test, removed afterwards, plus small file helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/path.h"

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

// Sets environment variables for one test (unset for a null value) and
// puts back what they were.
class EnvironmentFor {
public:
    explicit EnvironmentFor(const std::vector<std::pair<const char*, const char*>>& values)
    {
        for (const auto& [name, value] : values) {
            const char* was = std::getenv(name);
            saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~EnvironmentFor()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
