/*
 * Turns colours, rectangles, matrices and colour transforms into their SWF form and back. Colours
 * are plain bytes; the other records are bit-packed, each group of fields behind one width taken
 * from its largest magnitude. Rectangles and matrices share SwfWritePackedGroup, which marks the
 * stream when a value is too large, while colour transforms size their terms with CxformBits and
 * cut them silently. A rectangle ends on a byte boundary, but a matrix or colour transform leaves
 * its last byte open, so the caller must flush or align before byte-sized fields follow.
 */
#include "swf/swf_values.h"

#include <algorithm>
#include <cstdlib>

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"
#include "swf/swf_units.h"

namespace {

// Negating in 64 bits keeps the lowest value defined: -2147483648 gives 2147483648, which still
// fits the unsigned result.
std::uint32_t Magnitude(std::int32_t v)
{
    return v < 0 ? static_cast<std::uint32_t>(-static_cast<std::int64_t>(v)) : static_cast<std::uint32_t>(v);
}

std::uint32_t MaxMagnitude(std::initializer_list<std::int32_t> values)
{
    std::uint32_t m = 0;
    for (std::int32_t v : values)
        m = std::max(m, Magnitude(v));
    return m;
}

bool FitsPacked(std::int32_t v) { return v <= kSwfMaxPackedMagnitude && v >= -kSwfMaxPackedMagnitude; }

// An 8.8 term from a 0..1 factor; a NaN counts as 0.
std::int32_t FixedFromUnit(double value)
{
    // The negated test also catches NaN, for which every ordered comparison is false; value < 0.0
    // would let it through to the conversion.
    if (!(value > 0.0))
        value = 0.0;
    if (value > 1.0)
        value = 1.0;
    return swfunits::ToFixed8(value);
}

} // namespace

void SwfWritePackedGroup(SwfOutStream& stream, std::initializer_list<std::int32_t> values)
{
    // The largest magnitude sets the width for the whole group, with one bit more for the sign:
    // {0, 11000, 0, 8000} needs 14 bits for 11000, so all four fields take 15.
    std::uint32_t n = SwfBitsNeeded(MaxMagnitude(values), true);
    const bool fits = n <= 31;
    if (!fits) {
        // 31 is the largest number the 5-bit count can hold. Writing goes on at that width so the
        // fields stay in step, and the mark on the stream reports the failure.
        stream.MarkValueTooLarge();
        n = 31;
    }
    stream.WriteBits(n, 5);
    for (std::int32_t v : values) {
        // Clamping touches only the values out of range: in {2000000000, 40} the first becomes
        // 1073741823 and 40 is written as it is.
        const std::int64_t held
            = fits ? v : std::clamp<std::int64_t>(v, -kSwfMaxPackedMagnitude, kSwfMaxPackedMagnitude);
        // The unsigned conversion keeps the two's-complement pattern, so the low n bits carry the
        // sign: -3 in 4 bits is 1101.
        stream.WriteBits(static_cast<std::uint32_t>(held), static_cast<std::int32_t>(n));
    }
}

// Uses the low byte alone, so callers may pass a packed colour shifted right without masking it.
// 255 gives 256, which is 1.0 in 8.8, and 128 gives 129.
std::int32_t SwfScaleChannel(std::uint32_t channel)
{
    return swfunits::ToFixed8(static_cast<double>(channel & 0xFF) / 255.0);
}

// ---- colours

SwfRgb::SwfRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    : r(red)
    , g(green)
    , b(blue)
{
}

SwfRgb::SwfRgb(const SwfRgb& other)
    : SwfRecord(other)
{
    SwfRgb::Assign(other);
}

SwfRgb& SwfRgb::operator=(const SwfRgb& other)
{
    // The qualified call bypasses virtual dispatch and copies three channels. Assigning through an
    // SwfRgb reference to an SwfRgba therefore leaves its alpha as it was.
    SwfRgb::Assign(other);
    return *this;
}

void SwfRgb::Assign(const SwfRgb& other)
{
    r = other.r;
    g = other.g;
    b = other.b;
}

void SwfRgb::Set(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    r = red;
    g = green;
    b = blue;
}

std::uint32_t SwfRgb::Read(SwfReader& reader)
{
    r = reader.ReadU8();
    g = reader.ReadU8();
    b = reader.ReadU8();
    return 3;
}

std::uint32_t SwfRgb::Write(SwfOutStream& stream) const
{
    stream.WriteU8(r);
    stream.WriteU8(g);
    stream.WriteU8(b);
    return 3;
}

SwfRgba::SwfRgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
    : SwfRgb(red, green, blue)
    , a(alpha)
{
}

SwfRgba::SwfRgba(const SwfRgba& other)
    : SwfRgb(other)
    , a(other.a)
{
}

SwfRgba& SwfRgba::operator=(const SwfRgba& other)
{
    SwfRgb::Assign(other);
    a = other.a;
    return *this;
}

// Hides the three-argument Set of the base, which would change the colour and keep the old alpha.
void SwfRgba::Set(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    SwfRgb::Set(red, green, blue);
    a = alpha;
}

std::uint32_t SwfRgba::Read(SwfReader& reader)
{
    // The base reads its three bytes first because alpha comes last in the stream; Write keeps the
    // same order.
    SwfRgb::Read(reader);
    a = reader.ReadU8();
    return 4;
}

std::uint32_t SwfRgba::Write(SwfOutStream& stream) const
{
    SwfRgb::Write(stream);
    stream.WriteU8(a);
    return 4;
}

// ---- rectangle

SwfRect::SwfRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    : xmin(x0)
    , xmax(x1)
    , ymin(y0)
    , ymax(y1)
{
}

void SwfRect::Set(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, bool inPixels)
{
    // There are 20 twips to a pixel, so a width of 550 pixels is stored as 11000. Without inPixels
    // the values are taken as twips already.
    const std::int32_t k = inPixels ? 20 : 1;
    xmin = x0 * k;
    ymin = y0 * k;
    xmax = x1 * k;
    ymax = y1 * k;
}

// Lets a caller test the rectangle beforehand; Write itself clamps and marks the stream instead of
// returning an error.
bool SwfRect::Fits() const { return FitsPacked(xmin) && FitsPacked(xmax) && FitsPacked(ymin) && FitsPacked(ymax); }

std::uint32_t SwfRect::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    // The stream order is xmin, xmax, ymin, ymax, unlike the corner order x0, y0, x1, y1 of the
    // constructor and Set. Read must keep the same order.
    SwfWritePackedGroup(stream, {xmin, xmax, ymin, ymax});
    stream.FlushBits();
    return stream.byteCount - before;
}

std::uint32_t SwfRect::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    const auto n = static_cast<std::uint16_t>(reader.ReadBits(5, false));
    xmin = reader.ReadBits(n, true);
    xmax = reader.ReadBits(n, true);
    ymin = reader.ReadBits(n, true);
    ymax = reader.ReadBits(n, true);
    // Skips the padding that Write's flush put in, so the next field starts on a whole byte.
    reader.AlignByte();
    return reader.Position() - before;
}

// ---- matrix

void SwfMatrix::SetIdentity()
{
    hasScale = true;
    // Scale is 16.16 fixed point, so 65536 is 1.0.
    scaleX = scaleY = 65536;
    // The skew terms keep their old values; clearing the flag is enough to keep them out of Write.
    hasRotate = false;
    translateX = translateY = 0;
}

// One flag covers both skew terms, so the last setter called decides whether the pair is written.
// Passing false stores the value but leaves both out.
void SwfMatrix::SetRotateSkew0(std::int32_t value, bool rotate)
{
    rotateSkew0 = value;
    hasRotate = rotate;
}

void SwfMatrix::SetRotateSkew1(std::int32_t value, bool rotate)
{
    rotateSkew1 = value;
    hasRotate = rotate;
}

void SwfMatrix::SetRotateSkew(std::int32_t value, bool second, bool rotate)
{
    if (second)
        SetRotateSkew1(value, rotate);
    else
        SetRotateSkew0(value, rotate);
}

// Tests all six terms whatever the flags say, so a large skew value fails here even when hasRotate
// would keep it out of the stream.
bool SwfMatrix::Fits() const
{
    return FitsPacked(scaleX) && FitsPacked(scaleY) && FitsPacked(rotateSkew0) && FitsPacked(rotateSkew1)
        && FitsPacked(translateX) && FitsPacked(translateY);
}

std::uint32_t SwfMatrix::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    stream.WriteBits(hasScale ? 1 : 0, 1);
    if (hasScale)
        SwfWritePackedGroup(stream, {scaleX, scaleY});
    stream.WriteBits(hasRotate ? 1 : 0, 1);
    if (hasRotate)
        SwfWritePackedGroup(stream, {rotateSkew0, rotateSkew1});
    // Translation has no flag bit: a width of 0 with no fields after it stands for none. A default
    // matrix thus takes 1 + 1 + 5 = 7 bits.
    if (translateX == 0 && translateY == 0)
        stream.WriteBits(0, 5);
    else
        SwfWritePackedGroup(stream, {translateX, translateY});
    return stream.byteCount - before;
}

std::uint32_t SwfMatrix::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    hasScale = reader.ReadBits(1, false) != 0;
    // Without the flag the scale terms keep what they held before the read; hasScale tells whether
    // they count. The skew terms work the same way.
    if (hasScale) {
        const auto n = static_cast<std::uint16_t>(reader.ReadBits(5, false));
        scaleX = reader.ReadBits(n, true);
        scaleY = reader.ReadBits(n, true);
    }
    hasRotate = reader.ReadBits(1, false) != 0;
    if (hasRotate) {
        const auto n = static_cast<std::uint16_t>(reader.ReadBits(5, false));
        rotateSkew0 = reader.ReadBits(n, true);
        rotateSkew1 = reader.ReadBits(n, true);
    }
    const auto n = static_cast<std::uint16_t>(reader.ReadBits(5, false));
    translateX = reader.ReadBits(n, true);
    translateY = reader.ReadBits(n, true);
    return reader.Position() - before;
}

// ---- colour transforms

SwfCxform::SwfCxform() { SwfCxform::Reset(); }

// The zero multipliers have no effect while hasMult is false: they are not written, and Read takes
// absent multipliers as 256, meaning unchanged.
void SwfCxform::Reset()
{
    redMult = greenMult = blueMult = 0;
    redAdd = greenAdd = blueAdd = 0;
    hasAdd = false;
    hasMult = false;
}

// Leaves both flags alone; Write emits these terms only while hasMult is set.
void SwfCxform::SetMultipliers(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    redMult = red;
    greenMult = green;
    blueMult = blue;
}

// Multipliers of 0 remove the source colour and the add terms put the given one in its place. Red
// is the lowest byte: 0xFF8000 gives red 0, green 129 and blue 256.
void SwfCxform::SetAddColour(std::uint32_t colour)
{
    redMult = greenMult = blueMult = 0;
    redAdd = SwfScaleChannel(colour);
    greenAdd = SwfScaleChannel(colour >> 8);
    blueAdd = SwfScaleChannel(colour >> 16);
    hasAdd = true;
    // The zero multipliers must be written: left out, they would count as 256 and the source
    // colour would show through.
    hasMult = true;
}

void SwfCxform::SetBrightness(double factor)
{
    // The factor is held to 0..1 and becomes an 8.8 term: 0.25 gives 64, a quarter of each
    // channel.
    redMult = greenMult = blueMult = FixedFromUnit(factor);
    redAdd = greenAdd = blueAdd = 0;
    hasMult = true;
    hasAdd = false;
}

// Scales each channel by the matching channel of colour: 0x0000FF keeps red at 256 and takes green
// and blue to 0.
void SwfCxform::SetTint(std::uint32_t colour)
{
    redMult = SwfScaleChannel(colour);
    greenMult = SwfScaleChannel(colour >> 8);
    blueMult = SwfScaleChannel(colour >> 16);
    hasMult = true;
    hasAdd = false;
}

namespace {

// The term count field has 4 bits; wider terms keep their low 15 bits.
std::uint32_t CxformBits(std::initializer_list<std::int32_t> terms)
{
    // A term of 256 needs 9 bits and a sign, so 10. The cap of 15 leaves terms up to 16383 in
    // magnitude intact.
    return std::min<std::uint32_t>(SwfBitsNeeded(MaxMagnitude(terms), true), 15);
}

void WriteTerms(SwfOutStream& stream, std::initializer_list<std::int32_t> terms, std::uint32_t n)
{
    for (std::int32_t t : terms)
        stream.WriteBits(static_cast<std::uint32_t>(t), static_cast<std::int32_t>(n));
}

} // namespace

std::uint32_t SwfCxform::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    // All six terms count towards the width, even those a flag leaves out; such a term can only
    // make the fields wider than needed.
    const std::uint32_t n = CxformBits({redMult, greenMult, blueMult, redAdd, greenAdd, blueAdd});
    stream.WriteBits(hasAdd ? 1 : 0, 1);
    stream.WriteBits(hasMult ? 1 : 0, 1);
    stream.WriteBits(n, 4);
    // The add flag comes first in the header, yet the multiply terms come before the add terms. At
    // full brightness the record takes 6 + 3 * 10 = 36 bits.
    if (hasMult)
        WriteTerms(stream, {redMult, greenMult, blueMult}, n);
    if (hasAdd)
        WriteTerms(stream, {redAdd, greenAdd, blueAdd}, n);
    return stream.byteCount - before;
}

std::uint32_t SwfCxform::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    // Clears the add terms, which the branch below fills only when their flag is set.
    SwfCxform::Reset();
    hasAdd = reader.ReadBits(1, false) != 0;
    hasMult = reader.ReadBits(1, false) != 0;
    const auto n = static_cast<std::uint16_t>(reader.ReadBits(4, false));
    if (hasMult) {
        redMult = reader.ReadBits(n, true);
        greenMult = reader.ReadBits(n, true);
        blueMult = reader.ReadBits(n, true);
    } else {
        // Absent multipliers mean 1.0, which is 256 in 8.8, not the 0 that Reset leaves.
        redMult = greenMult = blueMult = 256;
    }
    if (hasAdd) {
        redAdd = reader.ReadBits(n, true);
        greenAdd = reader.ReadBits(n, true);
        blueAdd = reader.ReadBits(n, true);
    }
    return reader.Position() - before;
}

SwfCxformWithAlpha::SwfCxformWithAlpha() { SwfCxformWithAlpha::Reset(); }

void SwfCxformWithAlpha::Reset()
{
    // Must run before hasMult is raised, since the base Reset clears that flag.
    SwfCxform::Reset();
    alphaMult = 0;
    alphaAdd = 0;
    // A fresh record draws nothing until a setter gives it multipliers.
    hasMult = true;
}

void SwfCxformWithAlpha::SetAddColour(std::uint32_t colour)
{
    // An alpha multiplier of 256 with nothing added keeps the source opacity; the base setter then
    // fills the colour terms and both flags.
    alphaMult = 256;
    alphaAdd = 0;
    SwfCxform::SetAddColour(colour);
}

void SwfCxformWithAlpha::SetBrightness(double factor)
{
    alphaMult = 256;
    alphaAdd = 0;
    SwfCxform::SetBrightness(factor);
}

void SwfCxformWithAlpha::SetTint(std::uint32_t colour)
{
    alphaMult = 256;
    alphaAdd = 0;
    SwfCxform::SetTint(colour);
}

// Opacity is held to 0..1, so 0.5 gives 128, and the colour multipliers return to 1.0. Add terms
// set earlier are kept and, with hasAdd raised, written too.
void SwfCxformWithAlpha::SetAlpha(double alpha)
{
    alphaMult = FixedFromUnit(alpha);
    redMult = greenMult = blueMult = 256;
    hasMult = true;
    hasAdd = true;
}

// Ends in the same state as SetBrightness.
void SwfCxformWithAlpha::SetRgbMultiplier(double factor)
{
    redMult = greenMult = blueMult = FixedFromUnit(factor);
    alphaMult = 256;
    redAdd = greenAdd = blueAdd = alphaAdd = 0;
    hasMult = true;
    hasAdd = false;
}

// Takes the 8.8 value as it is, without a range check. With resetRgb false the colour multipliers
// stay: straight after Reset they are still 0.
void SwfCxformWithAlpha::SetAlphaMultiplier(std::int32_t value, bool resetRgb)
{
    alphaMult = value;
    if (resetRgb)
        redMult = greenMult = blueMult = 256;
    hasMult = true;
}

std::uint32_t SwfCxformWithAlpha::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    const std::uint32_t n = CxformBits({redMult, greenMult, blueMult, alphaMult, redAdd, greenAdd, blueAdd, alphaAdd});
    stream.WriteBits(hasAdd ? 1 : 0, 1);
    stream.WriteBits(hasMult ? 1 : 0, 1);
    stream.WriteBits(n, 4);
    if (hasMult)
        WriteTerms(stream, {redMult, greenMult, blueMult, alphaMult}, n);
    if (hasAdd)
        WriteTerms(stream, {redAdd, greenAdd, blueAdd, alphaAdd}, n);
    return stream.byteCount - before;
}

std::uint32_t SwfCxformWithAlpha::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    SwfCxformWithAlpha::Reset();
    hasAdd = reader.ReadBits(1, false) != 0;
    hasMult = reader.ReadBits(1, false) != 0;
    const auto n = static_cast<std::uint16_t>(reader.ReadBits(4, false));
    std::int32_t alpha = 256;
    if (hasMult) {
        redMult = reader.ReadBits(n, true);
        greenMult = reader.ReadBits(n, true);
        blueMult = reader.ReadBits(n, true);
        alpha = reader.ReadBits(n, true);
    } else {
        redMult = greenMult = blueMult = 256;
    }
    // Raises hasMult, so it must come after the flag has been tested. A record read without
    // multipliers is written back with four explicit terms of 256, which have the same effect.
    SetAlphaMultiplier(alpha, false);
    if (hasAdd) {
        redAdd = reader.ReadBits(n, true);
        greenAdd = reader.ReadBits(n, true);
        blueAdd = reader.ReadBits(n, true);
        alphaAdd = reader.ReadBits(n, true);
    }
    return reader.Position() - before;
}
