/*
 * Cuts source text into numbered lines of words and turns single words into integers or colours.
 * SplitArtLines comes first, and its words are views into the text it was given, so that text must
 * outlive the lines. The two parse functions then take one word each and leave their output
 * untouched when they return false.
 */
#include "art_text.h"

#include <charconv>

bool SplitArtLines(std::string_view text, std::vector<ArtLine>* lines, std::string* error)
{
    // Old content is dropped even if the call fails. After a failure the list may hold the lines
    // before the bad one.
    lines->clear();
    if (text.size() > kMaxArtSourceBytes) {
        *error = "the file is larger than " + std::to_string(kMaxArtSourceBytes) + " bytes";
        return false;
    }
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Blank and comment lines are counted too, so the number matches what an editor shows.
        ++number;
        if (line.size() > kMaxArtLineLength) {
            *error
                = ArtLineError(number, "the line is longer than " + std::to_string(kMaxArtLineLength) + " characters");
            return false;
        }
        if (line.find('\0') != std::string_view::npos) {
            *error = ArtLineError(number, "the line holds a NUL character");
            return false;
        }
        // The cut comes after the length and NUL checks, so those cover comments as well. A hash
        // inside a word also starts a comment: "ab#cd" leaves "ab".
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        ArtLine parsed;
        parsed.number = number;
        std::size_t i = 0;
        while (i < line.size()) {
            // A carriage return counts as a blank, so files with CRLF line ends read the same.
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
                ++i;
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                ++i;
            if (i > start)
                parsed.words.push_back(line.substr(start, i - start));
        }
        if (!parsed.words.empty())
            lines->push_back(std::move(parsed));
    }
    return true;
}

bool ParseArtInt(std::string_view word, std::int32_t low, std::int32_t high, std::int32_t* value)
{
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // from_chars stops at the first character it cannot use, so the end has to be compared as
    // well: "12x" is refused. A number too large for 32 bits arrives as an error in ec.
    if (ec != std::errc() || end != word.data() + word.size() || v < low || v > high)
        return false;
    *value = v;
    return true;
}

bool ParseArtColour(std::string_view word, ArtColour* colour)
{
    if (word.size() != 6 && word.size() != 8)
        return false;
    // The last byte is preset to opaque and is replaced only by an eight-digit word. "FF8000"
    // gives 255, 128, 0, 255.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < word.size(); i += 2) {
        unsigned v = 0;
        const auto [end, ec] = std::from_chars(word.data() + i, word.data() + i + 2, v, 16);
        if (ec != std::errc() || end != word.data() + i + 2)
            return false;
        bytes[i / 2] = static_cast<std::uint8_t>(v);
    }
    *colour = {bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

std::string ArtLineError(int line, const std::string& message)
{
    return "line " + std::to_string(line) + ": " + message;
}
