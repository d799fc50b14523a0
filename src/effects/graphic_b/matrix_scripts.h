#pragma once
// The scripts that drive "Matrix" in the player: a letter's falling column
// (first frame, step, loop back), the background column (the same without
// the letter, at a random place) and the background that copies its
// column. Each script is written once as lines of ActionScript text for a
// document and, side by side, as the action records of a movie: one group
// of records per line, the branches to labels so their offsets come from
// the encoded sizes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DoActionTag;

namespace matrixscripts {

// The numbers a build fills in: the font size in points (S), the stage
// height and width in whole pixels (H, W), the length of the random string
// (N), the passes (D), the longest column (L), the background columns (C),
// and whether the background columns stop after the passes.
struct Numbers {
    std::int64_t s = 0;
    std::int64_t h = 0;
    std::int64_t w = 0;
    std::int64_t n = 0;
    std::int64_t d = 0;
    std::int64_t l = 0;
    std::int64_t c = 0;
    bool stop_background = true;
};

// One line of a script and its records (in the action list's text form).
struct Line {
    std::wstring text;
    std::wstring records;
};

// The scripts: A, B and C of a letter's column; D, E and F of a background
// column; G of the background.
enum class Script : std::uint8_t { kA, kB, kC, kD, kE, kF, kG };

std::vector<Line> Lines(Script script, const Numbers& numbers);
// The document's text, one line each.
std::vector<std::wstring> Text(Script script, const Numbers& numbers);
// The movie's actions: the constant pool, then every line's records; null
// when the list cannot be laid out.
std::unique_ptr<DoActionTag> Actions(Script script, const Numbers& numbers);

} // namespace matrixscripts
