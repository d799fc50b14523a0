/*
 * Holds the fill and line styles of shapes, with their gradients and colours, and reads, writes
 * and deep-copies them. An array reads its count, then each style, which reads its own colour,
 * gradient and matrix. The alpha flag is handed down the same way, from array to style to gradient
 * to record, and must be set before reading because it fixes the size of each colour. On writing,
 * a colour that is present goes out by its own type and the flag is not asked.
 */
#include "swf/swf_styles.h"

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"
#include "swf/swf_tag.h"

// The real type is looked up first because copying an SwfRgba through its base would lose the
// alpha. A null colour gives null.
std::unique_ptr<SwfRgb> SwfCloneColour(const SwfRgb* colour)
{
    if (!colour)
        return nullptr;
    if (const auto* rgba = dynamic_cast<const SwfRgba*>(colour))
        return std::make_unique<SwfRgba>(*rgba);
    return std::make_unique<SwfRgb>(*colour);
}

// Opaque black, as a default or to be read into. The type chosen here decides whether the colour's
// Read takes the alpha byte.
std::unique_ptr<SwfRgb> SwfMakeColour(bool alpha)
{
    if (alpha)
        return std::make_unique<SwfRgba>(0, 0, 0, 255);
    return std::make_unique<SwfRgb>(0, 0, 0);
}

void SwfWriteStyleCount(SwfOutStream& stream, std::uint16_t count)
{
    // The byte 255 is the mark for a long count, so 255 itself needs the long form: 254 takes one
    // byte, while 255 takes the mark and a 16-bit 255.
    if (count < 255) {
        stream.WriteU8(static_cast<std::uint8_t>(count));
    } else {
        stream.WriteU8(0xFF);
        stream.WriteU16(count);
    }
}

std::uint16_t SwfReadStyleCount(SwfReader& reader, std::uint32_t minBytes)
{
    std::uint32_t count = reader.ReadU8();
    if (count == 0xFF)
        count = reader.ReadU16();
    // minBytes is the smallest size one entry can have, which lets the reader weigh the count
    // against its data.
    return static_cast<std::uint16_t>(reader.BoundedCount(count, minBytes));
}

// --- gradient records and gradients ---

void SwfGradRecord::Set(std::uint8_t ratioValue, std::unique_ptr<SwfRgb> colourValue, bool alpha)
{
    ratio = ratioValue;
    colour = std::move(colourValue);
    alphaFlag = alpha;
}

std::uint32_t SwfGradRecord::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    ratio = reader.ReadU8();
    // A new colour is made for each read, so the type matches the flag whatever the record held
    // before.
    colour = SwfMakeColour(alphaFlag);
    colour->Read(reader);
    return reader.Position() - before;
}

std::uint32_t SwfGradRecord::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    // A record without a colour gets the default one and keeps it, so a ratio is always followed
    // by a colour.
    if (!colour)
        colour = SwfMakeColour(alphaFlag);
    stream.WriteU8(ratio);
    colour->Write(stream);
    return stream.byteCount - before;
}

void SwfGradient::Clear() { records.clear(); }

void SwfGradient::CopyFrom(const SwfGradient& other)
{
    alphaFlag = other.alphaFlag;
    records.clear();
    for (const auto& r : other.records) {
        // Each record brings its own alpha flag, which need not equal that of the gradient.
        auto copy = std::make_unique<SwfGradRecord>(r->alphaFlag);
        copy->ratio = r->ratio;
        copy->colour = SwfCloneColour(r->colour.get());
        records.push_back(std::move(copy));
    }
}

std::uint32_t SwfGradient::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    Clear();
    // A record is a ratio and a colour.
    const std::uint32_t n = reader.BoundedCount(reader.ReadU8(), alphaFlag ? 5 : 4);
    for (std::uint32_t i = 0; i < n; ++i) {
        auto r = std::make_unique<SwfGradRecord>(alphaFlag);
        r->Read(reader);
        records.push_back(std::move(r));
    }
    return reader.Position() - before;
}

std::uint32_t SwfGradient::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    const std::uint8_t n = static_cast<std::uint8_t>(records.size() % 256);
    stream.WriteU8(n);
    for (std::uint8_t i = 0; i < n; ++i)
        records[i]->Write(stream);
    return stream.byteCount - before;
}

// --- fill and line styles ---

void SwfFillStyle::CopyFrom(const SwfFillStyle& other)
{
    // Colour, gradient and matrix are copied in depth, so the two styles share nothing and either
    // can be changed or dropped alone.
    alphaFlag = other.alphaFlag;
    type = other.type;
    colour = SwfCloneColour(other.colour.get());
    gradient.reset();
    if (other.gradient) {
        gradient = std::make_unique<SwfGradient>();
        gradient->CopyFrom(*other.gradient);
    }
    matrix = other.matrix ? std::make_unique<SwfMatrix>(*other.matrix) : nullptr;
    bitmapId = other.bitmapId;
}

// The type byte decides what follows: a colour, a matrix and gradient, or a bitmap id and matrix.
// For other types nothing more is read.
std::uint32_t SwfFillStyle::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    type = reader.ReadU8();
    if (type == 0x00) {
        colour = SwfMakeColour(alphaFlag);
        colour->Read(reader);
    } else if (SwfIsGradientFill(type)) {
        matrix = std::make_unique<SwfMatrix>();
        matrix->Read(reader);
        // The matrix is bit-packed and may end inside a byte, while the gradient starts on a whole
        // one.
        reader.AlignByte();
        gradient = std::make_unique<SwfGradient>();
        // Must come before the gradient's Read, which sizes its records by this flag.
        gradient->alphaFlag = alphaFlag;
        gradient->Read(reader);
    } else if (SwfIsBitmapFill(type)) {
        bitmapId = reader.ReadU16();
        matrix = std::make_unique<SwfMatrix>();
        matrix->Read(reader);
        reader.AlignByte();
    }
    return reader.Position() - before;
}

std::uint32_t SwfFillStyle::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    stream.WriteU8(type);
    if (type == 0x00) {
        if (colour)
            colour->Write(stream);
    } else if (SwfIsGradientFill(type)) {
        if (matrix)
            matrix->Write(stream);
        // Matches the AlignByte after the matrix in Read; without it the gradient would begin in
        // the matrix's last byte.
        stream.FlushBits();
        if (gradient)
            gradient->Write(stream);
    } else if (SwfIsBitmapFill(type)) {
        stream.WriteU16(bitmapId);
        if (matrix)
            matrix->Write(stream);
        stream.FlushBits();
    }
    return stream.byteCount - before;
}

// Takes over the matrix and the gradient and clears what other fills use. The type must be a
// gradient type, or Write will not emit the gradient. Clearing alphaFlag does not touch the alpha
// of the gradient's colours, which are written by their own type.
void SetGradientFillStyle(
    SwfFillStyle& fill, std::uint8_t type, std::unique_ptr<SwfMatrix> matrix, std::unique_ptr<SwfGradient> gradient)
{
    fill.type = type;
    fill.colour.reset();
    fill.gradient = std::move(gradient);
    fill.matrix = std::move(matrix);
    fill.bitmapId = 0;
    fill.alphaFlag = false;
}

SwfLineStyle::SwfLineStyle(std::uint16_t widthValue, std::unique_ptr<SwfRgb> colourValue, bool alpha)
    : width(widthValue)
    , colour(std::move(colourValue))
    , alphaFlag(alpha)
{
}

// Two bytes of width and then the colour: 5 bytes in all, or 6 with alpha.
std::uint32_t SwfLineStyle::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    width = reader.ReadU16();
    colour = SwfMakeColour(alphaFlag);
    colour->Read(reader);
    return reader.Position() - before;
}

std::uint32_t SwfLineStyle::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    stream.WriteU16(width);
    if (colour)
        colour->Write(stream);
    return stream.byteCount - before;
}

// --- style arrays ---

void SwfFillStyleArray::Clear()
{
    styles.clear();
    count = 0;
}

void SwfFillStyleArray::Add(std::unique_ptr<SwfFillStyle> style)
{
    styles.push_back(std::move(style));
    // Write announces count and not the size of the list, so the two must move together; code that
    // changes styles directly has to adjust count as well.
    ++count;
}

void SwfFillStyleArray::CopyFrom(const SwfFillStyleArray& other)
{
    Clear();
    alphaFlag = other.alphaFlag;
    for (const auto& s : other.styles) {
        auto copy = std::make_unique<SwfFillStyle>(s->alphaFlag);
        copy->CopyFrom(*s);
        styles.push_back(std::move(copy));
    }
    count = other.count;
}

bool SwfFillStyleArray::ShiftBitmapIds(std::uint16_t delta)
{
    bool ok = true;
    // Only bitmap fills use the id, and an id of 0xFFFF is left as it is. The shift stands before
    // "&& ok" so that a failure does not stop the styles after it from being shifted.
    for (auto& s : styles)
        if (SwfIsBitmapFill(s->type) && s->bitmapId != 0xFFFF)
            ok = SwfShiftU16(s->bitmapId, delta) && ok;
    return ok;
}

std::uint32_t SwfFillStyleArray::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    Clear();
    // The smallest fill is its type byte alone, hence 1.
    const std::uint16_t n = SwfReadStyleCount(reader, 1);
    for (std::uint16_t i = 0; i < n; ++i) {
        auto s = std::make_unique<SwfFillStyle>(alphaFlag);
        s->Read(reader);
        // Add raises count, so it ends as the number of styles really read.
        Add(std::move(s));
    }
    return reader.Position() - before;
}

std::uint32_t SwfFillStyleArray::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    SwfWriteStyleCount(stream, count);
    for (const auto& s : styles)
        s->Write(stream);
    return stream.byteCount - before;
}

void SwfLineStyleArray::Clear()
{
    styles.clear();
    count = 0;
}

void SwfLineStyleArray::Add(std::unique_ptr<SwfLineStyle> style)
{
    styles.push_back(std::move(style));
    ++count;
}

void SwfLineStyleArray::CopyFrom(const SwfLineStyleArray& other)
{
    Clear();
    alphaFlag = other.alphaFlag;
    // The colour is cloned with its real type, so alpha survives the copy.
    for (const auto& s : other.styles)
        styles.push_back(std::make_unique<SwfLineStyle>(s->width, SwfCloneColour(s->colour.get()), s->alphaFlag));
    count = other.count;
}

std::uint32_t SwfLineStyleArray::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    Clear();
    // The smallest line style has a 2-byte width and a 3-byte colour without alpha, hence 5.
    const std::uint16_t n = SwfReadStyleCount(reader, 5);
    for (std::uint16_t i = 0; i < n; ++i) {
        auto s = std::make_unique<SwfLineStyle>(0, nullptr, alphaFlag);
        s->Read(reader);
        Add(std::move(s));
    }
    return reader.Position() - before;
}

std::uint32_t SwfLineStyleArray::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    SwfWriteStyleCount(stream, count);
    for (const auto& s : styles)
        s->Write(stream);
    return stream.byteCount - before;
}
