// Bitmap and sound media of an FLA document: each has its data (the bytes
// of its own "Media %d" stream) and a record in the document's record list.
#pragma once

#include "fla/fla_archive.h"
#include "fla/fla_value_records.h"

#include <cstdint>
#include <string>
#include <vector>

class FlaBitmap {
public:
    static constexpr std::uint8_t kJpeg = 2;
    static constexpr std::uint8_t kJpegToo = 0;
    static constexpr std::uint8_t kPng = 1;

    // Takes the next bitmap-media number as its id.
    FlaBitmap();
    FlaBitmap(const FlaBitmap&) = delete;
    FlaBitmap& operator=(const FlaBitmap&) = delete;
    virtual ~FlaBitmap() = default;
    // The media record, written by each writer generation.
    virtual std::uint32_t WriteRecord(FlaArchive& archive) = 0;
    // The bytes of the media stream.
    virtual std::uint32_t WriteData(FlaArchive& archive) = 0;

    void SetPath(const std::wstring& text) { path = text; }
    void SetQuality(std::uint8_t value) { quality = value; }

    std::vector<std::uint8_t> image_bytes;
    bool has_image_bytes = false;
    std::uint16_t id;
    std::wstring name;
    std::wstring path;
    std::uint32_t data_size = 0;
    std::uint8_t kind = kJpeg;
    std::uint8_t quality = 50;
    std::uint8_t flag = 1;
};

class FlaSound {
public:
    FlaSound();
    FlaSound(const FlaSound&) = delete;
    FlaSound& operator=(const FlaSound&) = delete;
    virtual ~FlaSound() = default;
    virtual std::uint32_t WriteRecord(FlaArchive& archive) = 0;
    virtual std::uint32_t WriteData(FlaArchive& archive) = 0;

    std::uint16_t id = 1;
    FlaPascal name = PascalFromWide(L"1_1.wav");
    FlaPascal path = PascalFromWide(L".:1_1.wav");
    std::uint32_t format = 0;
    std::uint16_t word_a = 0;
    std::uint16_t word_unused = 1;
    std::uint16_t word_b = 7;
    std::uint8_t second_form_flag = 1;
};
