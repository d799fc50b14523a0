#pragma once
// Glyph outlines for embedded fonts. GlyphOutliner receives one glyph's
// outline as paths of lines and quadratic curves (1/1024 em at 1024 points,
// y growing downward) and keeps it as contours of integer points with y
// growing upward; GlyphShapeRecords turns the contours into SWF shape
// records; OutlineToShape builds the DefineFont2 of a whole font.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/font.h"

class DefineFont2Tag;
class GlyphOutliner;
class SwfRect;
class SwfShapeRecord;
struct TextStyle;

using ShapeRecordList = std::vector<std::unique_ptr<SwfShapeRecord>>;

// Where outlines come from: the installed fonts unless a test puts its own
// source in place. A source delivers the glyph's paths to the outliner
// (NewPath, Line, Curve, ClosePath) in points at the font's size, y growing
// downward, and gives the glyph's ideal advance; false when the font has no
// such glyph.
class GlyphPathSource {
public:
    virtual ~GlyphPathSource() = default;
    virtual bool Deliver(const Font& font, char32_t c, GlyphOutliner& outliner, double* advance) = 0;
};
// Null puts the installed fonts back. The source is not owned.
void SetGlyphPathSource(GlyphPathSource* source);

struct GlyphPoint {
    int32_t x = 0;
    int32_t y = 0; // grows upward
    bool onCurve = true;
};
using GlyphContour = std::vector<GlyphPoint>;

// One outliner is made for one glyph. Bold and italic faces that the
// installed family lacks are drawn emboldened and slanted.
class GlyphOutliner {
public:
    GlyphOutliner() = default;

    bool SetFont(const Font& font);
    // True when the outline was delivered; contours, bounds and the advance
    // then describe the glyph.
    bool Outline(char32_t c);
    // The ideal advance, truncated toward zero.
    int32_t Advance() const;

    const std::vector<GlyphContour>& Contours() const { return contours_; }
    int32_t maxX = 0, minX = 65535, maxY = 0, minY = 65535;
    int32_t pointCount = 0;

    // The path callbacks, in engine coordinates (y downward).
    void NewPath();
    void Line(double ax, double ay, double bx, double by);
    void Curve(double ax, double ay, double cx, double cy, double bx, double by);
    void ClosePath();

private:
    void Record(double x, double y, bool onCurve);

    Font font_;
    bool fontSet_ = false;
    std::unique_ptr<GlyphContour> current_;
    std::vector<GlyphContour> contours_;
    bool startPending_ = false;
    double advance_ = 0;
};

// Empties list and fills it with the glyph's shape records at 1024 points
// (1/1024 em), bounds receiving the glyph's box. False, with an empty shape,
// when the glyph could not be outlined; a glyph without contours or without
// advance is an empty shape too, and true.
bool GlyphShapeRecords(ShapeRecordList& list, const TextStyle& style, char32_t c, SwfRect& bounds);

// The DefineFont2 of the style's font holding a glyph for each character of
// characters, in that order. nameWithId appends the id to the font's name.
std::unique_ptr<DefineFont2Tag> OutlineToShape(ShapeRecordList& list, const TextStyle& style,
    const std::wstring& characters, uint16_t fontId, bool nameWithId = false);
