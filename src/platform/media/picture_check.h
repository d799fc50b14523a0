// Whether a file can serve as a picture: what a build asks of a background
// picture or an installer's splash before it draws one, and what choosing
// such a picture asks at once, so that a picture the build could not read
// is refused where it is chosen.
#pragma once

#include <cstdint>
#include <string>

// Empty when the file at the path (native, UTF-8) is an ordinary file of
// 1 to maxBytes bytes whose first frame the media libraries open and
// draw, whole (a JPEG cut short is not) and quickly (no larger than
// QtMovie::kMaxDecodedPixels as decoded, no side longer than
// QtMovie::kMaxDimension); otherwise why not, as a sentence: the system's
// reason where the file cannot be opened, else what is wrong with it (its
// size, a kind of picture or of JPEG that cannot be read, or damage).
std::wstring PictureProblem(const std::string& native, std::uint64_t maxBytes);
