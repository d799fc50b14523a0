// A folder whose path is exactly as long as a test asks, under the test's
// own temporary folder, wherever that lies: the name "Grüße " and as many
// o's as the parent's path leaves room for. On a short temporary folder the
// o's make a name longer than any message's box; on a long one the
// parent's own path is the word that runs past it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The path of `length` characters (not bytes), or none where the parent's
// path leaves no room for the name with one o at least.
inline std::optional<std::filesystem::path> LongFolder(const std::filesystem::path& parent, std::size_t length)
{
    const std::string stem = "Gr\u00fc\u00dfe ";
    const std::string base = (parent / stem).string();
    std::size_t characters = 0;
    for (const unsigned char c : base)
        characters += (c & 0xC0) != 0x80;
    if (characters >= length)
        return std::nullopt;
    return parent / (stem + std::string(length - characters, 'o'));
}
