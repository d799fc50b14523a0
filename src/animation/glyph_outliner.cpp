/*
 * Turns glyphs of a font into SWF shape records and packs them into an embedded font tag. A source
 * pushes a glyph's paths into the outliner through its callbacks; the outliner cuts coordinates to
 * integers, flips y to grow upward and widens the bounds point by point. The record writer flips y
 * back and emits moves, straight edges and curves from the finished contours. SetFont has to come
 * before Outline, and a path counts as a contour only after ClosePath. The source pointer is
 * shared by the whole process and read afresh for each outline.
 */
#include "animation/glyph_outliner.h"

#include <cmath>

#include "animation/text_style.h"
#include "platform/fonts/font_system.h"
#include "swf/font_tags.h"
#include "swf/swf_shape.h"
#include "swf/swf_values.h"

namespace {

// The installed fonts, through FreeType.
class InstalledGlyphPaths : public GlyphPathSource {
public:
    bool Deliver(const Font& font, char32_t c, GlyphOutliner& outliner, double* advance) override
    {
        std::vector<platform_fonts::OutlineContour> contours;
        if (!platform_fonts::GetGlyphOutline(font.GetFamily(), font.GetStyle(), font.GetSize(), c, &contours, advance))
            return false;
        for (const auto& contour : contours) {
            outliner.NewPath();
            for (const auto& s : contour) {
                if (s.curve)
                    outliner.Curve(s.start.x, s.start.y, s.control.x, s.control.y, s.end.x, s.end.y);
                else
                    outliner.Line(s.start.x, s.start.y, s.end.x, s.end.y);
            }
            outliner.ClosePath();
        }
        return true;
    }
};

// Borrowed: whoever sets it must keep the object alive until another source, or null, replaces it.
GlyphPathSource* g_source = nullptr;

GlyphPathSource& Source()
{
    static InstalledGlyphPaths installed;
    return g_source != nullptr ? *g_source : installed;
}

// Keeps absurd coordinates from a broken font inside the integer range.
int32_t Truncate(double v)
{
    // Casting a double outside the range of int32_t is undefined, so the limits are tested first.
    // NaN and infinities become 0 rather than a limit. A limit of 1e9 also lets two results, at
    // most 2e9 apart, be subtracted without overflow. The cast drops the fraction toward zero:
    // -2.7 gives -2.
    if (!std::isfinite(v))
        return 0;
    if (v > 1e9)
        return 1000000000;
    if (v < -1e9)
        return -1000000000;
    return int32_t(v);
}

// Straight edge in SWF orientation (y downward). An edge with no x change is
// written as a vertical line, even when it has no length.
void AddStraightEdge(ShapeRecordList& list, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const int32_t dx = x1 - x0, dy = y1 - y0;
    uint8_t kind = kLineGeneral;
    if (dx == 0)
        kind = kLineVertical;
    else if (dy == 0)
        kind = kLineHorizontal;
    list.push_back(std::make_unique<StraightEdgeRecord>(dx, dy, kind));
}

// Curved edge from outliner points (y upward).
void AddCurvedEdge(ShapeRecordList& list, const GlyphPoint& prev, const GlyphPoint& control, const GlyphPoint& anchor)
{
    // Each pair is relative to the point before it: control from prev, then anchor from control.
    // With prev (0,0), control (50,100) and anchor (100,100) the record gets 50, -100, 50, 0.
    list.push_back(std::make_unique<CurvedEdgeRecord>(
        control.x - prev.x, prev.y - control.y, anchor.x - control.x, control.y - anchor.y));
}

void EmptyGlyph(ShapeRecordList& list, SwfRect& bounds)
{
    bounds = SwfRect(0, 0, 0, 0);
    list.push_back(std::make_unique<EndShapeRecord>());
}

} // namespace

void SetGlyphPathSource(GlyphPathSource* source) { g_source = source; }

bool GlyphOutliner::SetFont(const Font& font)
{
    font_ = font;
    fontSet_ = true;
    return true;
}

bool GlyphOutliner::Outline(char32_t c)
{
    current_.reset();
    contours_.clear();
    pointCount = 0;
    maxX = maxY = 0;
    minX = minY = 65535;
    advance_ = 0;
    if (!fontSet_)
        return false;
    startPending_ = true;
    double advance = 0;
    const bool ok = Source().Deliver(font_, c, *this, &advance);
    // Drops a path the source left open. Its points have already gone into the bounds and
    // pointCount, but it never reaches contours_.
    current_.reset();
    advance_ = std::isfinite(advance) ? advance : 0;
    if (!ok)
        contours_.clear();
    return ok;
}

int32_t GlyphOutliner::Advance() const { return Truncate(advance_); }

void GlyphOutliner::NewPath()
{
    current_ = std::make_unique<GlyphContour>();
    startPending_ = true;
}

void GlyphOutliner::Line(double ax, double ay, double bx, double by)
{
    // Only the first segment of a path records its start; later ones rely on the previous end.
    // Four lines round a square therefore give five points, the last equal to the first.
    if (startPending_) {
        Record(ax, ay, true);
        startPending_ = false;
    }
    Record(bx, by, true);
}

void GlyphOutliner::Curve(double ax, double ay, double cx, double cy, double bx, double by)
{
    if (startPending_) {
        Record(ax, ay, true);
        startPending_ = false;
    }
    Record(cx, cy, false);
    Record(bx, by, true);
}

void GlyphOutliner::ClosePath()
{
    if (current_ == nullptr)
        return;
    contours_.push_back(std::move(*current_));
    current_.reset();
}

void GlyphOutliner::Record(double x, double y, bool onCurve)
{
    // A source that skips NewPath still gets its points kept.
    if (current_ == nullptr)
        current_ = std::make_unique<GlyphContour>();
    const int32_t px = Truncate(x), py = -Truncate(y);
    current_->push_back(GlyphPoint{px, py, onCurve});
    ++pointCount;
    if (px > maxX)
        maxX = px;
    if (px < minX)
        minX = px;
    if (py > maxY)
        maxY = py;
    if (py < minY)
        minY = py;
}

bool GlyphShapeRecords(ShapeRecordList& list, const TextStyle& style, char32_t c, SwfRect& bounds)
{
    list.clear();
    Font f = style.font;
    f.SetSize(1024);
    GlyphOutliner outliner;
    if (!outliner.SetFont(f) || !outliner.Outline(c)) {
        EmptyGlyph(list, bounds);
        return false;
    }
    const auto& contours = outliner.Contours();
    // The advance is compared after truncation, so a glyph advancing by less than one unit comes
    // out empty even when it has contours.
    if (contours.empty() || outliner.Advance() == 0) {
        EmptyGlyph(list, bounds);
        return true;
    }
    // The stored y is flipped back, so the highest point becomes the top: a glyph standing from 0
    // to 700 upward gets -700 as its top and 0 as its bottom.
    bounds = SwfRect(outliner.minX, -outliner.maxY, outliner.maxX, -outliner.minY);
    for (const GlyphContour& contour : contours) {
        if (contour.empty())
            continue;
        const GlyphPoint& start = contour.front();
        auto move = std::make_unique<StyleChangeRecord>();
        move->moveX = start.x;
        move->moveY = -start.y;
        move->fillStyle1 = 1;
        // Glyph shapes have no line styles: the index goes out in 0 bits.
        move->lineStyle = 1;
        move->fillBits = 1;
        move->lineBits = 0;
        move->SetFlags(kStyleMoveTo | kStyleFill1 | kStyleLine);
        list.push_back(std::move(move));
        GlyphPoint prev = start;
        for (size_t i = 1; i < contour.size(); ++i) {
            const GlyphPoint& p = contour[i];
            // prev is the last on-curve point reached. An off-curve point uses up its anchor too,
            // hence the extra step of i; a control point that ends the contour has no anchor and
            // draws nothing.
            if (p.onCurve) {
                AddStraightEdge(list, prev.x, -prev.y, p.x, -p.y);
                prev = p;
            } else if (i + 1 < contour.size()) {
                const GlyphPoint& anchor = contour[i + 1];
                AddCurvedEdge(list, prev, p, anchor);
                prev = anchor;
                ++i;
            }
        }
    }
    list.push_back(std::make_unique<EndShapeRecord>());
    return true;
}

std::unique_ptr<DefineFont2Tag> OutlineToShape(
    ShapeRecordList& list, const TextStyle& style, const std::wstring& characters, uint16_t fontId, bool nameWithId)
{
    Font f = style.font;
    f.SetSize(1024);
    std::wstring name = f.GetName();
    if (nameWithId)
        name += std::to_wstring(fontId);
    auto font = std::make_unique<DefineFont2Tag>(name, fontId, kFont2HasLayout | kFont2ShiftJis | kFont2WideCodes);
    font->language = 0;
    for (const wchar_t ch : characters) {
        const char32_t c = char32_t(ch);
        SwfRect bounds;
        // A glyph that fails still yields an empty shape, which keeps codes, glyphShapes, advances
        // and bounds the same length, one entry per character.
        GlyphShapeRecords(list, style, c, bounds);
        auto shape = std::make_unique<SwfShape>();
        shape->SetBits(1, 0);
        for (auto& record : list) {
            // The back pointer stays good when the shape is moved into glyphShapes, since moving a
            // unique_ptr leaves the object where it is.
            if (record->Kind() == kShapeRecordStyleChange)
                static_cast<StyleChangeRecord*>(record.get())->shape = shape.get();
            shape->Add(std::move(record));
        }
        list.clear();
        // The advance is the mean of the outline metrics' advance and the
        // layout's ideal advance.
        const int32_t outlineAdvance = f.GetOutlineAdvance1024(ch);
        GlyphOutliner outliner;
        outliner.SetFont(f);
        outliner.Outline(c);
        const int32_t idealAdvance = outliner.Advance();
        const int16_t sum = int16_t(uint16_t(uint64_t(int64_t(outlineAdvance) + idealAdvance)));
        font->codes.push_back(uint16_t(uint32_t(c) & 0xFFFF));
        font->glyphShapes.push_back(std::move(shape));
        // Halving truncates toward zero: advances of 600 and 605 sum to 1205 and store 602.
        font->advances.push_back(int16_t(sum / 2));
        font->bounds.push_back(std::make_unique<SwfRect>(bounds));
    }
    font->ascent = int16_t(uint16_t(uint32_t(f.GetAscent1024() + 512)));
    font->descent = int16_t(uint16_t(uint32_t(f.GetDescent1024())));
    font->leading = int16_t(uint16_t(uint32_t(f.GetLeading1024())));
    font->flags |= kFont2HasLayout;
    if (f.IsItalic())
        font->flags |= kFont2Italic;
    if (f.IsBold())
        font->flags |= kFont2Bold;
    return font;
}
