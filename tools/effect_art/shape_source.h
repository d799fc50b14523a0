// A vector picture of the effect art, read from its text form:
//
//   fill solid RRGGBB[AA]              a fill style (numbered from 1)
//   fill radial CX CY RADIUS           a radial gradient centred at (CX, CY),
//   stop RATIO RRGGBB[AA]              reaching its last stop at RADIUS
//   outline INSIDE [OUTSIDE]           a closed outline: the fill inside it
//                                      and the fill around it (0 = none)
//   move X Y                           where the outline starts
//   line X Y                           a straight edge to (X, Y)
//   curve CX CY X Y                    a quadratic edge through (CX, CY)
//
// Coordinates are twips with y downward, absolute. An outline must end
// where it started; which way round it runs does not matter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "art_text.h"
#include "swf/swf_units.h"

struct ArtGradientStop {
    std::uint8_t ratio = 0;
    ArtColour colour;
};

using swfunits::Twips;

struct ArtFill {
    enum class Kind { kSolid, kRadial };
    Kind kind = Kind::kSolid;
    ArtColour colour; // solid
    Twips centre_x = 0, centre_y = 0, radius = 0; // radial
    std::vector<ArtGradientStop> stops; // radial
};

struct ArtEdge {
    bool curved = false;
    Twips control_x = 0, control_y = 0; // curves only
    Twips x = 0, y = 0; // where the edge ends
};

struct ArtOutline {
    std::uint16_t inside = 0, outside = 0; // fill numbers, 0 for none
    Twips start_x = 0, start_y = 0;
    std::vector<ArtEdge> edges;
};

struct ArtBounds {
    Twips xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

class ShapeSource {
public:
    // Doubled, every coordinate and every edge's reach must still fit the
    // 16-bit fields of the authoring document's shape record (half twips).
    static constexpr Twips kMaxCoordinate = 8191;
    static constexpr std::size_t kMaxFills = 16;
    static constexpr std::size_t kMaxStops = 8; // what a DefineShape3 gradient holds
    static constexpr std::size_t kMaxEdges = 4096;

    // Reads the text; false with "line N: message" in *error, the shape then
    // being unusable.
    bool Parse(std::string_view text, std::string* error);

    const std::vector<ArtFill>& Fills() const { return fills_; }
    const std::vector<ArtOutline>& Outlines() const { return outlines_; }

    // The smallest box holding every outline, curves at their true extent
    // (rounded outward to whole twips).
    ArtBounds Bounds() const;
    // Six times the area the outline encloses, curves included: positive when
    // it runs clockwise on the screen (y downward), so that its inside lies
    // to the right of its edges.
    static std::int64_t SignedArea6(const ArtOutline& outline);

private:
    bool ParseFill(const ArtLine& line, std::string* error);
    bool ParseStop(const ArtLine& line, std::string* error);
    bool ParseOutline(const ArtLine& line, std::string* error);
    bool ParseEdge(const ArtLine& line, std::string* error);
    bool FinishOutline(int line, std::string* error);
    bool FinishFill(std::string* error);

    std::vector<ArtFill> fills_;
    std::vector<ArtOutline> outlines_;
    std::size_t edge_count_ = 0;
    bool outline_open_ = false;
    bool has_start_ = false;
    bool accepting_stops_ = false; // the last statement was a radial fill or a stop
    int fill_line_ = 0;
    Twips pen_x_ = 0, pen_y_ = 0;
};
