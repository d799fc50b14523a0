#pragma once
// Rewrites a JPEG file held in memory so that only what a decoder needs
// remains: frame headers, tables, restart interval and the scan with its
// image data, behind a fresh JFIF header. Application sections (APP0 to
// APP15), comments and other optional sections are dropped.
#include <cstddef>
#include <cstdint>
#include <vector>

struct JpegSection {
    int32_t type = 0; // the marker code, or kJpegImageData
    std::vector<uint8_t> data; // from the two length bytes on, or the image data
};

constexpr int32_t kJpegImageData = 0x123;

// The caller's storage for the section table; reset at the start of every
// rewrite and emptied at its end.
struct JpegSectionTable {
    static constexpr size_t kMaxSections = 100;
    std::vector<JpegSection> sections;
    bool haveImage = false;
};

// Returns a new[] array with the rewritten JPEG and sets outLength (when
// given), or null when the input cannot be split into sections: it does not
// start with FF D8, a section is malformed or runs past the end, an EOI comes
// before the scan, there is no image data, or the table would need more than
// 100 entries. Every read is checked against the end of the input.
uint8_t* StripJpegMetadata(JpegSectionTable* context, const uint8_t* bytes, size_t length, size_t* outLength);
uint8_t* StripJpegMetadata(const uint8_t* bytes, size_t length, size_t* outLength);
