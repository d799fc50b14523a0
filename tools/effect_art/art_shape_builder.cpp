/*
 * Builds an SWF shape and an authoring shape from one ShapeSource. MakeSwfShape and MakeFlaShape
 * go through the same fills and outlines in the same order and share SidesOf and GradientScale,
 * which keeps the two pictures alike. The source gives its points as absolute positions and the
 * records want differences, so both keep a running pen position. SerialiseFlaShape is the last
 * step for the authoring side and turns the finished shape into bytes.
 */
#include "art_shape_builder.h"

#include "fla/fla_archive.h"
#include "fla/fla_shape.h"
#include "swf/define_shape_tag.h"
#include "swf/swf_shape.h"
#include "swf/swf_styles.h"
#include "swf/swf_units.h"
#include "swf/swf_values.h"

namespace {

// A radial gradient is defined on a square 32768 twips across; scaling it by
// 2r / 32768 makes it reach r from its centre.
swfunits::Fixed16 GradientScale(Twips radius) { return swfunits::ToFixed16(2.0 * radius / 32768.0); }

// Which fill lies on which side of the outline's edges: the right side
// (fill 1 of both record kinds) is the inside when the outline runs
// clockwise on the screen.
struct Sides {
    // Indices into the fill list: fill0 is for the left of an edge in its drawing direction and
    // fill1 for the right. Zero means no fill and 1 is the first fill added, so the order in which
    // fills are added must match the source.
    std::uint16_t fill0, fill1;
};

// A positive signed area means clockwise here, since y grows downward. With inside 1 and outside
// 0, a clockwise outline gives fill0 = 0 and fill1 = 1, and the same outline drawn the other way
// gives 1 and 0. An area of zero takes the second case.
Sides SidesOf(const ArtOutline& outline)
{
    const bool clockwise = ShapeSource::SignedArea6(outline) > 0;
    return clockwise ? Sides{outline.outside, outline.inside} : Sides{outline.inside, outline.outside};
}

std::unique_ptr<SwfFillStyle> MakeSwfFill(const ArtFill& fill)
{
    auto style = std::make_unique<SwfFillStyle>(true);
    if (fill.kind == ArtFill::Kind::kSolid) {
        style->type = 0x00;
        style->colour = std::make_unique<SwfRgba>(fill.colour.r, fill.colour.g, fill.colour.b, fill.colour.a);
        return style;
    }
    // This is the SWF code for a radial gradient, and such a fill needs both a matrix and a
    // gradient.
    style->type = 0x12;
    style->matrix = std::make_unique<SwfMatrix>();
    style->matrix->hasScale = true;
    // A radius of 1000 twips gives 2000 / 32768, about 0.061. One value serves both axes, so the
    // gradient stays round.
    style->matrix->scaleX = style->matrix->scaleY = GradientScale(fill.radius);
    style->matrix->translateX = fill.centre_x;
    style->matrix->translateY = fill.centre_y;
    style->gradient = std::make_unique<SwfGradient>();
    style->gradient->alphaFlag = true;
    // Stops are written in the order the source gives them; nothing is sorted here.
    for (const ArtGradientStop& stop : fill.stops) {
        auto record = std::make_unique<SwfGradRecord>(true);
        record->Set(
            stop.ratio, std::make_unique<SwfRgba>(stop.colour.r, stop.colour.g, stop.colour.b, stop.colour.a), true);
        style->gradient->records.push_back(std::move(record));
    }
    return style;
}

// The counterpart of MakeSwfFill, reading the same fields so that both records show the same
// colours. The new objects are handed on as raw pointers, and nothing is kept or deleted here.
FlaFillStyle* MakeFlaFill(const ArtFill& fill)
{
    if (fill.kind == ArtFill::Kind::kSolid) {
        auto* style = new FlaFillStyle(FlaFillStyle::kSolid);
        style->SetColor(PackRgba(fill.colour.r, fill.colour.g, fill.colour.b, fill.colour.a));
        return style;
    }
    auto* style = new FlaFillStyle(FlaFillStyle::kRadialGradient);
    auto* matrix = new FlaMatrix;
    matrix->scale_x = matrix->scale_y = GradientScale(fill.radius);
    matrix->translate_x = fill.centre_x;
    matrix->translate_y = fill.centre_y;
    style->SetMatrix(matrix);
    auto* gradient = new FlaGradient;
    for (const ArtGradientStop& stop : fill.stops) {
        auto* entry = new FlaGradientEntry;
        entry->SetColor(stop.colour.r, stop.colour.g, stop.colour.b, stop.colour.a);
        entry->ratio = stop.ratio;
        gradient->Add(entry);
    }
    style->SetGradient(gradient);
    return style;
}

} // namespace

std::unique_ptr<DefineShape3Tag> MakeSwfShape(const ShapeSource& source, std::uint16_t id)
{
    auto tag = std::make_unique<DefineShape3Tag>();
    tag->SetId(id);
    const ArtBounds b = source.Bounds();
    tag->bounds = std::make_unique<SwfRect>(b.xmin, b.ymin, b.xmax, b.ymax);
    tag->shape = std::make_unique<SwfShapeWithStyle>(true);
    SwfShapeWithStyle& shape = *tag->shape;
    shape.fillStyles = std::make_unique<SwfFillStyleArray>(true);
    for (const ArtFill& fill : source.Fills())
        shape.fillStyles->Add(MakeSwfFill(fill));
    // The array stays empty but must be present, because the SWF shape format has a line style
    // list after the fill list.
    shape.lineStyles = std::make_unique<SwfLineStyleArray>(true);
    for (const ArtOutline& outline : source.Outlines()) {
        // Both fills are always written, so that a side going back to no
        // fill is said as plainly as one taking a fill.
        const Sides sides = SidesOf(outline);
        // The flags name the parts this record carries. The line style is not among them, so it
        // stays at none. The move is measured from the shape's origin and not from the end of the
        // previous outline.
        auto start = std::make_unique<StyleChangeRecord>(kStyleMoveTo | kStyleFill0 | kStyleFill1, &shape);
        start->moveX = outline.start_x;
        start->moveY = outline.start_y;
        start->fillStyle0 = sides.fill0;
        start->fillStyle1 = sides.fill1;
        shape.Add(std::move(start));
        // The pen starts again at each outline's own start. From (0, 0), edges to (100, 0) and
        // (100, 50) are written as the steps (100, 0) and (0, 50).
        Twips x = outline.start_x, y = outline.start_y;
        for (const ArtEdge& e : outline.edges) {
            if (e.curved) {
                // The anchor is counted from the control point.
                shape.Add(std::make_unique<CurvedEdgeRecord>(
                    e.control_x - x, e.control_y - y, e.x - e.control_x, e.y - e.control_y));
            } else {
                // Horizontal is tested first, so an edge of no length counts as horizontal. The
                // kind has to agree with the deltas, since SWF stores a single delta for
                // horizontal and vertical edges.
                const std::uint8_t kind = e.y == y ? kLineHorizontal : e.x == x ? kLineVertical : kLineGeneral;
                shape.Add(std::make_unique<StraightEdgeRecord>(e.x - x, e.y - y, kind));
            }
            // Without this step the next edge would be measured from the wrong point and the rest
            // of the outline would drift.
            x = e.x;
            y = e.y;
        }
    }
    // An SWF reader takes records until it meets this one, so it must be the last.
    shape.Add(std::make_unique<EndShapeRecord>());
    return tag;
}

std::unique_ptr<FlaShape> MakeFlaShape(const ShapeSource& source)
{
    auto shape = std::make_unique<FlaShape>();
    for (const ArtFill& fill : source.Fills())
        shape->AddFillStyle(MakeFlaFill(fill));
    for (const ArtOutline& outline : source.Outlines()) {
        const Sides sides = SidesOf(outline);
        Twips x = outline.start_x, y = outline.start_y;
        // The move and the styles ride on an edge here instead of on a record of their own, so an
        // outline without edges adds nothing to this shape.
        bool first = true;
        for (const ArtEdge& e : outline.edges) {
            FlaEdge* edge = e.curved ? static_cast<FlaEdge*>(new FlaCurveEdge) : new FlaStraightEdge;
            if (first) {
                // The first edge of an outline moves the pen and sets its
                // styles; the control and anchor are counted from the pen.
                edge->MoveTo(2 * x, 2 * y);
                edge->SetLineStyle(0);
                edge->SetFillStyle(sides.fill0, 0);
                edge->SetFillStyle(sides.fill1, 1);
                first = false;
            }
            // Unlike in the SWF record, control and anchor both count from the pen. With the pen
            // at (0, 0), control (50, 0) and end (50, 50), the SWF steps are (50, 0) and (0, 50),
            // while here they are (100, 0) and (100, 100) after doubling.
            if (e.curved)
                edge->SetControl(2 * (e.control_x - x), 2 * (e.control_y - y));
            edge->SetAnchor(2 * (e.x - x), 2 * (e.y - y));
            shape->edges.emplace_back(edge);
            x = e.x;
            y = e.y;
        }
    }
    return shape;
}

std::vector<std::uint8_t> SerialiseFlaShape(const FlaShape& shape)
{
    // A fresh archive for each call means that the buffer holds this one shape and nothing else.
    FlaArchive archive;
    shape.Serialise(archive);
    return archive.TakeBuffer(true);
}
