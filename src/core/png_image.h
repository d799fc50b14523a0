#pragma once
// PNG pictures decoded through libpng into an Image: palette and grey pictures
// become RGB, 16-bit samples become 8 bits, a tRNS chunk becomes an alpha
// channel, and a bKGD colour is composited in.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/image.h"

class PngImage : public Image {
public:
    PngImage();
    ~PngImage() override;

    // Frees the background colour only; the pixels stay.
    void Clear() override;

    bool Load(const Path& path) override { return LoadFile(path); }
    // Reads and decodes a PNG file; false when it cannot be read or decoded.
    bool LoadFile(const Path& path);

    // Decodes a PNG held in memory. False for null or short data, a wrong
    // signature, a picture above the size limits or a corrupt body; the image is
    // then left empty.
    bool Decode(const uint8_t* bytes, size_t length);

    int32_t GetColorType() const { return colorType_; }
    int32_t GetInterlaceType() const { return interlaceType_; }
    uint32_t GetChannels() const { return channels_; }
    // R, G, B of the bKGD chunk, or null.
    const uint8_t* GetBackground() const { return background_; }
    // width × height alpha bytes of a 4-channel picture, or null.
    const uint8_t* GetAlpha() const { return alpha_; }

private:
    void FreeExtras();

    int32_t colorType_ = 0;
    int32_t interlaceType_ = 0;
    int32_t compressionType_ = 0;
    int32_t filterType_ = 0;
    uint32_t channels_ = 0;
    uint8_t* background_ = nullptr;
    uint8_t* alpha_ = nullptr;
};

// Encodes rows of 8-bit RGB as a PNG at compression level 9. False when libpng
// fails or the size passes the limits.
bool EncodeRgbPng(const uint8_t* rgb, uint32_t width, uint32_t height, size_t rowBytes, std::vector<uint8_t>* out);
