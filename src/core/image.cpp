#include "core/image.h"

#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/file_ops.h"
#include "core/offscreen.h"
#include "core/path.h"
#include "core/png_image.h"

namespace {

// Picture files larger than this are refused before they are read.
constexpr off_t kMaxImageFileBytes = 128 * 1024 * 1024;

} // namespace

uint64_t ImageByteCount(uint64_t width, uint64_t height, uint32_t bytesPerPixel)
{
    if (width == 0 || height == 0 || bytesPerPixel == 0)
        return 0;
    if (width > kMaxImageDimension || height > kMaxImageDimension)
        return 0;
    uint64_t bytes = width * height * bytesPerPixel;
    return bytes > kMaxImageBytes ? 0 : bytes;
}

Image::Image() = default;

Image::~Image() { FreePixels(); }

void Image::FreePixels()
{
    delete[] pixels_;
    pixels_ = nullptr;
}

void Image::AdoptPixels(uint8_t* pixels, uint32_t size)
{
    if (pixels != pixels_)
        FreePixels();
    pixels_ = pixels;
    size_ = size;
}

bool Image::Load(const Path&) { return false; }

bool ReadImageFile(const Path& path, std::vector<uint8_t>* bytes)
{
    std::string native;
    if (bytes == nullptr || !path.GetNativePath(native))
        return false;
    bool ok = ReadRegularFile(native, kMaxImageFileBytes, bytes);
    if (!ok)
        bytes->clear();
    return ok;
}

bool WriteGWorldPng(const GWorld& world, const Path& path)
{
    const int32_t w = world.Width(), h = world.Height();
    if (!world.HasPixMap() || w <= 0 || h <= 0 || uint64_t(world.rowBytes) < uint64_t(w) * 4
        || world.pixels.size() < uint64_t(world.rowBytes) * uint64_t(h)
        || ImageByteCount(uint64_t(w), uint64_t(h), 3) == 0)
        return false;
    std::vector<uint8_t> rgb;
    try {
        rgb.resize(size_t(w) * size_t(h) * 3);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = world.pixels.data() + size_t(y) * world.rowBytes;
        uint8_t* out = rgb.data() + size_t(y) * size_t(w) * 3;
        for (int32_t x = 0; x < w; ++x) {
            out[x * 3] = row[x * 4 + 1];
            out[x * 3 + 1] = row[x * 4 + 2];
            out[x * 3 + 2] = row[x * 4 + 3];
        }
    }
    std::vector<uint8_t> png;
    if (!EncodeRgbPng(rgb.data(), uint32_t(w), uint32_t(h), size_t(w) * 3, &png))
        return false;
    AtomicFile file;
    if (!file.Open(path, nullptr, true))
        return false;
    size_t done = 0;
    while (done < png.size()) {
        ssize_t n = ::write(file.FileDescriptor(), png.data() + done, png.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            file.SetFailed(n == 0 ? ENOSPC : errno);
            break;
        }
        done += size_t(n);
    }
    return file.Commit();
}

void Image::Clear()
{
    FreePixels();
    size_ = 0;
}

bool Image::Create(uint32_t width, uint32_t height, uint16_t bitsPerPixel, uint8_t* pixels, bool copy)
{
    Clear();
    uint64_t bytes = ImageByteCount(width, height, bitsPerPixel / 8);
    bool empty = width == 0 || height == 0;
    if ((bytes == 0 && !empty) || bitsPerPixel / 8 == 0) {
        if (pixels != nullptr && !copy)
            delete[] pixels;
        return false;
    }
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    if (pixels != nullptr && !copy) {
        AdoptPixels(pixels, uint32_t(bytes));
        return true;
    }
    uint8_t* block = new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes];
    if (block == nullptr) {
        width_ = height_ = 0;
        return false;
    }
    if (pixels != nullptr && bytes != 0)
        std::memcpy(block, pixels, bytes);
    AdoptPixels(block, uint32_t(bytes));
    return true;
}

bool Image::CopyFrom(const Image& other)
{
    if (&other == this)
        return true;
    if (!Create(other.width_, other.height_, other.bitsPerPixel_, nullptr, false))
        return false;
    if (size_ != 0 && other.pixels_ != nullptr)
        std::memcpy(pixels_, other.pixels_, size_);
    return true;
}

bool Image::CaptureGWorld(const GWorld& world)
{
    if (!world.HasPixMap())
        return false;
    int32_t w = world.Width(), h = world.Height();
    if (w <= 0 || h <= 0)
        return false;
    uint64_t bytes = ImageByteCount(uint64_t(w), uint64_t(h), 3);
    if (bytes == 0 || uint64_t(world.rowBytes) < uint64_t(w) * 4
        || world.pixels.size() < uint64_t(world.rowBytes) * uint64_t(h))
        return false;
    if (pixels_ == nullptr || size_ != bytes) {
        uint8_t* block = new (std::nothrow) uint8_t[bytes];
        if (block == nullptr)
            return false;
        AdoptPixels(block, uint32_t(bytes));
    }
    width_ = uint32_t(w);
    height_ = uint32_t(h);
    bitsPerPixel_ = 24;
    uint8_t* out = pixels_;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = world.pixels.data() + size_t(y) * world.rowBytes;
        for (int32_t x = 0; x < w; ++x) {
            // The world holds A, R, G, B; the alpha byte is dropped.
            *out++ = row[x * 4 + 1];
            *out++ = row[x * 4 + 2];
            *out++ = row[x * 4 + 3];
        }
    }
    return true;
}

void Image::DrawToGWorld(GWorld& world, int32_t x, int32_t y) const
{
    if (!world.HasPixMap() || pixels_ == nullptr)
        return;
    if (bitsPerPixel_ != 24 && bitsPerPixel_ != 32)
        return;
    int32_t portW = world.Width(), portH = world.Height();
    if (x < 0 || y < 0 || x >= portW || y >= portH)
        return;
    if (world.pixels.size() < uint64_t(world.rowBytes) * uint64_t(portH)
        || uint64_t(world.rowBytes) < uint64_t(portW) * 4)
        return;
    int64_t drawH = height_, drawW = width_;
    if (drawH > portH - y)
        drawH = portH - y;
    if (drawW > portW - x)
        drawW = portW - x;
    const uint32_t bpp = bitsPerPixel_ / 8;
    for (int64_t row = 0; row < drawH; ++row) {
        const uint8_t* src = pixels_ + size_t(row) * width_ * bpp;
        uint8_t* dst = world.pixels.data() + size_t(y + row) * world.rowBytes + size_t(x) * 4;
        for (int64_t col = 0; col < drawW; ++col, src += bpp, dst += 4) {
            dst[0] = bpp == 4 ? src[3] : 0xFF;
            dst[1] = src[0];
            dst[2] = src[1];
            dst[3] = src[2];
        }
    }
}
