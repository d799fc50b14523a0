/*
 * Builds outlines from numbered fill and line styles plus edge records, and writes them as one
 * shape record. The rectangle and circle helpers append their styles first and then edges that
 * refer to style 1 of each kind. An edge's setters store a value and raise the flag bits that
 * later decide which fields Serialise writes. Coordinates are held in 32 bits but written in 16,
 * so a caller has to ask Fits before Serialise, which narrows without checking. A predefined
 * record, once set, goes out in place of the styles and edges.
 */
#include "fla/fla_shape.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "core/app_services.h"
#include "core/file_ops.h"

std::uint32_t FlaFillStyle::Serialise(FlaArchive& archive) const
{
    const std::uint32_t before = archive.Size();
    archive.WriteU32(colour);
    archive.WriteU16(fill_type);
    // Gradient and bitmap fills always carry a matrix in the record, so a style without one writes
    // the identity; a solid fill ends after its type.
    const FlaMatrix identity;
    switch (fill_type) {
    case kLinearGradient:
    case kRadialGradient:
        (matrix ? *matrix : identity).Serialise(archive);
        if (gradient)
            gradient->Serialise(archive);
        else
            archive.WriteU8(0); // an empty gradient
        break;
    case kBitmap:
        (matrix ? *matrix : identity).Serialise(archive);
        archive.WriteU16(bitmap_id);
        break;
    default: break;
    }
    return archive.Size() - before;
}

std::uint32_t FlaLineStyle::Serialise(FlaArchive& archive) const
{
    const std::uint32_t before = archive.Size();
    archive.WriteU32(colour);
    archive.WriteU16(static_cast<std::uint16_t>(width));
    archive.WriteU32(0);
    return archive.Size() - before;
}

void FlaEdge::MoveTo(std::int32_t x, std::int32_t y)
{
    // The move is an absolute position, and both coordinates are flagged together, so a zero is
    // written too.
    move_x = x;
    move_y = y;
    flags |= 0x03;
}

void FlaEdge::SetControl(std::int32_t dx, std::int32_t dy)
{
    // Control and anchor are both offsets from the start of the edge, not from each other: the
    // first quarter in AddCircle has control (r, 0) and anchor (r, r).
    control_x = dx;
    control_y = dy;
    flags |= 0x0C;
}

void FlaEdge::SetAnchor(std::int32_t dx, std::int32_t dy)
{
    anchor_x = dx;
    anchor_y = dy;
    flags |= 0x30;
}

void FlaEdge::SetFillStyle(std::uint16_t index, int side)
{
    (side == 0 ? fill_style0 : fill_style1) = index;
    // One bit covers both sides; a side that was not set goes out as 0, meaning no style.
    flags |= 0x40;
}

void FlaEdge::SetLineStyle(std::uint16_t index)
{
    line_style = index;
    flags |= 0x80;
}

namespace {

// Pairs a coordinate with its flag, so that Fits and Serialise walk the same table and agree on
// which values count.
struct EdgeField {
    std::uint32_t bit;
    std::int32_t value;
};

// The coordinates of an edge in the order they are stored, each with the
// flag that says it is there.
std::array<EdgeField, 6> EdgeFields(const FlaEdge& edge)
{
    return {{{0x02, edge.move_x}, {0x01, edge.move_y}, {0x08, edge.control_x}, {0x04, edge.control_y},
        {0x20, edge.anchor_x}, {0x10, edge.anchor_y}}};
}

} // namespace

bool FlaEdge::Fits() const
{
    // A coordinate whose flag is clear is not written, so its value does not matter here. A
    // flagged 32767 passes, 32768 does not.
    for (const auto& f : EdgeFields(*this))
        if ((flags & f.bit) && (f.value < INT16_MIN || f.value > INT16_MAX))
            return false;
    return true;
}

std::uint32_t FlaEdge::Serialise(FlaArchive& archive) const
{
    const std::uint32_t before = archive.Size();
    archive.WriteU8(static_cast<std::uint8_t>(flags));
    // Either style bit brings all three bytes, line style first. An index has one byte here, so an
    // edge can only refer to styles 1 to 255.
    if (flags & 0xC0) {
        archive.WriteU8(static_cast<std::uint8_t>(line_style));
        archive.WriteU8(static_cast<std::uint8_t>(fill_style0));
        archive.WriteU8(static_cast<std::uint8_t>(fill_style1));
    }
    // The narrowing keeps the value only for an edge that passed Fits.
    for (const auto& f : EdgeFields(*this))
        if (flags & f.bit)
            archive.WriteS16(static_cast<std::int16_t>(f.value));
    return archive.Size() - before;
}

std::uint32_t FlaShape::AddFillStyle(FlaFillStyle* style)
{
    fill_styles.emplace_back(style);
    // The size after the insertion is the index: the first style gets 1, which leaves 0 for no
    // style.
    return static_cast<std::uint32_t>(fill_styles.size());
}

std::uint32_t FlaShape::AddLineStyle(FlaLineStyle* style)
{
    line_styles.emplace_back(style);
    return static_cast<std::uint32_t>(line_styles.size());
}

void FlaShape::AddRectangle(
    std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, FlaFillStyle* fill, FlaLineStyle* line)
{
    // Without a line style the outline gets one 20 twips wide whose colour stays 0, so its alpha
    // is 0 as well. The fill has no such default and must not be null, as Serialise calls each
    // stored style.
    if (!line) {
        line = new FlaLineStyle;
        line->SetWidth(20);
    }
    AddLineStyle(line);
    AddFillStyle(fill);
    // The outline refers to style 1 of each kind: it is meant for a shape
    // that has no styles yet.
    auto* first = new FlaStraightEdge;
    first->MoveTo(x, y);
    first->SetLineStyle(1);
    first->SetFillStyle(1, 1);
    edges.emplace_back(first);
    // An edge stores its run in 16 bits: a side longer than that is drawn as
    // several edges of (nearly) equal length, which add up to the side.
    const std::int64_t sides[4][2] = {{w, 0}, {0, h}, {-std::int64_t{w}, 0}, {0, -std::int64_t{h}}};
    // The edge that moves the pen and sets the styles also draws the first piece; clearing the
    // pointer after each piece makes the loop create a new edge for the next.
    FlaEdge* edge = first;
    for (const auto& side : sides) {
        const std::int64_t length = std::max(std::abs(side[0]), std::abs(side[1]));
        // Rounds the division up: 32767 gives 1 piece, 32768 gives 2. The lower limit of 1 keeps
        // an edge for a side of length 0.
        const std::int64_t pieces = std::max<std::int64_t>(1, (length + INT16_MAX - 1) / INT16_MAX);
        // Piece k runs from k to k + 1 parts of the side, each end rounded toward
        // zero.
        auto run = [pieces](std::int64_t v, std::int64_t k) {
            // A side of 40001 in 2 pieces gives 20000 and then 40001 - 20000 = 20001, so no unit
            // is lost. The 64-bit products cannot overflow for 32-bit sides.
            return static_cast<std::int32_t>(v * (k + 1) / pieces - v * k / pieces);
        };
        for (std::int64_t k = 0; k < pieces; ++k) {
            if (!edge) {
                edge = new FlaStraightEdge;
                edges.emplace_back(edge);
            }
            edge->SetAnchor(run(side[0], k), run(side[1], k));
            edge = nullptr;
        }
    }
}

void FlaShape::AddSolidRectangle(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t colour)
{
    auto* fill = new FlaFillStyle(FlaFillStyle::kSolid);
    // Red is taken from the low byte and the top byte is replaced by full alpha: 0x00FF8040 gives
    // red 0x40, green 0x80, blue 0xFF.
    fill->SetColor(PackRgba(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, 255));
    auto* line = new FlaLineStyle;
    line->SetColor(PackRgba(0, 0, 0, 255));
    line->SetWidth(20);
    AddRectangle(x, y, w, h, fill, line);
}

void FlaShape::AddBitmapRectangle(
    std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint16_t bitmap_id)
{
    auto* fill = new FlaFillStyle(FlaFillStyle::kBitmap);
    fill->bitmap_id = bitmap_id;
    auto* matrix = new FlaMatrix;
    // 65536 is a scale of 1, so one bitmap pixel covers 20 twips.
    matrix->scale_x = 20 * 65536;
    matrix->scale_y = 20 * 65536;
    matrix->translate_x = x / 2;
    matrix->translate_y = y / 2;
    fill->SetMatrix(matrix);
    AddRectangle(x, y, w, h, fill, nullptr);
}

// (x, y) is the topmost point, so the centre lies at (x, y + r). The quarters are not split as
// rectangle sides are: a radius above 32767 makes Fits return false.
void FlaShape::AddCircle(std::int32_t x, std::int32_t y, std::int32_t r, FlaFillStyle* fill)
{
    auto* line = new FlaLineStyle;
    line->SetWidth(20);
    AddLineStyle(line);
    AddFillStyle(fill);
    // Four quadratic quarters from the top point, clockwise.
    auto* first = new FlaEdge;
    first->MoveTo(x, y);
    first->SetLineStyle(1);
    first->SetFillStyle(1, 1);
    first->SetControl(r, 0);
    first->SetAnchor(r, r);
    edges.emplace_back(first);
    // From (x + r, y + r) the anchors lead on by (-r, r), (-r, -r) and (r, -r), back to (x, y),
    // which closes the outline.
    const std::int32_t quarters[3][4] = {{0, r, -r, r}, {-r, 0, -r, -r}, {0, -r, r, -r}};
    for (const auto& q : quarters) {
        auto* edge = new FlaCurveEdge;
        edge->SetControl(q[0], q[1]);
        edge->SetAnchor(q[2], q[3]);
        edges.emplace_back(edge);
    }
}

bool FlaShape::LoadResource(std::int16_t resource_id)
{
    AppResourceHandle handle = nullptr;
    if (!GetAppResource(FourCC("xDAF"), resource_id, &handle) || !handle)
        return false;
    // The bytes are copied, so the handle can be released right after. When the lookup fails, an
    // earlier predefined record stays in place.
    SetPredefinedRecord(handle->bytes);
    ReleaseAppResource(handle);
    return true;
}

void FlaShape::SetPredefinedRecord(const std::vector<std::uint8_t>& bytes)
{
    predefined = std::make_unique<std::vector<std::uint8_t>>(bytes);
}

bool FlaShape::Fits() const
{
    if (predefined)
        return true;
    for (const auto& edge : edges)
        if (!edge->Fits())
            return false;
    return true;
}

std::uint32_t FlaShape::Serialise(FlaArchive& archive) const
{
    const std::uint32_t before = archive.Size();
    // The pointer decides, not the content: an empty predefined record still replaces the styles
    // and edges, and writes nothing.
    if (predefined) {
        archive.WriteRaw(predefined->data(), predefined->size());
        return archive.Size() - before;
    }
    // The edge count leads the record although the edges themselves come last, after both style
    // tables.
    archive.WriteS32(static_cast<std::int32_t>(edges.size()));
    archive.WriteU16(static_cast<std::uint16_t>(fill_styles.size()));
    for (const auto& style : fill_styles)
        style->Serialise(archive);
    archive.WriteU16(static_cast<std::uint16_t>(line_styles.size()));
    for (const auto& style : line_styles)
        style->Serialise(archive);
    for (const auto& edge : edges)
        edge->Serialise(archive);
    return archive.Size() - before;
}
