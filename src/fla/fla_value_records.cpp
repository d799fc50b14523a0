/*
 * Packs colours and texts into the fixed forms FLA records use, and writes matrices, colour
 * transforms and gradients field by field. Fractions are stored as integers: 65536 is 1.0 in a
 * matrix, 256 is 1.0 in a colour multiplier. The order of the writes is the record layout and
 * differs in places from the order of the members.
 */
#include "fla/fla_value_records.h"

#include <algorithm>

std::uint32_t PackRgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    // Each part is widened before its shift, since 255 << 24 would overflow a signed int. Parts
    // 0x11, 0x22, 0x33, 0xFF give 0xFF332211.
    return std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16 | std::uint32_t(alpha) << 24;
}

void PascalFromWide(FlaPascal& out, const std::wstring& text)
{
    // Clearing first leaves nothing of a longer earlier text behind a shorter one. Byte 0 holds
    // the length, hence the limit of 255.
    out.fill(0);
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<std::uint8_t>(n);
    // U+0141 is cut to 0x41 and reads back as 'A'; only characters up to 0xFF survive a round
    // trip.
    for (std::size_t i = 0; i < n; ++i)
        out[i + 1] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(text[i]));
}

FlaPascal PascalFromWide(const std::wstring& text)
{
    FlaPascal out;
    PascalFromWide(out, text);
    return out;
}

std::wstring WideFromPascal(const FlaPascal& text)
{
    std::wstring wide;
    for (std::size_t i = 0; i < text[0]; ++i)
        wide.push_back(static_cast<wchar_t>(text[i + 1]));
    return wide;
}

std::uint32_t FlaMatrix::Serialise(FlaArchive& archive) const
{
    const std::uint32_t before = archive.Size();
    // Row by row: a, b, c, d, tx, ty.
    archive.WriteS32(scale_x);
    archive.WriteS32(rotate_skew0);
    archive.WriteS32(rotate_skew1);
    archive.WriteS32(scale_y);
    archive.WriteS32(translate_x);
    archive.WriteS32(translate_y);
    return archive.Size() - before;
}

void FlaColorTransform::SetAlpha(double alpha)
{
    red_multiplier = green_multiplier = blue_multiplier = 256;
    // Out-of-range values keep to what the 8.8 field can mean.
    alpha = std::clamp(alpha, 0.0, 255.0);
    // 1.0 gives 256, 0.5 gives 128, and the upper limit 255.0 gives 65280, which still fits 16
    // unsigned bits.
    alpha_multiplier = static_cast<std::uint16_t>(static_cast<int>(256.0 * alpha + 0.5));
}

void FlaColorTransform::SetTint(std::uint32_t colour)
{
    // Zero multipliers drop the original colour and the offsets below supply the tint, while the
    // alpha multiplier of 256 keeps the original transparency.
    red_multiplier = green_multiplier = blue_multiplier = 0;
    alpha_multiplier = 256;
    alpha_add = 0;
    auto add = [](std::uint32_t component) {
        // Stretches 0..255 to 0..256 and rounds: 51 stays 51, 128 becomes 129, 255 becomes 256.
        return static_cast<std::int16_t>(static_cast<int>(static_cast<double>(component) / 255.0 * 256.0 + 0.5));
    };
    red_add = add(colour & 0xFF);
    green_add = add((colour >> 8) & 0xFF);
    blue_add = add((colour >> 16) & 0xFF);
}

std::uint32_t FlaColorTransform::Serialise(FlaArchive& archive) const
{
    const std::uint32_t before = archive.Size();
    // Alpha comes first, and in each pair the multiplier precedes the offset.
    archive.WriteU16(alpha_multiplier);
    archive.WriteS16(alpha_add);
    archive.WriteU16(red_multiplier);
    archive.WriteS16(red_add);
    archive.WriteU16(green_multiplier);
    archive.WriteS16(green_add);
    archive.WriteU16(blue_multiplier);
    archive.WriteS16(blue_add);
    return archive.Size() - before;
}

void FlaGradientEntry::Set(std::uint32_t c, std::uint8_t r)
{
    ratio = r;
    colour = PackRgba(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, 255);
}

void FlaGradientEntry::SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    colour = PackRgba(red, green, blue, alpha);
}

std::uint32_t FlaGradientEntry::Serialise(FlaArchive& archive) const
{
    const std::uint32_t before = archive.Size();
    archive.WriteU8(ratio);
    archive.WriteU32(colour);
    return archive.Size() - before;
}

FlaGradient::~FlaGradient()
{
    for (FlaGradientEntry* entry : entries_)
        delete entry;
}

void FlaGradient::Add(FlaGradientEntry* entry)
{
    if (!entry)
        return;
    // The gradient owns the entry from the call on, so a caller must not use its pointer
    // afterwards: it may already be deleted.
    if (entries_.size() >= 255) {
        delete entry;
        return;
    }
    entries_.push_back(entry);
}

std::uint32_t FlaGradient::Serialise(FlaArchive& archive) const
{
    const std::uint32_t before = archive.Size();
    // Add keeps the count at 255 or below, so the cast loses nothing.
    archive.WriteU8(static_cast<std::uint8_t>(entries_.size()));
    for (const FlaGradientEntry* entry : entries_)
        entry->Serialise(archive);
    return archive.Size() - before;
}
