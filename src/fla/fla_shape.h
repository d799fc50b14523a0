// Drawn content of a keyframe: fill styles, line styles and edge records,
// with ready-made rectangles and circles, or a finished record taken from
// the application's resources.
#pragma once

#include "fla/fla_archive.h"
#include "fla/fla_value_records.h"

#include <cstdint>
#include <memory>
#include <vector>

class FlaFillStyle {
public:
    static constexpr std::uint16_t kSolid = 0x00;
    static constexpr std::uint16_t kLinearGradient = 0x10;
    static constexpr std::uint16_t kRadialGradient = 0x12;
    static constexpr std::uint16_t kBitmap = 0x40;

    explicit FlaFillStyle(std::uint16_t type)
        : fill_type(type)
    {
    }
    virtual ~FlaFillStyle() = default;
    virtual std::uint32_t Serialise(FlaArchive& archive) const;

    void SetColor(std::uint32_t rgba) { colour = rgba; }
    void SetMatrix(FlaMatrix* m) { matrix.reset(m); }
    void SetGradient(FlaGradient* g) { gradient.reset(g); }

    std::uint32_t colour = PackRgba(0, 0, 0, 255);
    std::uint16_t fill_type;
    std::unique_ptr<FlaMatrix> matrix;
    std::uint16_t bitmap_id = 0;
    std::unique_ptr<FlaGradient> gradient;
};

class FlaLineStyle {
public:
    virtual ~FlaLineStyle() = default;
    virtual std::uint32_t Serialise(FlaArchive& archive) const;

    void SetColor(std::uint32_t rgba) { colour = rgba; }
    void SetWidth(std::int32_t twips) { width = twips; }

    std::uint32_t colour = 0;
    std::int32_t width = 0;
};

// One edge record; the first edge of an outline moves and sets styles,
// later ones draw straight or curved segments relative to the pen.
class FlaEdge {
public:
    virtual ~FlaEdge() = default;
    virtual void Touch() { }
    virtual std::uint32_t Serialise(FlaArchive& archive) const;
    // False when a coordinate that the flags select lies outside the 16
    // bits it is stored in; a writer must refuse such a shape, never wrap it.
    bool Fits() const;

    void MoveTo(std::int32_t x, std::int32_t y);
    void SetControl(std::int32_t dx, std::int32_t dy);
    void SetAnchor(std::int32_t dx, std::int32_t dy);
    void SetFillStyle(std::uint16_t index, int side);
    void SetLineStyle(std::uint16_t index);

    std::uint32_t flags = 0;
    std::int32_t move_x = 0, move_y = 0;
    std::int32_t anchor_x = 0, anchor_y = 0;
    std::int32_t control_x = 0, control_y = 0;
    std::uint16_t fill_style0 = 0, fill_style1 = 0;
    std::uint16_t line_style = 0;
};

class FlaStraightEdge : public FlaEdge { };
class FlaCurveEdge : public FlaEdge { };

class FlaShape {
public:
    FlaShape() = default;
    FlaShape(const FlaShape&) = delete;
    FlaShape& operator=(const FlaShape&) = delete;
    virtual ~FlaShape() = default;
    virtual std::uint32_t Serialise(FlaArchive& archive) const;
    // False when an edge does not fit its record (FlaEdge::Fits).
    bool Fits() const;

    // Each takes the style and returns its 1-based index.
    std::uint32_t AddFillStyle(FlaFillStyle* style);
    std::uint32_t AddLineStyle(FlaLineStyle* style);

    // The outline from the corner (x, y) across, down, back and up; a side
    // longer than an edge can hold is drawn as several edges.
    void AddRectangle(
        std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, FlaFillStyle* fill, FlaLineStyle* line);
    void AddSolidRectangle(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t colour);
    void AddBitmapRectangle(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint16_t bitmap_id);
    void AddCircle(std::int32_t x, std::int32_t y, std::int32_t radius, FlaFillStyle* fill);
    // A finished shape record from the application's 'xDAF' resource of
    // that id, written in place of styles and edges; false when there is
    // none.
    bool LoadResource(std::int16_t resource_id);
    // The same from bytes at hand.
    void SetPredefinedRecord(const std::vector<std::uint8_t>& bytes);

    std::vector<std::unique_ptr<FlaFillStyle>> fill_styles;
    std::vector<std::unique_ptr<FlaLineStyle>> line_styles;
    std::vector<std::unique_ptr<FlaEdge>> edges;
    std::unique_ptr<std::vector<std::uint8_t>> predefined;
};
