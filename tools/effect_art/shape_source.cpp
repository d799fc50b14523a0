/*
 * Reads the text of a vector shape into a list of fills and a list of closed outlines made of
 * straight and quadratic edges, then measures them. Parse hands each line to the handler for its
 * first word, and the handlers share flags that say whether a gradient still takes stops, whether
 * an outline is open and whether it has its move. Gradients and outlines have no closing
 * statement, so the Finish methods check them once a later line or the end of the text shows they
 * are complete. A fill must stand above the outlines that name it.
 */
#include "shape_source.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Word = std::string_view;

bool ParseCoordinate(Word word, Twips* value)
{
    return ParseArtInt(word, -ShapeSource::kMaxCoordinate, ShapeSource::kMaxCoordinate, value);
}

std::string CoordinateError(Word word)
{
    return "\"" + std::string(word) + "\" is not a whole number of twips within +/-"
        + std::to_string(ShapeSource::kMaxCoordinate);
}

// The extent of a quadratic edge along one axis, from its start p0 through
// its control c to its end p1.
void CurveExtent(double p0, double c, double p1, double* low, double* high)
{
    *low = std::min(p0, p1);
    *high = std::max(p0, p1);
    // The curve turns where its derivative is zero, at t = (p0 - c) / (p0 - 2c + p1). A zero
    // denominator means the derivative is constant, so the ends already give the extent.
    const double denominator = p0 - 2 * c + p1;
    if (denominator == 0)
        return;
    // For p0 = 0, c = 100, p1 = 0 the denominator is -200, t is 0.5 and v is 50: the curve reaches
    // half way to its control. A turn at or beyond an end adds nothing.
    const double t = (p0 - c) / denominator;
    if (t <= 0 || t >= 1)
        return;
    const double v = (1 - t) * (1 - t) * p0 + 2 * t * (1 - t) * c + t * t * p1;
    *low = std::min(*low, v);
    *high = std::max(*high, v);
}

} // namespace

bool ShapeSource::Parse(std::string_view text, std::string* error)
{
    // The pen and fill_line_ need no reset, since a move or a fill sets them before they are read.
    fills_.clear();
    outlines_.clear();
    edge_count_ = 0;
    outline_open_ = false;
    has_start_ = false;
    accepting_stops_ = false;
    std::vector<ArtLine> lines;
    if (!SplitArtLines(text, &lines, error))
        return false;

    using Handler = bool (ShapeSource::*)(const ArtLine&, std::string*);
    // The three drawing words share one handler, which looks at the word again to tell them apart.
    static const struct {
        Word keyword;
        Handler handler;
    } kStatements[] = {
        {"fill", &ShapeSource::ParseFill},
        {"stop", &ShapeSource::ParseStop},
        {"outline", &ShapeSource::ParseOutline},
        {"move", &ShapeSource::ParseEdge},
        {"line", &ShapeSource::ParseEdge},
        {"curve", &ShapeSource::ParseEdge},
    };
    // Kept for the last outline, which has no following line to blame when it turns out
    // incomplete.
    int last = 0;
    for (const ArtLine& line : lines) {
        last = line.number;
        // A gradient takes its stops from the lines right after it.
        if (line.words[0] != "stop" && !FinishFill(error))
            return false;
        const auto* statement = std::find_if(
            std::begin(kStatements), std::end(kStatements), [&](const auto& s) { return s.keyword == line.words[0]; });
        if (statement == std::end(kStatements)) {
            *error = ArtLineError(line.number, "unknown statement \"" + std::string(line.words[0]) + "\"");
            return false;
        }
        if (!(this->*statement->handler)(line, error))
            return false;
    }
    // Nothing after the last line would close a gradient or outline still open there, so both are
    // checked here.
    if (!FinishFill(error) || !FinishOutline(last, error))
        return false;
    if (outlines_.empty()) {
        *error = "the shape has no outline";
        return false;
    }
    return true;
}

bool ShapeSource::ParseFill(const ArtLine& line, std::string* error)
{
    const auto& w = line.words;
    if (fills_.size() >= kMaxFills) {
        *error = ArtLineError(line.number, "more than " + std::to_string(kMaxFills) + " fills");
        return false;
    }
    ArtFill fill;
    if (w.size() == 3 && w[1] == "solid") {
        if (!ParseArtColour(w[2], &fill.colour)) {
            *error = ArtLineError(line.number, "\"" + std::string(w[2]) + "\" is not a colour RRGGBB or RRGGBBAA");
            return false;
        }
    } else if (w.size() == 5 && w[1] == "radial") {
        fill.kind = ArtFill::Kind::kRadial;
        // The test stops at the first bad word, so the message parses X again to find out which
        // one failed: if X is good, Y is at fault.
        if (!ParseCoordinate(w[2], &fill.centre_x) || !ParseCoordinate(w[3], &fill.centre_y)) {
            *error = ArtLineError(line.number, CoordinateError(ParseCoordinate(w[2], &fill.centre_x) ? w[3] : w[2]));
            return false;
        }
        if (!ParseArtInt(w[4], 1, kMaxCoordinate, &fill.radius)) {
            *error = ArtLineError(line.number, "the radius must be 1 to " + std::to_string(kMaxCoordinate) + " twips");
            return false;
        }
    } else {
        *error = ArtLineError(line.number, "expected \"fill solid COLOUR\" or \"fill radial X Y RADIUS\"");
        return false;
    }
    // The line is remembered because a lack of stops only shows later, and FinishFill reports it
    // against the fill itself.
    accepting_stops_ = fill.kind == ArtFill::Kind::kRadial;
    fill_line_ = line.number;
    fills_.push_back(std::move(fill));
    return true;
}

bool ShapeSource::ParseStop(const ArtLine& line, std::string* error)
{
    const auto& w = line.words;
    // The last fill being radial is not enough: Parse calls FinishFill before any line other than
    // a stop, which clears the flag, so stops cannot resume after another statement.
    ArtFill* fill = fills_.empty() ? nullptr : &fills_.back();
    if (!fill || fill->kind != ArtFill::Kind::kRadial || !accepting_stops_) {
        *error = ArtLineError(line.number, "a stop must follow a radial fill or another stop");
        return false;
    }
    ArtGradientStop stop;
    std::int32_t ratio = 0;
    if (w.size() != 3 || !ParseArtInt(w[1], 0, 255, &ratio) || !ParseArtColour(w[2], &stop.colour)) {
        *error = ArtLineError(line.number, "expected \"stop RATIO COLOUR\" with a ratio of 0 to 255");
        return false;
    }
    stop.ratio = static_cast<std::uint8_t>(ratio);
    // Equal ratios pass, which allows a hard colour step: 0, 128, 128, 255 is accepted, while 0,
    // 128, 127 is refused.
    if (!fill->stops.empty() && stop.ratio < fill->stops.back().ratio) {
        *error = ArtLineError(line.number, "the ratios of a gradient must not go down");
        return false;
    }
    if (fill->stops.size() >= kMaxStops) {
        *error = ArtLineError(line.number, "a gradient holds at most " + std::to_string(kMaxStops) + " stops");
        return false;
    }
    fill->stops.push_back(stop);
    return true;
}

// Runs before each line that is not a stop, and does nothing unless a gradient is open. Only
// ParseFill sets the flag, just before it adds the fill, so fills_.back() is the gradient meant.
bool ShapeSource::FinishFill(std::string* error)
{
    if (!accepting_stops_)
        return true;
    accepting_stops_ = false;
    if (fills_.back().stops.size() < 2) {
        *error = ArtLineError(fill_line_, "a radial fill needs at least two stops");
        return false;
    }
    return true;
}

bool ShapeSource::ParseOutline(const ArtLine& line, std::string* error)
{
    // The new outline line is what ends the previous one, so that one must pass its checks before
    // another is added.
    if (!FinishOutline(line.number, error))
        return false;
    const auto& w = line.words;
    // Fills are numbered from 1 in the order written, and 0 stands for no fill. Only fills already
    // read count, and an omitted OUTSIDE is 0.
    const auto count = static_cast<std::int32_t>(fills_.size());
    std::int32_t inside = 0, outside = 0;
    if ((w.size() != 2 && w.size() != 3) || !ParseArtInt(w[1], 0, count, &inside)
        || (w.size() == 3 && !ParseArtInt(w[2], 0, count, &outside))) {
        *error = ArtLineError(line.number,
            "expected \"outline INSIDE [OUTSIDE]\" naming fills 0 to " + std::to_string(count) + " defined above");
        return false;
    }
    // This also refuses "outline 0", where both sides are 0.
    if (inside == outside) {
        *error = ArtLineError(line.number, "the fills inside and outside an outline must differ");
        return false;
    }
    ArtOutline outline;
    outline.inside = static_cast<std::uint16_t>(inside);
    outline.outside = static_cast<std::uint16_t>(outside);
    // Added while still empty: ParseEdge fills in the last outline of the list, and clearing
    // has_start_ makes it wait for a move of its own.
    outlines_.push_back(std::move(outline));
    outline_open_ = true;
    has_start_ = false;
    return true;
}

bool ShapeSource::ParseEdge(const ArtLine& line, std::string* error)
{
    const auto& w = line.words;
    const bool move = w[0] == "move";
    const bool curved = w[0] == "curve";
    const std::size_t expected = curved ? 5 : 3;
    if (w.size() != expected) {
        *error = ArtLineError(line.number,
            move         ? "expected \"move X Y\""
                : curved ? "expected \"curve CONTROL_X CONTROL_Y X Y\""
                         : "expected \"line X Y\"");
        return false;
    }
    // The word count checked above keeps the index within the four values.
    Twips v[4] = {};
    for (std::size_t i = 1; i < w.size(); ++i)
        if (!ParseCoordinate(w[i], &v[i - 1])) {
            *error = ArtLineError(line.number, CoordinateError(w[i]));
            return false;
        }
    // Fill and stop lines leave an outline open; only the next outline line or the end of the text
    // closes it.
    if (!outline_open_) {
        *error = ArtLineError(line.number, "\"" + std::string(w[0]) + "\" outside an outline");
        return false;
    }
    ArtOutline& outline = outlines_.back();
    if (move) {
        if (has_start_) {
            *error = ArtLineError(line.number, "an outline has one move, before its edges");
            return false;
        }
        outline.start_x = pen_x_ = v[0];
        outline.start_y = pen_y_ = v[1];
        has_start_ = true;
        return true;
    }
    if (!has_start_) {
        *error = ArtLineError(line.number, "an outline starts with a move");
        return false;
    }
    // The count runs over all outlines of the shape, not each one by itself.
    if (++edge_count_ > kMaxEdges) {
        *error = ArtLineError(line.number, "more than " + std::to_string(kMaxEdges) + " edges");
        return false;
    }
    ArtEdge edge;
    edge.curved = curved;
    if (curved) {
        edge.control_x = v[0];
        edge.control_y = v[1];
    }
    edge.x = curved ? v[2] : v[0];
    edge.y = curved ? v[3] : v[1];
    // This holds for curves as well, even when the control point lies elsewhere, so a loop needs
    // at least two edges.
    if (edge.x == pen_x_ && edge.y == pen_y_) {
        *error = ArtLineError(line.number, "the edge ends where it starts");
        return false;
    }
    pen_x_ = edge.x;
    pen_y_ = edge.y;
    outline.edges.push_back(edge);
    return true;
}

// Two edges can be enough, since a line out and a curve back enclose an area. Two straight edges
// only retrace each other and fail the area test.
bool ShapeSource::FinishOutline(int line, std::string* error)
{
    if (!outline_open_)
        return true;
    outline_open_ = false;
    const ArtOutline& outline = outlines_.back();
    if (!has_start_ || outline.edges.size() < 2) {
        *error = ArtLineError(line, "an outline needs a move and at least two edges");
        return false;
    }
    // No closing edge is added, so the last edge must return exactly to the point of the move.
    if (pen_x_ != outline.start_x || pen_y_ != outline.start_y) {
        *error = ArtLineError(line, "the outline does not end where it started");
        return false;
    }
    if (SignedArea6(outline) == 0) {
        *error = ArtLineError(line, "the outline encloses no area");
        return false;
    }
    return true;
}

ArtBounds ShapeSource::Bounds() const
{
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    // Without this flag the zeros above would count as a point, and a shape from 100 to 200 would
    // get a box starting at 0. With no outlines the box stays all zeros.
    bool first = true;
    auto take = [&](double x0, double x1, double y0, double y1) {
        if (first) {
            xmin = x0, xmax = x1, ymin = y0, ymax = y1;
            first = false;
            return;
        }
        xmin = std::min(xmin, x0), xmax = std::max(xmax, x1);
        ymin = std::min(ymin, y0), ymax = std::max(ymax, y1);
    };
    for (const ArtOutline& outline : outlines_) {
        double x = outline.start_x, y = outline.start_y;
        take(x, x, y, y);
        for (const ArtEdge& e : outline.edges) {
            double x0 = std::min<double>(x, e.x), x1 = std::max<double>(x, e.x);
            double y0 = std::min<double>(y, e.y), y1 = std::max<double>(y, e.y);
            // The control point itself may lie outside the curve, so the box takes the curve's
            // true extent instead.
            if (e.curved) {
                CurveExtent(x, e.control_x, e.x, &x0, &x1);
                CurveExtent(y, e.control_y, e.y, &y0, &y1);
            }
            take(x0, x1, y0, y1);
            x = e.x;
            y = e.y;
        }
    }
    // A curve can turn between whole twips, so the box is rounded outwards: from 0 through control
    // 5 back to 0 it peaks at 2.5, which gives a maximum of 3.
    return {swfunits::ToTwips(std::floor(xmin)), swfunits::ToTwips(std::floor(ymin)),
        swfunits::ToTwips(std::ceil(xmax)), swfunits::ToTwips(std::ceil(ymax))};
}

// Gives six times the area, with a sign that depends on the direction of drawing. The factor turns
// the half of the shoelace sum into 3 and the third for curves into 2, so the sum stays in whole
// numbers and the comparison with 0 is exact. A square of side 10 gives 600 or -600.
std::int64_t ShapeSource::SignedArea6(const ArtOutline& outline)
{
    // The shoelace sum over the chords, plus for each curve the parabolic
    // segment between it and its chord: two thirds of the triangle that its
    // control point makes with the chord.
    std::int64_t sum = 0;
    std::int64_t x0 = outline.start_x, y0 = outline.start_y;
    for (const ArtEdge& e : outline.edges) {
        const std::int64_t x1 = e.x, y1 = e.y;
        sum += 3 * (x0 * y1 - x1 * y0);
        if (e.curved) {
            // A line from (0,0) to (20,0) and a curve back through control (10,10) add 0 for the
            // chords and 400 here, which is 6 times two thirds of the triangle's 100.
            const std::int64_t cx = e.control_x - x0, cy = e.control_y - y0;
            sum += 2 * (cx * (y1 - y0) - cy * (x1 - x0));
        }
        x0 = x1;
        y0 = y1;
    }
    return sum;
}
