#pragma once
// The in-memory raster: width, height, 24 or 32 bits per pixel and one block
// of pixel bytes, rows top to bottom without gaps; 24-bit pixels are R, G, B
// and 32-bit pixels R, G, B, A.
#include <cstdint>
#include <vector>

class Path;
struct GWorld;

// Pictures come from files the user picks: every size is computed in 64 bit
// and refused above these limits before anything is allocated.
constexpr uint32_t kMaxImageDimension = 16384;
constexpr uint64_t kMaxImageBytes = 256ull * 1024 * 1024;

// The number of bytes a width × height picture of that depth needs, or 0 when
// it exceeds the limits above (a zero-sized picture also gives 0).
uint64_t ImageByteCount(uint64_t width, uint64_t height, uint32_t bytesPerPixel);

class Image {
public:
    Image();
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Frees the pixels; the size becomes 0.
    virtual void Clear();
    // Reads a picture file; a plain Image reads none.
    virtual bool Load(const Path& path);

    // With pixels and copy, the image keeps a copy; with pixels and no copy it
    // adopts the block (allocated with new[]) and frees it later; without
    // pixels it allocates an uninitialised block. False when the size passes
    // the limits or the memory is not there; an adopted block is then freed.
    bool Create(uint32_t width, uint32_t height, uint16_t bitsPerPixel, uint8_t* pixels, bool copy);
    bool CopyFrom(const Image& other);

    // Copies a 32-bit world as 24-bit RGB; false when it has no pixel map.
    bool CaptureGWorld(const GWorld& world);
    // Draws at (x, y), clipped to the world; nothing without a pixel map.
    void DrawToGWorld(GWorld& world, int32_t x, int32_t y) const;

    uint32_t GetSize() const { return size_; }
    uint32_t GetWidth() const { return width_; }
    uint32_t GetHeight() const { return height_; }
    uint16_t GetBitsPerPixel() const { return bitsPerPixel_; }
    const uint8_t* GetPixels() const { return pixels_; }
    uint8_t* GetPixels() { return pixels_; }

protected:
    // Replaces the pixel block (which must come from new[]) and the size.
    void AdoptPixels(uint8_t* pixels, uint32_t size);
    void FreePixels();

    uint32_t size_ = 0;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint16_t bitsPerPixel_ = 0;
    uint8_t* pixels_ = nullptr;
};

// Reads a whole picture file (a regular file of at most 128 MiB).
bool ReadImageFile(const Path& path, std::vector<uint8_t>* bytes);

// Writes the world's pixels as an 8-bit RGB PNG at compression level 9,
// replacing the file whole (a failed write leaves an old file as it was).
bool WriteGWorldPng(const GWorld& world, const Path& path);

// QuickDraw-style rectangle; only the sizes matter to the resampler.
struct Rect16 {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
};

// Scales a block of pixels from the source rectangle's size to the
// destination's with a two-pass triangle filter. bitsPerPixel 24 gives 3-byte
// pixels, anything else 4-byte pixels. Returns a new[] block, or null when the
// sizes are equal, a size is empty or negative, or the result passes the
// limits.
uint8_t* ResampleImage(const uint8_t* pixels, const Rect16& sourceRect, const Rect16& destRect, uint16_t bitsPerPixel);
