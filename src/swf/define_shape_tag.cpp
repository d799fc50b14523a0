/*
 * Reads, writes, renumbers, copies and builds shape definitions. The Make methods set the bounds,
 * let StartShape create a new shape with its opening style record, fill in that record's starting
 * point, and add the edges and an end record. Edges are steps relative to the current point, so
 * their order matters and a closed outline needs steps that sum to zero. Whatever shape the tag
 * held before is replaced.
 */
#include "swf/define_shape_tag.h"

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

std::uint32_t DefineShapeTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    Clear();
    SetId(reader.ReadU16());
    bounds = std::make_unique<SwfRect>();
    bounds->Read(reader);
    reader.AlignByte();
    // The tag code picks the colour form: 32 turns the alpha flag on, other codes leave it off.
    shape = std::make_unique<SwfShapeWithStyle>(TagCode() == 32);
    shape->Read(reader);
    return reader.Position() - before;
}

std::uint32_t DefineShapeTag::Write(SwfOutStream& stream) const
{
    SwfOutStream body(4);
    body.WriteU16(GetId());
    if (bounds)
        bounds->Write(body);
    // Matches the AlignByte in Read: the shape starts on a whole byte after the bit-packed bounds.
    body.FlushBits();
    if (shape)
        shape->Write(body);
    return WriteWithBody(stream, body);
}

bool DefineShapeTag::ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta)
{
    bool ok = SwfCharacterTag::ShiftIds(idDelta, depthDelta, frameDelta);
    if (shape) {
        // A shape can lack a fill table, as one built by StartShape without a fill does.
        if (shape->fillStyles)
            ok = shape->fillStyles->ShiftBitmapIds(idDelta) && ok;
        ok = shape->ShiftBitmapIds(idDelta) && ok;
    }
    return ok;
}

void DefineShapeTag::Clear()
{
    bounds.reset();
    shape.reset();
}

void DefineShapeTag::CopyFrom(const DefineShapeTag& other)
{
    // Without this, Clear would destroy the very bounds and shape about to be copied.
    if (&other == this)
        return;
    Clear();
    SetId(other.GetId());
    if (other.bounds)
        bounds = std::make_unique<SwfRect>(*other.bounds);
    if (other.shape) {
        // The new shape gets the source's alpha flag, so a copy keeps the source's colour form
        // whatever its own tag code.
        shape = std::make_unique<SwfShapeWithStyle>(other.shape->alphaFlag);
        shape->CopyFrom(*other.shape);
    }
}

// Either style may be null, in which case its table is not created and its flag stays clear. The
// record already has the move flag, so the caller must set moveX and moveY through the returned
// reference, which is usable only while this shape exists.
StyleChangeRecord& DefineShapeTag::StartShape(std::unique_ptr<SwfFillStyle> fill, std::unique_ptr<SwfLineStyle> line)
{
    shape = std::make_unique<SwfShapeWithStyle>(false);
    auto start = std::make_unique<StyleChangeRecord>(kStyleMoveTo, shape.get());
    if (fill) {
        shape->fillStyles = std::make_unique<SwfFillStyleArray>(false);
        shape->fillStyles->Add(std::move(fill));
        // Style numbers start at 1, since 0 means no style.
        start->fillStyle1 = 1;
        start->flags |= kStyleFill1;
    }
    if (line) {
        shape->lineStyles = std::make_unique<SwfLineStyleArray>(false);
        shape->lineStyles->Add(std::move(line));
        start->lineStyle = 1;
        start->flags |= kStyleLine;
    }
    // Taken before the move: ownership passes to the shape, but the record stays at the same
    // address.
    StyleChangeRecord& ref = *start;
    shape->Add(std::move(start));
    return ref;
}

// The first two arguments are ignored, and the circle is centred on the origin.
void DefineShapeTag::MakeCircle(std::int32_t, std::int32_t, std::int32_t radius, std::unique_ptr<SwfFillStyle> fill,
    std::unique_ptr<SwfLineStyle> line)
{
    const std::int32_t r = radius;
    bounds = std::make_unique<SwfRect>(-r, -r, r, r);
    StyleChangeRecord& start = StartShape(std::move(fill), std::move(line));
    start.moveX = 0;
    // With r = 100 the first curve runs from (0, 100) by control point (-100, 100) to (-100, 0),
    // and the fourth returns to (0, 100). Four such curves only approximate a circle: on the
    // diagonals they reach about 1.06 r, still within the bounds.
    start.moveY = r;
    // Control points at the corners of the bounding square.
    shape->Add(std::make_unique<CurvedEdgeRecord>(-r, 0, 0, -r));
    shape->Add(std::make_unique<CurvedEdgeRecord>(0, -r, r, 0));
    shape->Add(std::make_unique<CurvedEdgeRecord>(r, 0, 0, r));
    shape->Add(std::make_unique<CurvedEdgeRecord>(0, r, -r, 0));
    shape->Add(std::make_unique<EndShapeRecord>());
}

void DefineShapeTag::MakeLine(std::int32_t, std::int32_t, std::int32_t width, std::int32_t height,
    std::unique_ptr<SwfFillStyle> fill, std::unique_ptr<SwfLineStyle> line)
{
    // A zero extent becomes 40, so the box of a purely horizontal or vertical line still has an
    // area.
    const std::int32_t w = width > 0 ? width : 40;
    const std::int32_t h = height > 0 ? height : 40;
    bounds = std::make_unique<SwfRect>(-w, -h, w, h);
    // Has to be noted before the call, because std::move leaves fill null.
    const bool filled = fill != nullptr;
    StyleChangeRecord& start = StartShape(std::move(fill), std::move(line));
    // StartShape sets the fill on one side only; here both sides of the edge get it.
    if (filled) {
        start.fillStyle0 = 1;
        start.flags |= kStyleFill0;
    }
    // Half the width rounded toward minus infinity, then negated.
    const std::int64_t half = std::int64_t{width} >= 0 ? std::int64_t{width} / 2 : -((-std::int64_t{width} + 1) / 2);
    // Width 5 gives half = 2 and a start at -2; width -5 gives half = -3 and a start at 3.
    start.moveX = static_cast<std::int32_t>(-half);
    start.moveY = 0;
    // An edge along one axis has its own record kind. Width is tested first, so a line with both
    // extents zero becomes a vertical edge of length 0.
    if (width == 0)
        shape->Add(std::make_unique<StraightEdgeRecord>(0, height, kLineVertical));
    else if (height == 0)
        shape->Add(std::make_unique<StraightEdgeRecord>(width, 0, kLineHorizontal));
    else
        shape->Add(std::make_unique<StraightEdgeRecord>(width, height, kLineGeneral));
    shape->Add(std::make_unique<EndShapeRecord>());
}

void DefineShapeTag::MakeRectangle(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
    std::unique_ptr<SwfFillStyle> fill, std::unique_ptr<SwfLineStyle> line)
{
    bounds = std::make_unique<SwfRect>(x, y, x + width, y + height);
    StyleChangeRecord& start = StartShape(std::move(fill), std::move(line));
    start.moveX = x;
    start.moveY = y;
    // The four steps cancel out and close the outline: x = 10, y = 20, width 300, height 100 goes
    // by (310, 20), (310, 120) and (10, 120) back to (10, 20).
    shape->Add(std::make_unique<StraightEdgeRecord>(width, 0, kLineHorizontal));
    shape->Add(std::make_unique<StraightEdgeRecord>(0, height, kLineVertical));
    shape->Add(std::make_unique<StraightEdgeRecord>(-width, 0, kLineHorizontal));
    shape->Add(std::make_unique<StraightEdgeRecord>(0, -height, kLineVertical));
    shape->Add(std::make_unique<EndShapeRecord>());
}
