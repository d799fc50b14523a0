/*
 * Reads, writes and copies the bit-packed outline of a shape: style changes, straight and curved
 * edges, and the end mark. ReadRecords takes the leading bits that tell a record's kind and lets
 * the record read its own body, while on writing each record emits those leading bits itself.
 * Style changes share the working index widths with their shape, and one that brings new arrays
 * alters them for what follows, so records must be handled in list order. Both passes end by
 * putting the working widths back to the declared ones. Edges too long for one record are cut up
 * on writing.
 */
#include "swf/swf_shape.h"

#include <algorithm>
#include <cstdlib>

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"
#include "swf/swf_values.h"

namespace {

// The value is widened to 64 bits first because -2147483648 has no positive counterpart in 32
// signed bits; here it gives 2147483648, which the unsigned result holds.
std::uint32_t Magnitude(std::int32_t v)
{
    const std::int64_t m = std::llabs(std::int64_t{v});
    return m > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<std::uint32_t>(m);
}

// Width of the signed fields of an edge: from the largest magnitude, at
// least 2, and at most what the 4-bit NumBits field can say.
std::uint32_t EdgeBits(std::initializer_list<std::int32_t> values)
{
    std::uint32_t m = 0;
    for (std::int32_t v : values)
        m = std::max(m, Magnitude(v));
    // NumBits is stored as the width less 2, so its values 0 to 15 stand for widths 2 to 17. All
    // deltas of one record share one width, which is why the largest magnitude decides.
    return std::clamp<std::uint32_t>(SwfBitsNeeded(m, true), 2, 17);
}

// The largest delta one edge record can hold (17 signed bits).
constexpr std::uint32_t kMaxEdgeDelta = 65535;

// How many sub-edges an edge whose largest delta is m must be cut into so
// that every sub-edge fits an edge record, rounding included.
std::int64_t SplitCountFor(std::uint32_t m)
{
    // This is m / 65534 rounded up. The divisor is one below the limit because a sub-edge is the
    // difference of two rounded points and may come out one unit longer than its exact share. A
    // delta of 65535 stays whole; 65536 gives (65536 + 65533) / 65534 = 2.
    return m <= kMaxEdgeDelta ? 1 : (std::int64_t{m} + (kMaxEdgeDelta - 1) - 1) / (kMaxEdgeDelta - 1);
}

// num / den rounded half away from zero; den > 0.
std::int64_t RoundDiv(std::int64_t num, std::int64_t den)
{
    // Integer division drops the fraction toward zero, so a negative num is negated, rounded and
    // negated back. With den 2, 5 gives 3 and -5 gives -3, which makes mirrored edges split into
    // mirrored pieces.
    return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

// Writes one straight edge whose deltas already fit; Write does the splitting. The layout must
// stay the mirror of ReadRecords, which takes the first two bits, and of StraightEdgeRecord::Read,
// which takes the rest.
void WriteStraight(SwfOutStream& stream, std::int32_t dx, std::int32_t dy, std::uint8_t kind)
{
    // The width covers both deltas even when the kind carries one, so a leftover value on the
    // other axis can only widen the field.
    const std::uint32_t n = EdgeBits({dx, dy});
    const auto w = static_cast<std::int32_t>(n);
    stream.WriteBits(0b11, 2);
    stream.WriteBits(n - 2, 4);
    if (kind == kLineGeneral) {
        stream.WriteBits(1, 1);
        stream.WriteBits(static_cast<std::uint32_t>(dx), w);
        stream.WriteBits(static_cast<std::uint32_t>(dy), w);
    } else if (kind == kLineVertical) {
        // Two flags in one call: 0 for not general, then 1 for vertical. The horizontal case below
        // writes 0 and 0.
        stream.WriteBits(0b01, 2);
        stream.WriteBits(static_cast<std::uint32_t>(dy), w);
    } else {
        stream.WriteBits(0b00, 2);
        stream.WriteBits(static_cast<std::uint32_t>(dx), w);
    }
}

// Writes one curved edge whose four deltas already fit. The leading bits are 1 for an edge and 0
// for curved, and all four fields share one width.
void WriteCurved(SwfOutStream& stream, std::int32_t cx, std::int32_t cy, std::int32_t ax, std::int32_t ay)
{
    const std::uint32_t n = EdgeBits({cx, cy, ax, ay});
    const auto w = static_cast<std::int32_t>(n);
    stream.WriteBits(0b10, 2);
    stream.WriteBits(n - 2, 4);
    for (std::int32_t v : {cx, cy, ax, ay})
        stream.WriteBits(static_cast<std::uint32_t>(v), w);
}

// A point of the quadratic from the pen (0) through control c to end e, at
// t = i / n, times n * n: 2 i (n - i) c + i * i * e.
std::int64_t CurvePoint(std::int64_t c, std::int64_t e, std::int64_t i, std::int64_t n)
{
    // Leaving out the division by n * n keeps the value exact until the caller rounds it once.
    // With n = 2 and i = 1 it is 2c + e, which over 4 is the curve's midpoint. The split count
    // stays below 32771, so the products fit in 64 bits.
    return 2 * i * (n - i) * c + i * i * e;
}

// The control point of the sub-edge of that quadratic from t = i / n to
// (i + 1) / n, times n * n.
std::int64_t SubCurveControl(std::int64_t c, std::int64_t e, std::int64_t i, std::int64_t n)
{
    // The weights come from taking the curve's two interpolation steps at different parameters, i
    // / n and (i + 1) / n. With n = 2 the first half gets 2c over 4, that is c / 2, and the second
    // gets (2c + 2e) over 4, that is (c + e) / 2.
    return (i * (n - i - 1) + (i + 1) * (n - i)) * c + i * (i + 1) * e;
}

} // namespace

// The count itself is measured, not count - 1, because index 0 means no style and the styles are
// numbered from 1. Four styles use indices 0 to 4 and so need 3 bits.
std::uint8_t SwfStyleIndexBits(std::uint16_t count) { return static_cast<std::uint8_t>(SwfBitsNeeded(count, false)); }

// --- style change ---

StyleChangeRecord::StyleChangeRecord(std::uint8_t flagsValue, SwfShape* owner)
    : shape(owner)
    , flags(flagsValue)
{
    // These are the declared widths, a starting value only: Read and Write replace them with the
    // shape's working widths when there is a shape.
    if (shape) {
        fillBits = shape->fillBits;
        lineBits = shape->lineBits;
    }
}

// Makes the record ready for reuse with a new move and owner. The flags are left as they were, and
// Write goes by the flags, so set them with ComputeFlags or SetFlags once the fields are filled
// in.
void StyleChangeRecord::Init(std::int32_t x, std::int32_t y, SwfShape* owner)
{
    moveX = x;
    moveY = y;
    shape = owner;
    if (shape) {
        fillBits = shape->fillBits;
        lineBits = shape->lineBits;
    }
    fillStyle0 = fillStyle1 = lineStyle = 0;
    newFillStyles.reset();
    newLineStyles.reset();
}

void StyleChangeRecord::SetFillStyle(std::uint16_t index, bool second)
{
    if (second)
        fillStyle1 = index;
    else
        fillStyle0 = index;
}

void StyleChangeRecord::ComputeFlags()
{
    // Starting from zero drops flags set earlier, so those that must be set by hand have to be
    // added after this call.
    flags = 0;
    // One array is enough for the flag, since Write puts a zero count in place of the other.
    if (newFillStyles || newLineStyles)
        flags |= kStyleNewStyles;
    if (lineStyle != 0)
        flags |= kStyleLine;
    if (fillStyle1 != 0)
        flags |= kStyleFill1;
    if (fillStyle0 != 0)
        flags |= kStyleFill0;
    if (moveX != 0 || moveY != 0)
        flags |= kStyleMoveTo;
}

std::unique_ptr<SwfShapeRecord> StyleChangeRecord::Clone(SwfShape* owner) const
{
    // Built without an owner so that the constructor does not fetch the owner's widths; the link
    // and this record's own widths are then copied as they are.
    auto c = std::make_unique<StyleChangeRecord>(flags, nullptr);
    c->shape = owner;
    c->moveX = moveX;
    c->moveY = moveY;
    c->fillStyle0 = fillStyle0;
    c->fillStyle1 = fillStyle1;
    c->lineStyle = lineStyle;
    c->fillBits = fillBits;
    c->lineBits = lineBits;
    if (newFillStyles) {
        c->newFillStyles = std::make_unique<SwfFillStyleArray>();
        c->newFillStyles->CopyFrom(*newFillStyles);
    }
    if (newLineStyles) {
        c->newLineStyles = std::make_unique<SwfLineStyleArray>();
        c->newLineStyles->CopyFrom(*newLineStyles);
    }
    return c;
}

// Reads the body only. The kind bit and the five flags were taken by ReadRecords, which passes the
// flags to the constructor, and they decide which fields follow.
std::uint32_t StyleChangeRecord::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    bool alpha = true;
    // Used when the record has no shape to ask: the widest indices a 4-bit width can declare, and
    // colours with alpha.
    fillBits = lineBits = 15;
    if (shape) {
        fillBits = shape->workingFillBits;
        lineBits = shape->workingLineBits;
        alpha = shape->alphaFlag;
    }
    // The move has its own 5-bit width, so it does not depend on the index widths.
    if (flags & kStyleMoveTo) {
        const auto n = static_cast<std::uint16_t>(reader.ReadBits(5, false));
        moveX = reader.ReadBits(n, true);
        moveY = reader.ReadBits(n, true);
    }
    if (flags & kStyleFill0)
        fillStyle0 = static_cast<std::uint16_t>(reader.ReadBits(fillBits, false));
    if (flags & kStyleFill1)
        fillStyle1 = static_cast<std::uint16_t>(reader.ReadBits(fillBits, false));
    if (flags & kStyleLine)
        lineStyle = static_cast<std::uint16_t>(reader.ReadBits(lineBits, false));
    if (flags & kStyleNewStyles) {
        // The style arrays are made of whole bytes, so the rest of the current byte is skipped
        // before them.
        reader.AlignByte();
        newFillStyles = std::make_unique<SwfFillStyleArray>(alpha);
        newFillStyles->Read(reader);
        newLineStyles = std::make_unique<SwfLineStyleArray>(alpha);
        newLineStyles->Read(reader);
        // The new widths come after this record's own indices, which were read with the old ones.
        // Handing them to the shape makes the next records use them; without that, every later
        // index would be read at the wrong width.
        fillBits = static_cast<std::uint16_t>(reader.ReadBits(4, false));
        lineBits = static_cast<std::uint16_t>(reader.ReadBits(4, false));
        if (shape) {
            shape->workingFillBits = static_cast<std::uint8_t>(fillBits);
            shape->workingLineBits = static_cast<std::uint8_t>(lineBits);
        }
    }
    return reader.Position() - before;
}

// Emits the fields in the order Read expects, led by the flags. Fields whose flag is clear are
// left out even if they hold a value.
std::uint32_t StyleChangeRecord::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    // The widths in force depend on the style changes written before this one, so they are taken
    // from the shape at this moment and not from what was last read or copied.
    if (shape) {
        fillBits = shape->workingFillBits;
        lineBits = shape->workingLineBits;
    }
    // Six bits for five flags: the extra leading bit is 0 and marks the record as not an edge.
    stream.WriteBits(flags, 6);
    if (flags & kStyleMoveTo)
        SwfWritePackedGroup(stream, {moveX, moveY});
    if (flags & kStyleFill0)
        stream.WriteBits(fillStyle0, fillBits);
    if (flags & kStyleFill1)
        stream.WriteBits(fillStyle1, fillBits);
    if (flags & kStyleLine)
        stream.WriteBits(lineStyle, lineBits);
    if ((flags & kStyleNewStyles) && (newFillStyles || newLineStyles)) {
        if (newFillStyles) {
            newFillStyles->Write(stream);
            // The width follows the number of styles really held, so an array edited since reading
            // gets a fitting one: 4 styles give 3 bits, 8 give 4. An array that is absent leaves
            // its width as it was.
            fillBits = SwfStyleIndexBits(newFillStyles->count);
            if (shape)
                shape->workingFillBits = static_cast<std::uint8_t>(fillBits);
        } else {
            stream.WriteU8(0);
        }
        if (newLineStyles) {
            newLineStyles->Write(stream);
            lineBits = SwfStyleIndexBits(newLineStyles->count);
            if (shape)
                shape->workingLineBits = static_cast<std::uint8_t>(lineBits);
        } else {
            stream.WriteU8(0);
        }
        stream.WriteBits(fillBits, 4);
        stream.WriteBits(lineBits, 4);
    }
    return stream.byteCount - before;
}

// --- edges ---

StraightEdgeRecord::StraightEdgeRecord(std::int32_t x, std::int32_t y, std::uint8_t kind)
    : lineKind(kind)
    , dx(x)
    , dy(y)
{
}

void StraightEdgeRecord::Set(std::int32_t x, std::int32_t y, std::uint8_t kind)
{
    dx = x;
    dy = y;
    lineKind = kind;
}

std::unique_ptr<SwfShapeRecord> StraightEdgeRecord::Clone(SwfShape*) const
{
    auto c = std::make_unique<StraightEdgeRecord>(dx, dy, lineKind);
    // Kept for information only; Write works out the width afresh from the deltas.
    c->numBits = numBits;
    return c;
}

// Expects the two leading bits, edge and straight, to have been taken by ReadRecords.
std::uint32_t StraightEdgeRecord::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    numBits = static_cast<std::uint8_t>(reader.ReadBits(4, false));
    const auto n = static_cast<std::uint16_t>(numBits + 2);
    // An axis-aligned edge carries one delta, so the other must already be 0.
    dx = dy = 0;
    if (reader.ReadBits(1, false)) {
        lineKind = kLineGeneral;
        dx = reader.ReadBits(n, true);
        dy = reader.ReadBits(n, true);
    } else if (reader.ReadBits(1, false)) {
        lineKind = kLineVertical;
        dy = reader.ReadBits(n, true);
    } else {
        lineKind = kLineHorizontal;
        dx = reader.ReadBits(n, true);
    }
    return reader.Position() - before;
}

std::uint32_t StraightEdgeRecord::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    // Only the deltas the record carries decide whether it fits.
    const std::uint32_t m = lineKind == kLineGeneral ? std::max(Magnitude(dx), Magnitude(dy))
        : lineKind == kLineVertical                  ? Magnitude(dy)
                                                     : Magnitude(dx);
    // For a horizontal dx of 100001, n is 2. The loop below rounds the points 50000.5 and 100001
    // to 50001 and 100001 and writes the deltas 50001 and 50000, which add up to the whole.
    const std::int64_t n = SplitCountFor(m);
    if (n == 1) {
        WriteStraight(stream, dx, dy, lineKind);
        return stream.byteCount - before;
    }
    // An edge longer than one record can hold is drawn as n collinear
    // sub-edges ending exactly where the whole edge ends.
    const std::int32_t x = lineKind == kLineVertical ? 0 : dx;
    const std::int32_t y = lineKind == kLineHorizontal ? 0 : dy;
    // Each delta is the difference of two rounded positions along the edge, not a rounded share of
    // it, so rounding errors do not pile up.
    for (std::int64_t i = 0; i < n; ++i) {
        const auto px = static_cast<std::int32_t>(RoundDiv(x * (i + 1), n) - RoundDiv(x * i, n));
        const auto py = static_cast<std::int32_t>(RoundDiv(y * (i + 1), n) - RoundDiv(y * i, n));
        WriteStraight(stream, px, py, lineKind);
    }
    return stream.byteCount - before;
}

CurvedEdgeRecord::CurvedEdgeRecord(std::int32_t cx, std::int32_t cy, std::int32_t ax, std::int32_t ay)
    : controlDx(cx)
    , controlDy(cy)
    , anchorDx(ax)
    , anchorDy(ay)
{
}

std::unique_ptr<SwfShapeRecord> CurvedEdgeRecord::Clone(SwfShape*) const
{
    auto c = std::make_unique<CurvedEdgeRecord>(controlDx, controlDy, anchorDx, anchorDy);
    c->numBits = numBits;
    return c;
}

// The control point is relative to the pen and the anchor is relative to the control point, not to
// the pen.
std::uint32_t CurvedEdgeRecord::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    numBits = static_cast<std::uint8_t>(reader.ReadBits(4, false));
    const auto n = static_cast<std::uint16_t>(numBits + 2);
    controlDx = reader.ReadBits(n, true);
    controlDy = reader.ReadBits(n, true);
    anchorDx = reader.ReadBits(n, true);
    anchorDy = reader.ReadBits(n, true);
    return reader.Position() - before;
}

std::uint32_t CurvedEdgeRecord::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    const std::uint32_t m
        = std::max({Magnitude(controlDx), Magnitude(controlDy), Magnitude(anchorDx), Magnitude(anchorDy)});
    const std::int64_t n = SplitCountFor(m);
    if (n == 1) {
        WriteCurved(stream, controlDx, controlDy, anchorDx, anchorDy);
        return stream.byteCount - before;
    }
    // A curve larger than one record can hold is cut into n sub-edges of equal
    // parameter span. Each sub-edge's deltas are at most the largest delta / n,
    // and the sub-edges meet at points rounded once, so they end exactly where
    // the whole curve ends.
    const std::int64_t cx = controlDx, cy = controlDy;
    // The end is measured from the pen, as the curve formulas need, and added in 64 bits because
    // the sum of two 32-bit deltas may not fit in 32.
    const std::int64_t ex = cx + anchorDx, ey = cy + anchorDy;
    const std::int64_t nn = n * n;
    // With a control delta of 80000 and an anchor delta of 0 on x, n is 2. The first sub-edge goes
    // 0, 40000, 60000 and is written as 40000 and 20000; the second goes 60000, 80000, 80000 and
    // is written as 20000 and 0.
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t x0 = RoundDiv(CurvePoint(cx, ex, i, n), nn);
        const std::int64_t y0 = RoundDiv(CurvePoint(cy, ey, i, n), nn);
        const std::int64_t qx = RoundDiv(SubCurveControl(cx, ex, i, n), nn);
        const std::int64_t qy = RoundDiv(SubCurveControl(cy, ey, i, n), nn);
        const std::int64_t x1 = RoundDiv(CurvePoint(cx, ex, i + 1, n), nn);
        const std::int64_t y1 = RoundDiv(CurvePoint(cy, ey, i + 1, n), nn);
        WriteCurved(stream, static_cast<std::int32_t>(qx - x0), static_cast<std::int32_t>(qy - y0),
            static_cast<std::int32_t>(x1 - qx), static_cast<std::int32_t>(y1 - qy));
    }
    return stream.byteCount - before;
}

// Nothing is left to read: the six zero bits that mark the end are what ReadRecords has already
// taken.
std::uint32_t EndShapeRecord::Read(SwfReader&) { return 0; }

std::uint32_t EndShapeRecord::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    stream.WriteBits(0, 6);
    return stream.byteCount - before;
}

std::unique_ptr<SwfShapeRecord> EndShapeRecord::Clone(SwfShape*) const { return std::make_unique<EndShapeRecord>(); }

// --- shapes ---

void SwfShape::SetBits(std::uint8_t fill, std::uint8_t line)
{
    // Declared and working widths are set together because Write puts the declared ones in the
    // header while the records start from the working ones.
    fillBits = workingFillBits = fill;
    lineBits = workingLineBits = line;
}

void SwfShape::ClearRecords() { records.clear(); }

// Each record is cloned with this shape as owner, so copied style changes follow the working
// widths of the copy and not those of the source. The source must be another shape, as the records
// here are dropped first.
void SwfShape::CopyFrom(const SwfShape& other)
{
    records.clear();
    lineBits = other.lineBits;
    fillBits = other.fillBits;
    alphaFlag = other.alphaFlag;
    workingLineBits = other.workingLineBits;
    workingFillBits = other.workingFillBits;
    for (const auto& r : other.records)
        records.push_back(r->Clone(this));
}

bool SwfShape::ShiftBitmapIds(std::uint16_t delta)
{
    bool ok = true;
    for (auto& r : records)
        if (r->Kind() == kShapeRecordStyleChange) {
            auto* s = static_cast<StyleChangeRecord*>(r.get());
            // The call stands before "&& ok" so that the remaining arrays are still shifted after
            // one has failed; the result is false if any failed.
            if (s->newFillStyles)
                ok = s->newFillStyles->ShiftBitmapIds(delta) && ok;
        }
    return ok;
}

std::uint32_t SwfShape::ReadRecords(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    records.clear();
    // The header widths are both the declared ones and the first ones in force.
    fillBits = workingFillBits = static_cast<std::uint8_t>(reader.ReadBits(4, false));
    lineBits = workingLineBits = static_cast<std::uint8_t>(reader.ReadBits(4, false));
    // Every record takes at least six bits, and past the data the reader
    // yields zeros, which read as the end record: the loop always ends.
    for (;;) {
        std::unique_ptr<SwfShapeRecord> r;
        if (reader.ReadBits(1, false)) {
            if (reader.ReadBits(1, false))
                r = std::make_unique<StraightEdgeRecord>();
            else
                r = std::make_unique<CurvedEdgeRecord>();
        } else {
            const auto f = static_cast<std::uint8_t>(reader.ReadBits(5, false));
            // Kind bit 0 with no flags is the end record.
            if (f == 0)
                break;
            r = std::make_unique<StyleChangeRecord>(f, this);
        }
        r->Read(reader);
        records.push_back(std::move(r));
        // Stops when the data runs out before an end record was met.
        if (reader.Position() >= reader.Size())
            break;
    }
    // Appended here for both ways out of the loop, so a shape that was read has one end record, at
    // the back of the list.
    records.push_back(std::make_unique<EndShapeRecord>());
    reader.AlignByte();
    workingFillBits = fillBits;
    workingLineBits = lineBits;
    return reader.Position() - before;
}

// Writes just what the list holds, so a shape built by hand needs an EndShapeRecord as its last
// record.
void SwfShape::WriteRecords(SwfOutStream& stream) const
{
    for (const auto& r : records)
        r->Write(stream);
    // Style changes moved the working widths; the next write starts afresh.
    workingFillBits = fillBits;
    workingLineBits = lineBits;
}

std::uint32_t SwfShape::Read(SwfReader& reader) { return ReadRecords(reader); }

std::uint32_t SwfShape::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    stream.WriteBits(fillBits, 4);
    stream.WriteBits(lineBits, 4);
    WriteRecords(stream);
    return stream.byteCount - before;
}

void SwfShapeWithStyle::ClearRecords()
{
    SwfShape::ClearRecords();
    fillStyles.reset();
    lineStyles.reset();
}

void SwfShapeWithStyle::CopyFrom(const SwfShape& other)
{
    // The base copies records and widths. A source that is a plain shape has no arrays, so this
    // one is then left without arrays and requested widths.
    SwfShape::CopyFrom(other);
    fillStyles.reset();
    lineStyles.reset();
    requestedFillBits = requestedLineBits = 0;
    if (const auto* o = dynamic_cast<const SwfShapeWithStyle*>(&other)) {
        requestedFillBits = o->requestedFillBits;
        requestedLineBits = o->requestedLineBits;
        if (o->fillStyles) {
            fillStyles = std::make_unique<SwfFillStyleArray>();
            fillStyles->CopyFrom(*o->fillStyles);
        }
        if (o->lineStyles) {
            lineStyles = std::make_unique<SwfLineStyleArray>();
            lineStyles->CopyFrom(*o->lineStyles);
        }
    }
}

// The alpha flag must be right before this call, since it sets the size of every colour in the
// arrays.
std::uint32_t SwfShapeWithStyle::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    ClearRecords();
    fillStyles = std::make_unique<SwfFillStyleArray>(alphaFlag);
    fillStyles->Read(reader);
    lineStyles = std::make_unique<SwfLineStyleArray>(alphaFlag);
    lineStyles->Read(reader);
    ReadRecords(reader);
    return reader.Position() - before;
}

std::uint32_t SwfShapeWithStyle::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    std::uint8_t fill = 0, line = 0;
    // An absent or empty array is written as a zero count and needs no index bits.
    if (fillStyles && fillStyles->count != 0) {
        fillStyles->Write(stream);
        fill = SwfStyleIndexBits(fillStyles->count);
    } else {
        stream.WriteU8(0);
    }
    if (lineStyles && lineStyles->count != 0) {
        lineStyles->Write(stream);
        line = SwfStyleIndexBits(lineStyles->count);
    } else {
        stream.WriteU8(0);
    }
    // Four fills need 3 bits, so a requested width of 5 gives 5 and a requested width of 2 gives
    // 3.
    fill = std::min<std::uint8_t>(std::max(fill, requestedFillBits), 15);
    line = std::min<std::uint8_t>(std::max(line, requestedLineBits), 15);
    // Must be set before WriteRecords, because the style changes take their index widths from the
    // working ones.
    fillBits = workingFillBits = fill;
    lineBits = workingLineBits = line;
    stream.WriteBits(fill, 4);
    stream.WriteBits(line, 4);
    WriteRecords(stream);
    return stream.byteCount - before;
}
