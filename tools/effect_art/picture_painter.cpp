/*
 * Paints a burst, flame, puff or star from named parameters into premultiplied RGBA pixels. Paint
 * finds the kind in kKinds, CheckParams tests the source against that kind's table and its check
 * function, and only then is the random source seeded and the painter run. A painter first draws
 * its random parts and then gives Render a function that returns alpha and colour at a point. The
 * random numbers come from one shared sequence, so adding, removing or moving a draw changes the
 * values of the draws after it.
 */
#include "picture_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "core/app_services.h"

namespace {

// ---- small helpers

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

double SmoothStep(double edge0, double edge1, double x)
{
    if (edge1 <= edge0)
        return x < edge0 ? 0.0 : 1.0;
    const double t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Channels run from 0 to 1 and are not multiplied by alpha; Render does that.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb FromColour(ArtColour c) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0}; }

// t is not clamped, so callers must keep it within 0 to 1.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A number in [0, 1) from the program's random source.
double Uniform() { return Random() / 2147483648.0; }
// Takes one number from the sequence even when low equals high, so equal limits do not shift later
// draws.
double Between(double low, double high) { return low + (high - low) * Uniform(); }

// One sample of a picture: how much it covers and the colour there.
struct Sample {
    // From 0, nothing there, to 1, fully covered.
    double alpha = 0;
    Rgb colour;
};

// Four by four samples a pixel, summed with their colours weighted by their
// alpha, so soft and thin parts keep their weight.
template <typename Field> void Render(std::int32_t width, std::int32_t height, const Field& field, ArtPicture* out)
{
    constexpr int kGrid = 4;
    out->width = width;
    out->height = height;
    out->rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    for (std::int32_t py = 0; py < height; ++py)
        for (std::int32_t px = 0; px < width; ++px) {
            double a = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kGrid; ++sy)
                for (int sx = 0; sx < kGrid; ++sx) {
                    // Samples sit at the centres of a four by four grid: in pixel 0 they are at
                    // 0.125, 0.375, 0.625 and 0.875. The field is therefore given positions in
                    // pixels, with y growing downward.
                    const Sample s = field(px + (sx + 0.5) / kGrid, py + (sy + 0.5) / kGrid);
                    a += s.alpha;
                    r += s.colour.r * s.alpha;
                    g += s.colour.g * s.alpha;
                    b += s.colour.b * s.alpha;
                }
            constexpr double kCount = kGrid * kGrid;
            // The sums are divided by the number of samples and not by the alpha, which is what
            // leaves the colours premultiplied. A pixel with 8 of its 16 samples fully white gives
            // 0.5 * 255 + 0.5, stored as 128 in all four bytes.
            auto byte = [](double v) { return static_cast<std::uint8_t>(std::trunc(Clamp01(v / kCount) * 255 + 0.5)); };
            std::uint8_t* p = &out->rgba[(static_cast<std::size_t>(py) * width + px) * 4];
            p[0] = byte(r);
            p[1] = byte(g);
            p[2] = byte(b);
            p[3] = byte(a);
        }
}

// ---- kinds

struct Param {
    std::string_view key;
    int count; // 0: a colour
    // Both ends are allowed, and the range holds for each number under the key. Colours do not use
    // it.
    std::int32_t low, high;
};

// A burst: a solid core with rays of random length and width around it,
// fading toward the tips.
constexpr Param kBurstParams[] = {
    {"rays", 1, 3, 64},
    {"ray_length", 2, 1, 512},
    {"ray_width", 2, 1, 60},
    {"core", 1, 1, 512},
    {"feather", 1, 1, 16},
    {"tip_alpha", 1, 0, 100},
    {"centre_colour", 0, 0, 0},
    {"edge_colour", 0, 0, 0},
};

// Tests how the values fit together; CheckParams has already tested presence, count and range.
bool CheckBurst(const PictureSource& s, std::string* error)
{
    // The shorter side decides, since rays may point in any direction. A 150 by 150 picture gives
    // 75, so the longest ray and the feather may add up to 74.
    const std::int32_t half = std::min(s.Width(), s.Height()) / 2;
    if (s.Number("ray_length", 0) > s.Number("ray_length", 1) || s.Number("ray_width", 0) > s.Number("ray_width", 1)) {
        *error = "ray_length and ray_width give the smallest value first";
        return false;
    }
    // This also gives the fade in PaintBurst a real distance to run over, from the core to the
    // longest ray.
    if (s.Number("core") >= s.Number("ray_length", 1)) {
        *error = "the core must be smaller than the longest ray";
        return false;
    }
    if (s.Number("ray_length", 1) + s.Number("feather") > half - 1) {
        *error = "the rays reach the edge of the picture: the longest ray and the feather may reach "
            + std::to_string(half - 1) + " pixels";
        return false;
    }
    return true;
}

void PaintBurst(const PictureSource& s, ArtPicture* out)
{
    struct Ray {
        // Angle and width are in radians. The width is measured from the ray's middle to one side,
        // so a ray_width of 10 degrees spans 20 at the centre.
        double angle, length, width;
    };
    const int count = s.Number("rays");
    std::vector<Ray> rays;
    const double step = 2 * std::numbers::pi / count;
    for (int i = 0; i < count; ++i) {
        Ray ray;
        // A shift of at most a quarter step keeps the rays in order and at least half a step
        // apart. With 12 rays the step is 30 degrees, and neighbours are 15 to 45 degrees apart.
        ray.angle = i * step + Between(-0.25, 0.25) * step;
        ray.length = Between(s.Number("ray_length", 0), s.Number("ray_length", 1));
        ray.width = Between(s.Number("ray_width", 0), s.Number("ray_width", 1)) * std::numbers::pi / 180;
        rays.push_back(ray);
    }
    const double cx = s.Width() / 2.0, cy = s.Height() / 2.0;
    const double core = s.Number("core");
    const double longest = s.Number("ray_length", 1);
    const double feather = s.Number("feather");
    const double tip = s.Number("tip_alpha") / 100.0;
    const Rgb centre = FromColour(s.Colour("centre_colour"));
    const Rgb edge = FromColour(s.Colour("edge_colour"));
    Render(
        s.Width(), s.Height(),
        [&](double x, double y) {
            const double dx = x - cx, dy = y - cy;
            const double d = std::hypot(dx, dy);
            const double angle = std::atan2(dy, dx);
            // The outline's radius in this direction: the core, or the
            // tallest ray spike that covers the direction.
            double reach = core;
            for (const Ray& ray : rays) {
                // atan2 jumps between pi and minus pi on the left side. The remainder takes the
                // short way round, so 179 and -179 degrees are 2 apart and not 358.
                const double off = std::abs(std::remainder(angle - ray.angle, 2 * std::numbers::pi));
                // The ray narrows evenly from its full length in the middle to nothing at its
                // width: halfway out, a ray of 60 pixels reaches 30.
                if (off < ray.width)
                    reach = std::max(reach, ray.length * (1 - off / ray.width));
            }
            // The edge itself gets half cover, and the ramp is one feather wide. With a feather of
            // 2, a point 1 pixel inside is full and a point 1 pixel outside is empty.
            const double cover = Clamp01((reach - d) / feather + 0.5);
            // Opacity is full within the core and falls to tip_alpha at the longest possible ray,
            // so a shorter ray ends before reaching that value.
            const double fade = 1 - (1 - tip) * SmoothStep(core, longest, d);
            return Sample{cover * fade, Mix(centre, edge, SmoothStep(0, longest, d))};
        },
        out);
}

// A flame standing on the bottom edge: a main tongue and smaller ones
// beside it, each swaying a little toward its tip; hot at the heart.
constexpr Param kFlameParams[] = {
    {"height", 1, 2, 1024},
    {"width", 1, 2, 1024},
    {"tongues", 1, 0, 8},
    {"sway", 1, 0, 64},
    {"feather", 1, 1, 16},
    {"core_colour", 0, 0, 0},
    {"mid_colour", 0, 0, 0},
    {"edge_colour", 0, 0, 0},
};

bool CheckFlame(const PictureSource& s, std::string* error)
{
    if (s.Number("height") > s.Height() - 1) {
        *error = "the flame's tip must stay below the top edge: height may be " + std::to_string(s.Height() - 1);
        return false;
    }
    // The halves are whole numbers: a picture 43 pixels wide gives 21, so the sum may be at most
    // 20.
    if (s.Number("width") / 2 + s.Number("sway") + s.Number("feather") > s.Width() / 2 - 1) {
        *error = "the flame reaches the side edges: half its width, the sway and the feather may reach "
            + std::to_string(s.Width() / 2 - 1) + " pixels";
        return false;
    }
    return true;
}

void PaintFlame(const PictureSource& s, ArtPicture* out)
{
    struct Tongue {
        // Offset is sideways from the middle, lift is the height of the foot above the bottom
        // edge, both in pixels, and phase is the start of the sway in radians.
        double offset, lift, height, half_width, phase;
    };
    const double height = s.Number("height");
    const double half_width = s.Number("width") / 2.0;
    const double sway = s.Number("sway");
    // The main tongue is always there, so "tongues" counts only the extra ones and may be 0.
    std::vector<Tongue> tongues = {{0, 0, height, half_width, Between(0, 2 * std::numbers::pi)}};
    for (int i = 0; i < s.Number("tongues"); ++i) {
        Tongue t;
        t.offset = Between(-0.45, 0.45) * half_width;
        t.lift = Between(0, 2);
        t.height = Between(0.45, 0.75) * height;
        // With the offset above, a side tongue spans at most 0.45 + 0.5 = 0.95 of the main half
        // width, so the side check made for the main tongue covers it too.
        t.half_width = Between(0.3, 0.5) * half_width;
        t.phase = Between(0, 2 * std::numbers::pi);
        tongues.push_back(t);
    }
    const double cx = s.Width() / 2.0, base = s.Height();
    const double feather = s.Number("feather");
    const Rgb core = FromColour(s.Colour("core_colour"));
    const Rgb mid = FromColour(s.Colour("mid_colour"));
    const Rgb edge = FromColour(s.Colour("edge_colour"));
    Render(
        s.Width(), s.Height(),
        [&](double x, double y) {
            double alpha = 0, heat = 0;
            for (const Tongue& t : tongues) {
                const double v = (base - t.lift - y) / t.height; // 0 at the foot, 1 at the tip
                // Leaving out the rest also keeps the square roots and the power below from
                // getting negative input.
                if (v < 0 || v > 1)
                    continue;
                // Round at the foot, widest a third of the way up, then
                // narrowing to a point.
                const double profile = v < 0.3 ? std::sqrt(v / 0.3) : std::pow((1 - v) / 0.7, 1.1);
                const double reach = t.half_width * profile;
                // Multiplying by v holds the foot still and lets the sway grow toward the tip,
                // where it is at most "sway" pixels either way.
                const double centre = cx + t.offset + sway * std::sin(t.phase + 5 * v) * v;
                const double off = std::abs(x - centre);
                const double cover = Clamp01((reach - off) / feather + 0.5);
                if (cover <= 0)
                    continue;
                // Taking the largest value instead of a sum keeps overlapping tongues from showing
                // a brighter seam. The upper part thins out to 0.4 of its cover at the tip.
                alpha = std::max(alpha, cover * (1 - 0.6 * SmoothStep(0.6, 1.0, v)));
                // Heat is highest on the middle line near the foot and falls toward the sides and
                // the tip. The test keeps a zero reach, as at the very foot, out of the division.
                if (reach > 0)
                    heat = std::max(heat, Clamp01(1 - off / reach) * std::sqrt(1 - v));
            }
            // Three colours on one scale: heat 0 is the edge colour, 0.5 the middle one and 1 the
            // core. Both branches give the middle colour at 0.5, and 0.75 lies halfway between
            // middle and core.
            const Rgb colour = heat >= 0.5 ? Mix(mid, core, (heat - 0.5) / 0.5) : Mix(edge, mid, heat / 0.5);
            return Sample{alpha, colour};
        },
        out);
}

// A puff of smoke: round blobs scattered about the centre and melted into
// one soft cloud, lit from above.
constexpr Param kPuffParams[] = {
    {"blobs", 1, 1, 64},
    {"radius", 2, 1, 512},
    {"spread", 2, 0, 512},
    {"density", 1, 1, 100},
    {"light_colour", 0, 0, 0},
    {"shade_colour", 0, 0, 0},
};

bool CheckPuff(const PictureSource& s, std::string* error)
{
    if (s.Number("radius", 0) > s.Number("radius", 1)) {
        *error = "radius gives the smallest value first";
        return false;
    }
    const std::int32_t reach = s.Number("radius", 1);
    // The first spread value is across and the second down. Blob centres stay within that ellipse,
    // so adding the largest radius bounds the whole puff.
    if (s.Number("spread", 0) + reach > s.Width() / 2 - 1 || s.Number("spread", 1) + reach > s.Height() / 2 - 1) {
        *error = "the puff reaches the edge of the picture: the spread and the largest radius may reach "
            + std::to_string(s.Width() / 2 - 1) + " pixels across and " + std::to_string(s.Height() / 2 - 1) + " down";
        return false;
    }
    return true;
}

void PaintPuff(const PictureSource& s, ArtPicture* out)
{
    struct Blob {
        double x, y, radius;
    };
    const double cx = s.Width() / 2.0, cy = s.Height() / 2.0;
    const double low = s.Number("radius", 0), high = s.Number("radius", 1);
    // The first blob sits in the middle, the rest anywhere within the spread.
    std::vector<Blob> blobs = {{cx, cy, high}};
    // Counting from 1 makes the middle blob part of "blobs", so a value of 1 paints that one
    // alone.
    for (int i = 1; i < s.Number("blobs"); ++i) {
        const double angle = Between(0, 2 * std::numbers::pi);
        // The square root spreads the centres evenly over the area instead of crowding them in the
        // middle: a draw of 0.25 gives 0.5, and the inner half of the radius holds a quarter of
        // the area.
        const double r = std::sqrt(Uniform());
        blobs.push_back({cx + s.Number("spread", 0) * r * std::cos(angle),
            cy + s.Number("spread", 1) * r * std::sin(angle), Between(low, high)});
    }
    const double density = s.Number("density") / 100.0;
    const Rgb light = FromColour(s.Colour("light_colour"));
    const Rgb shade = FromColour(s.Colour("shade_colour"));
    // The furthest a blob can reach below the centre. The radius is at least 1, so the division by
    // it below is sound.
    const double depth = s.Number("spread", 1) + high;
    Render(
        s.Width(), s.Height(),
        [&](double x, double y) {
            // Each blob adds a bump that falls smoothly to nothing at its
            // radius; where the bumps together pass a threshold is smoke.
            double field = 0;
            for (const Blob& b : blobs) {
                // The squared distance as a share of the squared radius, which needs no root. Half
                // a radius away q is 0.25 and the blob adds 0.5625.
                const double q = ((x - b.x) * (x - b.x) + (y - b.y) * (y - b.y)) / (b.radius * b.radius);
                if (q < 1)
                    field += (1 - q) * (1 - q);
            }
            // Below 0.1 there is nothing and from 0.45 the full density, so bumps too weak to show
            // alone can join into smoke between two blobs. A field of 0.275 gives half the
            // density.
            const double alpha = density * SmoothStep(0.1, 0.45, field);
            // Shade down the puff, and toward its thin rim.
            const double shade_at = Clamp01(0.5 + 0.5 * (y - cy) / depth + 0.3 * (1 - SmoothStep(0.1, 1.0, field)));
            return Sample{alpha, Mix(light, shade, shade_at)};
        },
        out);
}

// A star: pointed tips of seeded lengths around a round heart, straight
// edges between tips and notches, a soft rim and a faint halo around it.
constexpr Param kStarParams[] = {
    {"points", 1, 3, 16},
    {"outer", 2, 1, 512},
    {"inner", 1, 1, 512},
    {"feather", 1, 1, 16},
    {"halo", 1, 0, 64},
    {"halo_alpha", 1, 0, 100},
    {"centre_colour", 0, 0, 0},
    {"edge_colour", 0, 0, 0},
};

bool CheckStar(const PictureSource& s, std::string* error)
{
    const std::int32_t half = std::min(s.Width(), s.Height()) / 2;
    if (s.Number("outer", 0) > s.Number("outer", 1)) {
        *error = "outer gives the smallest value first";
        return false;
    }
    // Measured against the shortest tip, so that whatever length is drawn, each tip stands out
    // beyond the notches.
    if (s.Number("inner") >= s.Number("outer", 0)) {
        *error = "the notches (inner) must lie inside the shortest tip";
        return false;
    }
    if (s.Number("outer", 1) + s.Number("feather") + s.Number("halo") > half - 1) {
        *error = "the star reaches the edge of the picture: the longest tip, the feather and the halo may reach "
            + std::to_string(half - 1) + " pixels";
        return false;
    }
    return true;
}

void PaintStar(const PictureSource& s, ArtPicture* out)
{
    // The outline's corners, tips and notches in turn, the first tip
    // pointing up.
    struct Corner {
        // Polar coordinates about the picture's centre, in radians and pixels.
        double angle, radius;
    };
    const int points = s.Number("points");
    // The angle from a tip to the next notch, half of that between two tips: 36 degrees for five
    // points.
    const double step = std::numbers::pi / points;
    std::vector<Corner> corners;
    for (int i = 0; i < points; ++i) {
        // Minus a quarter turn is up, because y grows downward.
        const double tip = -std::numbers::pi / 2 + 2 * i * step;
        // The shift is at most 0.08 of a step, so the corners stay in order of angle, which the
        // search below relies on. Values in braces are worked out left to right, so the angle is
        // drawn before the length.
        corners.push_back({tip + Between(-0.08, 0.08) * step, Between(s.Number("outer", 0), s.Number("outer", 1))});
        corners.push_back({tip + step, static_cast<double>(s.Number("inner"))});
    }
    const double cx = s.Width() / 2.0, cy = s.Height() / 2.0;
    const double feather = s.Number("feather");
    const double halo = s.Number("halo");
    const double halo_alpha = s.Number("halo_alpha") / 100.0;
    const double longest = s.Number("outer", 1);
    const Rgb centre = FromColour(s.Colour("centre_colour"));
    const Rgb edge = FromColour(s.Colour("edge_colour"));
    Render(
        s.Width(), s.Height(),
        [&](double x, double y) {
            const double dx = x - cx, dy = y - cy;
            const double d = std::hypot(dx, dy);
            const double angle = std::atan2(dy, dx);
            // The edge between the two corners on either side of this
            // direction, met by the ray from the centre.
            double reach = 0;
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const Corner& a = corners[i];
                // The index wraps, so the last notch joins the first tip and the outline closes.
                const Corner& b = corners[(i + 1) % corners.size()];
                // Differences are taken the short way round, which keeps the pair that crosses a
                // full turn positive like the others.
                const double span = std::remainder(b.angle - a.angle, 2 * std::numbers::pi);
                const double off = std::remainder(angle - a.angle, 2 * std::numbers::pi);
                if (off < 0 || off > span)
                    continue;
                const double denominator = a.radius * std::sin(off) + b.radius * std::sin(span - off);
                // The distance from the centre to the straight line through both corners in this
                // direction. With off = 0 it comes to a.radius and with off = span to b.radius, so
                // neighbouring edges meet at their corner.
                reach = denominator > 0 ? a.radius * b.radius * std::sin(span) / denominator : a.radius;
                break;
            }
            const double cover = Clamp01((reach - d) / feather + 0.5);
            // Full halo strength up to the outline, then falling to nothing at "halo" pixels
            // beyond it. With a halo of 20 and a strength of 30 percent, a point 10 pixels outside
            // gets 0.15. A halo of 0 is left out, since the step would otherwise turn hard at the
            // outline.
            const double glow = halo > 0 ? halo_alpha * (1 - SmoothStep(0, halo, d - reach)) : 0.0;
            // The larger value wins, so the halo shows only where the star's own cover is weaker
            // and does not add to its soft rim.
            return Sample{std::max(cover, glow), Mix(centre, edge, SmoothStep(0, longest, d))};
        },
        out);
}

// Ties a name in the source to its parameter table, its check and its painter. The check and the
// painter read parameters by key, so the keys they use must stand in the table.
struct Kind {
    std::string_view name;
    std::span<const Param> params;
    bool (*check)(const PictureSource&, std::string*);
    void (*paint)(const PictureSource&, ArtPicture*);
};

// A new kind needs a row here, and its name belongs in the error text in Paint as well.
constexpr Kind kKinds[] = {
    {"burst", kBurstParams, CheckBurst, PaintBurst},
    {"flame", kFlameParams, CheckFlame, PaintFlame},
    {"puff", kPuffParams, CheckPuff, PaintPuff},
    {"star", kStarParams, CheckStar, PaintStar},
};

std::string LineError(const PictureSource::Entry& entry, const std::string& message)
{
    return ArtLineError(entry.line, message);
}

// Refuses unknown keys, wrong counts and values out of range, then missing keys, and calls the
// kind's own check last. That order matters, because the check reads numbers by key and position
// and expects them to be there.
bool CheckParams(const PictureSource& source, const Kind& kind, std::string* error)
{
    for (const auto& [key, entry] : source.Entries()) {
        const auto param = std::find_if(
            kind.params.begin(), kind.params.end(), [&key = key](const Param& p) { return p.key == key; });
        if (param == kind.params.end()) {
            *error = LineError(entry, "a " + std::string(kind.name) + " takes no \"" + key + "\"");
            return false;
        }
        if (param->count == 0)
            continue; // a colour, read as one already
        if (static_cast<int>(entry.numbers.size()) != param->count) {
            *error = LineError(entry,
                "\"" + key + "\" takes " + std::to_string(param->count) + " number" + (param->count == 1 ? "" : "s"));
            return false;
        }
        for (std::int32_t v : entry.numbers)
            if (v < param->low || v > param->high) {
                *error = LineError(entry,
                    "\"" + key + "\" must be " + std::to_string(param->low) + " to " + std::to_string(param->high));
                return false;
            }
    }
    // The loop above shows that each key given is known; this one shows that each key known is
    // given. There are no defaults, so a source has to state them all.
    for (const Param& p : kind.params)
        if (source.Entries().count(p.key) == 0) {
            *error = "a " + std::string(kind.name) + " needs \"" + std::string(p.key) + "\"";
            return false;
        }
    return kind.check(source, error);
}

} // namespace

bool PicturePainter::Paint(const PictureSource& source, ArtPicture* picture, std::string* error)
{
    const auto* kind
        = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const Kind& k) { return k.name == source.Kind(); });
    if (kind == std::end(kKinds)) {
        *error = "unknown kind \"" + source.Kind() + "\" (burst, flame, puff or star)";
        return false;
    }
    // Nothing has been painted yet, so a refused source leaves *picture as it was.
    if (!CheckParams(source, *kind, error))
        return false;
    // Seeding right before painting starts the sequence afresh, so a picture does not depend on
    // those painted earlier in the same run.
    SeedRandom(source.Seed());
    kind->paint(source, picture);
    return true;
}
