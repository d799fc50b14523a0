// Bitmap and sound media of an FLA document: each has its data (the bytes
// of its own "Media %d" stream) and a record in the document's record list.
#pragma once

#include "core/path.h"
#include "fla/fla_archive.h"
#include "fla/fla_value_records.h"

#include <cstdint>
#include <string>
#include <vector>

class FlaBitmap {
public:
    static constexpr std::uint8_t kJpegToo = 0;
    static constexpr std::uint8_t kPng = 1;
    static constexpr std::uint8_t kJpeg = 2;

    // Takes the next bitmap-media number as its id.
    FlaBitmap();
    FlaBitmap(const FlaBitmap&) = delete;
    FlaBitmap& operator=(const FlaBitmap&) = delete;
    virtual ~FlaBitmap() = default;
    // The media record, written by each writer generation.
    virtual std::uint32_t WriteRecord(FlaArchive& archive) = 0;
    // The bytes of the media stream: resource bytes as they are, or the
    // source file as JPEG (converted when it is another kind of picture) or
    // as PNG with a small header. Returns the bytes added; 0 when the
    // picture cannot be read, sized or converted, and nothing is written.
    virtual std::uint32_t WriteData(FlaArchive& archive);

    // Takes the image bytes from the application's 'xDAF' resource of that
    // id; false, with no bytes and no path, when there is none.
    bool LoadResource(std::int16_t resource_id);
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

private:
    std::uint32_t WriteJpegData(FlaArchive& archive, const std::vector<std::uint8_t>& file, const Path& source);
    std::uint32_t WritePngData(FlaArchive& archive, const std::vector<std::uint8_t>& file);
};

class FlaSound {
public:
    FlaSound() = default;
    FlaSound(const FlaSound&) = delete;
    FlaSound& operator=(const FlaSound&) = delete;
    virtual ~FlaSound() = default;
    virtual std::uint32_t WriteRecord(FlaArchive& archive);
    // The sample data of the WAV file; 0 bytes when it cannot be read.
    virtual std::uint32_t WriteData(FlaArchive& archive);

    std::uint16_t id = 1;
    FlaPascal name = PascalFromWide(L"1_1.wav");
    FlaPascal path = PascalFromWide(L".:1_1.wav");
    std::uint32_t format = 0;
    std::uint16_t word_a = 0;
    std::uint16_t word_unused = 1;
    std::uint16_t word_b = 7;
    std::uint8_t second_form_flag = 1;
};

// A RIFF WAVE file read whole, with its format and sample data found.
class WavFile {
public:
    // Larger files are not loaded.
    static constexpr std::size_t kMaxFileBytes = 512u * 1024 * 1024;

    bool Load(const Path& path);
    void Clear();

    std::uint32_t file_size = 0;
    std::uint32_t data_size = 0;
    std::vector<std::uint8_t> bytes;
    const std::uint8_t* data = nullptr;
    std::uint32_t channels = 0;
    std::uint32_t sample_rate = 0;
    std::uint32_t bits_per_sample = 0;
};

// Width and height from a JPEG's start-of-frame segment; false when the
// header scan finds none before the image data.
bool ReadJpegSize(const std::vector<std::uint8_t>& file, std::int32_t& width, std::int32_t& height);

// Seconds since 1970 from the program's clock, for records that carry a
// time stamp.
std::int32_t FlaTimeStamp();
