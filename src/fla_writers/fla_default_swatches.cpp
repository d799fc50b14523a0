/*
 * Produces the default swatches and the document settings behind them, in one form for each writer
 * generation. Solid colours are computed from their number and given hue, saturation and
 * luminance; seven gradients come from a table. The output is split over calls that must run in
 * order: WriteSwatchBlockStart, WriteSwatchClassName, then WriteDefaultSwatches5 or
 * WriteDefaultSwatches8. The second call ends inside the first swatch, and the third goes on from
 * there. The first swatch names its class in full, the later ones refer to it by class_index.
 */
#include "fla_writers/fla_default_swatches.h"

#include "fla/fla_class_tags.h"
#include "fla/fla_value_records.h"
#include "fla_writers/fla_entry_records.h"
#include "fla_writers/fla_unicode.h"

#include <algorithm>
#include <cmath>

namespace {

// Column 0 takes kRowColours, columns 1 and 20 are black, and the 18 between them hold three reds
// by six greens; over 12 rows that makes the 216 colours of the cube.
constexpr int kColumns = 21;

// Column 0 of each row: greys from black to white, then the primaries and
// secondaries.
constexpr std::uint32_t kRowColours[12] = {0x000000, 0x333333, 0x666666, 0x999999, 0xCCCCCC, 0xFFFFFF, 0xFF0000,
    0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

std::uint16_t Round240(double value) { return static_cast<std::uint16_t>(std::lround(value)); }

// Adds hue, saturation and luminance on a scale of 240. Pure red has sum 255 and difference 255:
// luminance 120, saturation 240 stored as 239, hue 0.
FlaSwatchColour WithHsl(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    FlaSwatchColour swatch{r, g, b, 0, 0, 0};
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    const int sum = max + min;
    const int d = max - min;
    swatch.luminance = Round240(240.0 * sum / 510.0);
    // A grey keeps hue and saturation 0; leaving here also avoids dividing by a zero difference
    // or, for black, a zero sum.
    if (d == 0)
        return swatch;
    // Dark colours are measured against the sum, light ones against its distance from 510, so both
    // halves reach 240 at full saturation.
    const double s = sum <= 255 ? 240.0 * d / sum : 240.0 * d / (510 - sum);
    // The scale's top saturation is stored one step lower.
    swatch.saturation = std::min<std::uint16_t>(Round240(s), 239);
    double h;
    // Counts in sixths of the colour circle, 40 units each: red starts at 0, green at 2 (80), blue
    // at 4 (160). Red wins a tie, so yellow gets 1, a hue of 40.
    if (r == max)
        h = static_cast<double>(g - b) / d;
    else if (g == max)
        h = 2.0 + static_cast<double>(b - r) / d;
    else
        h = 4.0 + static_cast<double>(r - g) / d;
    double hue = std::fmod(40.0 * h, 240.0);
    // fmod keeps the sign, so hues between blue and red arrive negative: magenta gives -40, which
    // becomes 200.
    if (hue < 0)
        hue += 240.0;
    swatch.hue = Round240(hue);
    return swatch;
}

struct GradientEntry {
    std::uint8_t ratio, r, g, b, a;
};

// The count says how many of the seven slots are in use; the others are not written.
struct Gradient {
    std::uint8_t kind;
    std::uint8_t count;
    GradientEntry entries[7];
};

constexpr std::uint8_t kLinear = 0x10;
constexpr std::uint8_t kRadial = 0x12;

constexpr Gradient kGradients[7] = {
    {kLinear, 2, {{0, 0xFF, 0xFF, 0xFF, 0xFF}, {255, 0x00, 0x00, 0x00, 0xFF}}},
    {kRadial, 2, {{0, 0xFF, 0xFF, 0xFF, 0xFF}, {255, 0x00, 0x00, 0x00, 0xFF}}},
    {kRadial, 2, {{0, 0xFF, 0x00, 0x00, 0xFF}, {255, 0x00, 0x00, 0x00, 0xFF}}},
    {kRadial, 2, {{0, 0x00, 0xFF, 0x00, 0xFF}, {255, 0x00, 0x00, 0x00, 0xFF}}},
    {kRadial, 2, {{0, 0x00, 0x00, 0xFF, 0xFF}, {255, 0x00, 0x00, 0x00, 0xFF}}},
    {kLinear, 6,
        {{0, 0x00, 0x66, 0xFD, 0xFF}, {96, 0xFF, 0xFF, 0xFF, 0xFF}, {122, 0xFF, 0xFF, 0xFF, 0xFF},
            {128, 0x99, 0x66, 0x00, 0xFF}, {170, 0xFF, 0xCC, 0x00, 0xFF}, {255, 0xFF, 0xFF, 0xFF, 0xFF}}},
    {kLinear, 7,
        {{0, 0xFF, 0x00, 0x00, 0xFF}, {42, 0xFF, 0xFF, 0x00, 0xFF}, {93, 0x00, 0xFF, 0x00, 0xFF},
            {127, 0x00, 0xFF, 0xFF, 0xFF}, {170, 0x00, 0x00, 0xFF, 0xFF}, {212, 0xFF, 0x00, 0xFF, 0xFF},
            {255, 0xFF, 0x00, 0x00, 0xFF}}},
};

// The gradient's matrix as the authoring tool stores it for a swatch.
constexpr std::uint8_t kGradientMatrix[24] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};

// Document settings after the swatches; the byte at kClosingFlagOffset is
// the document's flag.
constexpr std::uint8_t kClosing5[87] = {
    0x00,
    0x03,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0xFF,
    0x00,
    0xFF,
    0x01,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x01,
    0x01,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x68,
    0x01,
};
// Lies within the shared 57 bytes, so both generations write the flag.
constexpr std::size_t kClosingFlagOffset = 5;
// The second generation keeps the first 57 of these, then adds its audio
// settings.
constexpr std::size_t kClosingShared = 57;

// Goes out unchanged after the audio settings' class name and ends the second generation's block.
constexpr std::uint8_t kClosing8Tail[121] = {
    0x00,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0xFF,
    0x00,
    0xFF,
    0x01,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0xFF,
    0xFE,
    0xFF,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x68,
    0x01,
    0xFF,
    0xFE,
    0xFF,
    0x00,
    0xFF,
    0xFE,
    0xFF,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0x0A,
    0x00,
    0x00,
    0x00,
    0x0A,
    0x00,
    0x00,
    0x00,
    0x12,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0xFF,
    0xFF,
    0xFF,
    0xFF,
    0xFF,
    0xFE,
    0xFF,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0xFF,
    0xFE,
    0xFF,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
};

// Everything of the solid swatch's 13-byte body after its first four
// bytes (03, red, green, blue).
void WriteSolidBodyTail(FlaArchive& archive, const FlaSwatchColour& swatch)
{
    // Three single bytes and three 16-bit words make 9 bytes, which with the four before them give
    // the 13.
    archive.WriteU8(0xFF); // alpha
    archive.WriteU8(0x00); // solid fill
    archive.WriteU8(0x00);
    archive.WriteU16(swatch.hue);
    archive.WriteU16(swatch.saturation);
    archive.WriteU16(swatch.luminance);
}

void WriteSwatchTables(FlaArchive& archive, std::uint32_t class_index)
{
    // WriteSwatchClassName has already written the first four bytes of swatch 1, so only its tail
    // is due here.
    WriteSolidBodyTail(archive, FlaSolidSwatch(1));
    for (int number = 2; number <= kFlaSolidSwatchCount; ++number) {
        const FlaSwatchColour swatch = FlaSolidSwatch(number);
        WriteFlaClassReference(archive, class_index);
        archive.WriteU8(0x03);
        archive.WriteU8(swatch.red);
        archive.WriteU8(swatch.green);
        archive.WriteU8(swatch.blue);
        WriteSolidBodyTail(archive, swatch);
    }
    archive.WriteU8(0x00);
    // The number of gradients; it has to match the length of kGradients.
    archive.WriteU16(7);
    for (const Gradient& gradient : kGradients) {
        WriteFlaClassReference(archive, class_index);
        archive.WriteU8(0x03);
        // The gradient body starts like a solid one: opaque black stands where a solid swatch has
        // its colour and alpha, and the kind where it has the solid fill byte.
        archive.WriteU32(PackRgba(0, 0, 0, 0xFF));
        archive.WriteU8(gradient.kind);
        FlaWriteBytes(archive, kGradientMatrix, sizeof kGradientMatrix);
        archive.WriteU8(0x00);
        archive.WriteU8(gradient.count);
        for (int i = 0; i < gradient.count; ++i) {
            const GradientEntry& e = gradient.entries[i];
            archive.WriteU8(e.ratio);
            archive.WriteU8(e.r);
            archive.WriteU8(e.g);
            archive.WriteU8(e.b);
            archive.WriteU8(e.a);
        }
        // Six zero bytes, as many as hue, saturation and luminance take in a solid swatch.
        for (int i = 0; i < 6; ++i)
            archive.WriteU8(0x00);
    }
}

void WriteClosingStart(FlaArchive& archive, std::uint8_t document_flag, std::size_t length)
{
    // The flag replaces the table's byte at its offset, with any nonzero value written as 1. The
    // length must not exceed the table's 87 bytes.
    for (std::size_t i = 0; i < length; ++i)
        archive.WriteU8(i == kClosingFlagOffset ? (document_flag ? 0x01 : 0x00) : kClosing5[i]);
}

} // namespace

FlaSwatchColour FlaSolidSwatch(int number)
{
    // Numbers start at 1 and run along the rows; the 12 row colours limit them to 252. Number 24
    // is index 23: row 1, column 2, colour 0x000033.
    const int index = number - 1;
    const int row = index / kColumns;
    const int column = index % kColumns;
    if (column == 0) {
        const std::uint32_t rgb = kRowColours[row];
        return WithHsl(
            static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
    }
    if (column == 1 || column == kColumns - 1)
        return WithHsl(0, 0, 0);
    // The web-safe cube, six blues down the rows, reds in two halves.
    const int cube = column - 2;
    // The lower six rows carry the three brighter reds. Number 158 is row 7, column 10, so cube is
    // 8: red 51 * (1 + 3) = 204, green 51 * 2 = 102, blue 51 * 1 = 51.
    const int red = 51 * (cube / 6 + (row < 6 ? 0 : 3));
    const int green = 51 * (cube % 6);
    const int blue = 51 * (row % 6);
    return WithHsl(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue));
}

std::uint32_t WriteSwatchBlockStart(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    // Counts the solid swatches alone; the gradients have a count of their own further on.
    archive.WriteU16(kFlaSolidSwatchCount);
    archive.WriteU16(0xFFFF);
    archive.WriteU16(0x0000);
    return archive.Size() - before;
}

std::uint32_t WriteSwatchClassName(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    WriteColorDefClassName(archive);
    // Starts the body of swatch 1, which is black: the marker byte, then zero for red, green and
    // blue. Its remaining nine bytes come from WriteSwatchTables.
    archive.WriteU8(0x03);
    archive.WriteU8(0x00);
    archive.WriteU16(0);
    return archive.Size() - before;
}

std::uint32_t WriteDefaultSwatches5(FlaArchive& archive, std::uint32_t class_index, std::uint8_t document_flag)
{
    // The returned size covers this call only, without the bytes of the two calls before it.
    const std::uint32_t before = archive.Size();
    WriteSwatchTables(archive, class_index);
    WriteClosingStart(archive, document_flag, sizeof kClosing5);
    return archive.Size() - before;
}

std::uint32_t WriteDefaultSwatches8(FlaArchive& archive, std::uint32_t class_index, std::uint8_t document_flag)
{
    const std::uint32_t before = archive.Size();
    WriteSwatchTables(archive, class_index);
    // Stops after the shared bytes, because the audio settings have to come in before this
    // generation's own tail.
    WriteClosingStart(archive, document_flag, kClosingShared);
    WriteUnicodeString(archive, L"PublishQTProperties::QTSndSettings");
    archive.WriteU16(0xFFFF);
    archive.WriteU16(0x0001);
    archive.WriteString(L"CQTAudioSettings");
    FlaWriteBytes(archive, kClosing8Tail, sizeof kClosing8Tail);
    return archive.Size() - before;
}
