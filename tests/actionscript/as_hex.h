#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Bytes as upper-case hex pairs separated by blanks, the form the expected
// values are written in.
inline std::string Hex(const std::uint8_t* bytes, std::size_t size)
{
    std::string out;
    char pair[4];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        if (!out.empty())
            out += ' ';
        out += pair;
    }
    return out;
}

inline std::string Hex(const std::vector<std::uint8_t>& bytes) { return Hex(bytes.data(), bytes.size()); }

// Expected values may be split over lines and groups; only the pairs count.
inline std::string Tidy(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string out;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        if (!out.empty())
            out += ' ';
        out += digits.substr(i, 2);
    }
    return out;
}
