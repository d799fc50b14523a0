#pragma once

#include <cstdint>
#include <initializer_list>

#include "swf/swf_record.h"

// Colours, rectangles, matrices and colour transforms embedded in tags. Their
// fields are public: effects set matrix and colour-transform terms directly.

class SwfRgb : public SwfRecord {
public:
    SwfRgb(std::uint8_t r = 0, std::uint8_t g = 0, std::uint8_t b = 0);
    SwfRgb(const SwfRgb& other);
    SwfRgb& operator=(const SwfRgb& other);

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    virtual void Assign(const SwfRgb& other);
    void Set(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    std::uint8_t r = 0, g = 0, b = 0;
};

class SwfRgba : public SwfRgb {
public:
    SwfRgba(std::uint8_t r = 0, std::uint8_t g = 0, std::uint8_t b = 0, std::uint8_t a = 255);
    SwfRgba(const SwfRgba& other);
    SwfRgba& operator=(const SwfRgba& other);

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    void Set(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);

    std::uint8_t a = 255;
};

// The largest magnitude a RECT or MATRIX field may hold: its bit count is a
// 5-bit field, so a signed value needs at most 31 bits.
constexpr std::int64_t kSwfMaxPackedMagnitude = (std::int64_t{1} << 30) - 1;

// Writes a group of signed fields that share one 5-bit bit count (RECT,
// MATRIX, a shape's move-to). A value whose magnitude passes
// kSwfMaxPackedMagnitude cannot be written: it is held at that magnitude and
// the stream is marked, so the movie is refused instead of written wrong.
void SwfWritePackedGroup(SwfOutStream& stream, std::initializer_list<std::int32_t> values);

class SwfRect : public SwfRecord {
public:
    SwfRect(std::int32_t xmin = 0, std::int32_t ymin = 0, std::int32_t xmax = 0, std::int32_t ymax = 0);
    SwfRect(const SwfRect& other) = default;
    SwfRect& operator=(const SwfRect& other) = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    void Set(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, bool inPixels);
    // False when a value cannot be represented in the packed form.
    bool Fits() const;

    std::int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

class SwfMatrix : public SwfRecord {
public:
    SwfMatrix() = default;
    SwfMatrix(const SwfMatrix& other) = default;
    SwfMatrix& operator=(const SwfMatrix& other) = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    void SetIdentity();
    void SetRotateSkew0(std::int32_t value, bool rotate);
    void SetRotateSkew1(std::int32_t value, bool rotate);
    void SetRotateSkew(std::int32_t value, bool second, bool rotate);
    bool Fits() const;

    std::int32_t scaleX = 0, scaleY = 0;
    std::int32_t rotateSkew0 = 0, rotateSkew1 = 0;
    std::int32_t translateX = 0, translateY = 0;
    bool hasScale = false;
    bool hasRotate = false;
};

class SwfCxform : public SwfRecord {
public:
    SwfCxform();
    SwfCxform(const SwfCxform& other) = default;
    SwfCxform& operator=(const SwfCxform& other) = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    virtual void Reset();
    virtual void SetMultipliers(std::int32_t red, std::int32_t green, std::int32_t blue);
    virtual void SetAddColour(std::uint32_t colour);
    virtual void SetBrightness(double factor);
    virtual void SetTint(std::uint32_t colour);

    std::int32_t redMult = 0, greenMult = 0, blueMult = 0;
    std::int32_t redAdd = 0, greenAdd = 0, blueAdd = 0;
    bool hasAdd = false;
    bool hasMult = false;
};

class SwfCxformWithAlpha : public SwfCxform {
public:
    SwfCxformWithAlpha();
    SwfCxformWithAlpha(const SwfCxformWithAlpha& other) = default;
    SwfCxformWithAlpha& operator=(const SwfCxformWithAlpha& other) = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    void Reset() override;
    void SetAddColour(std::uint32_t colour) override;
    void SetBrightness(double factor) override;
    void SetTint(std::uint32_t colour) override;
    void SetAlpha(double alpha);
    // Darkens toward black by factor (0..1) without touching the opacity.
    void SetRgbMultiplier(double factor);
    void SetAlphaMultiplier(std::int32_t value, bool resetRgb);

    std::int32_t alphaMult = 0;
    std::int32_t alphaAdd = 0;
};

// An 8-bit channel as an 8.8 term: c / 255 * 256 + 0.5, truncated.
std::int32_t SwfScaleChannel(std::uint32_t channel);
