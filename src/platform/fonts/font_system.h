#pragma once
// Font lookup and measurement over fontconfig and FreeType.
//
// Families are known by small positive numbers of our own: a number is made
// from the family's name, so the same name gets the same number in every run
// (a clash with an earlier name moves on to the next free number). Names are
// matched without regard to case. Common Mac and Windows families that are
// not installed resolve to their metric-compatible stand-ins (Arial and
// Helvetica to Liberation Sans, Times New Roman to Liberation Serif, Courier
// New to Liberation Mono); the system font is DejaVu Sans.
//
// Sizes are in points, measured at 72 dots per inch, so one point is one
// pixel. Metrics come from the fonts' unhinted outlines, scaled exactly, so
// they do not depend on a rasteriser's hinting.
#include <cstdint>
#include <string>
#include <vector>

namespace platform_fonts {

// 16.16 fixed-point values at the requested size.
struct LineMetrics {
    int32_t ascent = 0;
    int32_t descent = 0; // positive below the baseline
    int32_t leading = 0; // line gap, never negative
};

struct GlyphMetrics {
    int32_t advance = 0; // 16.16
    int32_t leftSideBearing = 0; // 16.16
    // The outline's horizontal extent in whole pixels (rounded outward);
    // both 0 for a glyph without an outline, such as the space.
    int32_t boundsLeft = 0;
    int32_t boundsRight = 0;
};

// The number of the family of that name (UTF-8), or 0 when no installed
// family and no stand-in answers to it.
int16_t FindFamily(const std::string& name);
// The name a family number was registered under; empty for unknown numbers.
std::string FamilyName(int16_t family);
// The installed family that draws it: the registered name itself, or for a
// stand-in the family it stands in with; empty for unknown numbers.
std::string InstalledFamilyName(int16_t family);
int16_t SystemFamily();

// style: bit 0x01 bold, 0x02 italic; the other bits do not choose a face.
bool GetLineMetrics(int16_t family, uint16_t style, uint32_t size, LineMetrics* out);
// False when the family's face has no glyph for the character.
bool GetGlyphMetrics(int16_t family, uint16_t style, uint32_t size, char32_t c, GlyphMetrics* out);
// The advance of the character in points, from the family's face or, when
// that lacks the glyph, from an installed face that has it; false when none.
bool GetIdealAdvance(int16_t family, uint16_t style, uint32_t size, char32_t c, double* out);
// One glyph rendered for drawing: 8-bit coverage rows, the offset of the
// bitmap's top left corner from the pen (y grows downward) and the advance.
struct GlyphBitmap {
    int32_t width = 0, height = 0;
    int32_t left = 0, top = 0; // pen to bitmap: x + left, baseline − top
    int32_t advance = 0; // whole pixels
    std::vector<uint8_t> coverage; // width × height
};
// Renders the character with the family's face, or another that has it.
bool RenderGlyph(int16_t family, uint16_t style, uint32_t size, char32_t c, GlyphBitmap* out);

// A glyph's outline as contours of straight and quadratic segments with
// explicit end points, in points at the size (at 1024 points one unit is
// 1/1024 em), y growing downward. Each contour ends back at its start.
// Cubic outlines (CFF fonts) are approximated by quadratics to within a
// fraction of a unit. Bold and italic styles that the family has no face for
// are made by emboldening and slanting the regular outline.
struct OutlinePoint {
    double x = 0;
    double y = 0;
};
struct OutlineSegment {
    bool curve = false;
    OutlinePoint start, control, end; // control only for curves
};
using OutlineContour = std::vector<OutlineSegment>;
// False when neither the family's face nor another installed face has a
// glyph for the character. idealAdvance, when given, receives the advance.
// One cubic as quadratic segments, appended to out (exposed for its tests).
void CubicToQuadratics(
    OutlinePoint p0, OutlinePoint c1, OutlinePoint c2, OutlinePoint p3, std::vector<OutlineSegment>* out);
bool GetGlyphOutline(int16_t family, uint16_t style, uint32_t size, char32_t c, std::vector<OutlineContour>* contours,
    double* idealAdvance);

// The file and face index behind a family and style (for outlines).
bool GetFaceFile(int16_t family, uint16_t style, std::string* path, int* faceIndex);

} // namespace platform_fonts
