#pragma once

#include <cstdint>
#include <vector>

#include "swf/swf_tag.h"

// Bitmap characters. Image data is carried as opaque bytes: JPEG streams, or
// zlib-compressed colour tables and pixels prepared by the caller.

// A JPEG image whose encoding tables live in the movie's JPEGTables tag.
class DefineBitsTag : public SwfCharacterTag {
public:
    explicit DefineBitsTag(std::uint32_t bodyLength = 0)
        : length(bodyLength)
    {
    }

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 6; }
    virtual void CopyFrom(const DefineBitsTag& other);
    virtual void Set(std::uint16_t id, const std::vector<std::uint8_t>& bytes);
    virtual void ClearData() { data.clear(); }

    std::vector<std::uint8_t> data;
    std::uint32_t length = 0;

protected:
    // Reads the image after the id: length - 2 bytes, or without a length up
    // to the given number of FF D9 end markers.
    void ReadImage(SwfReader& reader, int endMarkers);
};

class JpegTablesTag : public SwfTag {
public:
    explicit JpegTablesTag(std::uint32_t bodyLength = 0)
        : length(bodyLength)
    {
    }

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 8; }

    std::vector<std::uint8_t> data;
    std::uint32_t length = 0;
};

// A JPEG image with its own tables.
class DefineBitsJPEG2Tag : public DefineBitsTag {
public:
    DefineBitsJPEG2Tag() = default;
    DefineBitsJPEG2Tag(std::uint16_t id, const std::uint8_t* bytes, std::uint32_t count);

    std::uint32_t Read(SwfReader& reader) override;
    std::uint16_t TagCode() const override { return 21; }
    void SetLength(std::uint32_t value) { length = value; }
};

// A JPEG image and its zlib-compressed alpha channel.
class DefineBitsJPEG3Tag : public DefineBitsJPEG2Tag {
public:
    DefineBitsJPEG3Tag() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 35; }

    std::uint32_t alphaDataOffset = 0;
    std::vector<std::uint8_t> alphaData;
};

class DefineBitsLosslessTag : public SwfCharacterTag {
public:
    explicit DefineBitsLosslessTag(std::uint8_t formatValue = 5)
        : format(formatValue)
    {
    }

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 20; }

    virtual std::uint16_t GetWidth() const { return width; }
    virtual void SetWidth(std::uint16_t value) { width = value; }
    virtual std::uint16_t GetHeight() const { return height; }
    virtual void SetHeight(std::uint16_t value) { height = value; }
    virtual std::uint8_t GetFormat() const { return format; }
    virtual void Clear();
    // The zlib-compressed colour table and pixels.
    void SetData(const std::uint8_t* bytes, std::uint32_t count);
    // The number of colour table entries minus one (format 3).
    void SetColorTableSize(std::uint8_t size) { colorTableSize = size; }

    std::uint8_t colorTableSize = 0;
    std::uint16_t width = 0, height = 0;
    std::uint8_t format = 5;
    std::vector<std::uint8_t> data;
};

// Lossless with alpha: RGBA colour table entries, ARGB pixels.
class DefineBitsLossless2Tag : public DefineBitsLosslessTag {
public:
    explicit DefineBitsLossless2Tag(std::uint8_t formatValue = 5)
        : DefineBitsLosslessTag(formatValue)
    {
    }
    std::uint16_t TagCode() const override { return 36; }
};

// Reads count bytes into out, never more than the reader still holds.
void SwfReadBlock(SwfReader& reader, std::uint32_t count, std::vector<std::uint8_t>& out);
