// Two-pass resampling with a triangle filter: first every row to the new
// width, then every column of that intermediate block to the new height.
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "core/image.h"

namespace {

// The run of source pixels feeding one output pixel, both ends included; weights[0] belongs to
// first.
struct Contribution {
    int32_t first = 0;
    int32_t last = -1;
    std::vector<double> weights; // one per source pixel first..last
};

double Triangle(double t)
{
    t = std::fabs(t);
    return t < 1.0 ? 1.0 - t : 0.0;
}

// One entry per output pixel of a line of `outputs` pixels made from a line
// of `sources` pixels.
std::vector<Contribution> Contributions(int32_t outputs, int32_t sources)
{
    double scale = double(outputs) / double(sources);
    double width = 1.0, filterScale = 1.0;
    if (scale < 1.0) {
        // Shrinking widens the filter so that every source pixel counts.
        width = 1.0 / scale;
        filterScale = scale;
    }
    // Enough for the widest run centred on a whole pixel: halving gives scale 0.5, width 2 and a
    // window of 5.
    const int32_t window = 2 * int32_t(std::ceil(width)) + 1;
    std::vector<Contribution> list(static_cast<size_t>(outputs));
    for (int32_t i = 0; i < outputs; ++i) {
        // Halving 100 pixels, output 10 has centre 20 and the run 18 to 22, with weights 0, 0.25,
        // 0.5, 0.25, 0.
        double centre = double(i) / scale;
        int32_t left = int32_t(std::floor(centre - width));
        if (left < 1)
            left = 0;
        int32_t right = int32_t(std::ceil(centre + width));
        if (right > sources - 1)
            right = sources - 1;
        // A fractional centre can span one pixel more than the window. Doubling 10 pixels, output
        // 5 has centre 2.5 and the run 1 to 4 against a window of 3, so left becomes 2. Both ends
        // then lie at least width from the centre, so the pixel dropped weighed nothing.
        if (right - left + 1 > window) {
            if (left < (sources - 1) / 2)
                ++left;
            else
                --right;
        }
        Contribution& c = list[size_t(i)];
        c.first = left;
        c.last = right;
        double sum = 0.0;
        for (int32_t j = left; j <= right; ++j) {
            double w = filterScale * Triangle(filterScale * (centre - double(j)));
            c.weights.push_back(w);
            sum += w;
        }
        // A run cut at an edge loses part of its weight, which would darken the border. When
        // halving, output 0 keeps 0.5, 0.25 and 0, and dividing by 0.75 restores a total of 1.
        if (sum > 0.0)
            for (double& w : c.weights)
                w /= sum;
    }
    return list;
}

// Rounds to nearest by adding a half before the cast cuts the fraction, so 127.5 gives 128. The
// range tests come first because converting a double outside the byte's range is undefined.
uint8_t ToByte(double value)
{
    value += 0.5;
    if (value <= 0.0)
        return 0;
    if (value >= 255.0)
        return 255;
    return uint8_t(value);
}

} // namespace

// Returns a new[] array the caller must free with delete[], or null both on failure and when the
// sizes already match. Source rows are read as tightly packed, without padding.
uint8_t* ResampleImage(const uint8_t* pixels, const Rect16& sourceRect, const Rect16& destRect, uint16_t bitsPerPixel)
{
    const int32_t srcW = int32_t(sourceRect.right) - sourceRect.left;
    const int32_t srcH = int32_t(sourceRect.bottom) - sourceRect.top;
    const int32_t dstW = int32_t(destRect.right) - destRect.left;
    const int32_t dstH = int32_t(destRect.bottom) - destRect.top;
    if (srcW == dstW && srcH == dstH)
        return nullptr;
    if (pixels == nullptr || srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0)
        return nullptr;
    // Any depth other than 24 is read as four bytes a pixel, and the fourth is filtered like the
    // rest.
    const uint32_t bpp = bitsPerPixel == 24 ? 3 : 4;
    const uint64_t midBytes = ImageByteCount(uint64_t(dstW), uint64_t(srcH), bpp);
    const uint64_t outBytes = ImageByteCount(uint64_t(dstW), uint64_t(dstH), bpp);
    if (midBytes == 0 || outBytes == 0)
        return nullptr;

    std::vector<uint8_t> mid;
    try {
        mid.resize(midBytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (dstW != srcW) {
        const auto contributions = Contributions(dstW, srcW);
        for (int32_t y = 0; y < srcH; ++y) {
            const uint8_t* row = pixels + size_t(y) * size_t(srcW) * bpp;
            uint8_t* out = mid.data() + size_t(y) * size_t(dstW) * bpp;
            for (int32_t x = 0; x < dstW; ++x) {
                const Contribution& c = contributions[size_t(x)];
                for (uint32_t ch = 0; ch < bpp; ++ch) {
                    double sum = 0.0;
                    for (int32_t j = c.first; j <= c.last; ++j)
                        sum += c.weights[size_t(j - c.first)] * double(row[size_t(j) * bpp + ch]);
                    out[size_t(x) * bpp + ch] = ToByte(sum);
                }
            }
        }
    } else {
        std::memcpy(mid.data(), pixels, midBytes);
    }

    uint8_t* result = new (std::nothrow) uint8_t[outBytes];
    if (result == nullptr)
        return nullptr;
    if (dstH != srcH) {
        const auto contributions = Contributions(dstH, srcH);
        // Both blocks are dstW pixels wide, so one stride serves the read from mid and the write
        // to result.
        const size_t stride = size_t(dstW) * bpp;
        for (int32_t x = 0; x < dstW; ++x) {
            for (int32_t y = 0; y < dstH; ++y) {
                const Contribution& c = contributions[size_t(y)];
                for (uint32_t ch = 0; ch < bpp; ++ch) {
                    double sum = 0.0;
                    for (int32_t j = c.first; j <= c.last; ++j)
                        sum += c.weights[size_t(j - c.first)] * double(mid[size_t(j) * stride + size_t(x) * bpp + ch]);
                    result[size_t(y) * stride + size_t(x) * bpp + ch] = ToByte(sum);
                }
            }
        }
    } else {
        std::memcpy(result, mid.data(), outBytes);
    }
    return result;
}
