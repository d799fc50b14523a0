/*
 * Applies a list of variable settings when built and undoes them when destroyed, so the changes
 * last as long as the object.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Sets environment variables for one test (unset for a null value) and
// puts back what they were.
class EnvironmentFor {
public:
    explicit EnvironmentFor(const std::vector<std::pair<const char*, const char*>>& values)
    {
        for (const auto& [name, value] : values) {
            const char* was = std::getenv(name);
            // The text is copied at once because the setenv below may invalidate getenv's pointer;
            // nullopt marks a variable that was unset, as distinct from an empty one.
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
