#include "effects/graphic_a/explode_in_effect.h"

#include <algorithm>

#include "animation/fx_action_list.h"
#include "swf/do_action_tag.h"

using namespace fxtable;

namespace {

// A fragment of the blast, in font sizes: the shape it shows, where it
// starts and where it is thrown, turning and fading to 40 %. Offsets of
// the end are taken from the start already truncated to twips.
struct Fragment {
    int shape; // 1 or 2
    double x, y;
    double scale_x, scale_y;
    double angle0, angle1;
    double dx, dy;
    double end_scale_x, end_scale_y;
    double end_angle0, end_angle1;
};
constexpr Fragment kFragments[] = {
    {1, -0.25, 0.25, 0.5, 0.5, 0, 0, -0.83, -0.83, 1.2, 1.4, -20, -20},
    {1, -0.24, -0.09, 0.5, 0.5, 0, 0, -0.07, -0.58, 1.6, 1.4, 40, 30},
    {1, 0.4, 0.17, 0.5, 0.5, 0, 0, 0.83, 1.0, 1.6, 1.87, -60, -45},
    {1, 0.28, -0.2, 0.5, 0.5, 0, 0, 0.83, -0.78, 1.75, 1.75, -10, 24},
    {1, 0.14, -0.59, 0.5, 0.5, 0, 0, -0.14, -1.5, 1.4, 1.7, -20, 0},
    {2, 0.018, -0.018, 0.2, 0.25, 40, 40, -0.12, 0.03, 1.12, 1.4, 0, 0},
    {2, 0.018, -0.018, 0.4, 0.5, -20, -20, -0.12, 0.03, 0.4, 0.52, 60, 60},
};

// The four spots, in font sizes: upper left, lower left, upper right, lower right.
constexpr double kSpots[4][2] = {{-2, -2.1}, {-1.8, 2}, {2.3, -1.8}, {2, 2.5}};

std::int32_t Twips(double v) { return static_cast<std::int32_t>(T(v)); }

} // namespace

ExplodeInEffect::ExplodeInEffect()
{
    SetName(L"Explode In", true);
    InitDefaults();
}

const FxParamTable* ExplodeInEffect::Params() const
{
    // The second button stands a gap right of the first; the id between
    // them is not used.
    static const FxParamRow rows[] = {
        FxSpeedRow("fade_speed", 800, FxField<&SpeedClipEffect::speed>(), 6),
        FxColorRow("blast1_color", FxField<&ExplodeInEffect::blast1_color>(), 0x000080FF),
        {.attribute = "blast2_color",
            .field = FxField<&ExplodeInEffect::blast2_color>(),
            .kind = FxParamKind::kColor,
            .default_value = 0x0064FFFF,
            .min_value = 0,
            .max_value = 0xFFFFFFFF,
            .field_width = 32,
            .same_row = true,
            .control_id = 6006},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 100, .default_apply = kLetter};
    return &table;
}

std::vector<FxSymbol> ExplodeInEffect::Symbols()
{
    return {
        fxdisc::Symbol(*this, &blast1_id, L"ExplodeIn_Blast%u", [this](Form form) { return Blast(form, 1); }),
        fxdisc::Symbol(*this, &blast2_id, L"ExplodeIn_Blast2%u", [this](Form form) { return Blast(form, 2); }),
        {.id = &blast_anim_id,
            .fla_name = L"ExplodeIn_Anim%u",
            .table = [this](Form form) { return BlastTracks(form); }},
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id, .fla_name = L"ExplodeIn_FX%u", .table = [this](Form form) { return Tracks(form); }},
    };
}

FxRadialDisc ExplodeInEffect::Blast(Form form, int which) const
{
    // The document draws the blasts twice as large with the same gradient.
    const std::int32_t s = Em();
    const FxRgb white{255, 255, 255};
    FxRadialDisc disc{.radius = form == Form::kSwf ? s : 2 * s, .gradient_size = 2 * s};
    if (which == 1) {
        const FxRgb c = FxRgb::Of(blast1_color);
        disc.stops = {{.ratio = 0, .colour = c}, {.ratio = 65, .colour = c, .alpha = 191},
            {.ratio = 255, .colour = white, .alpha = 0}};
    } else {
        disc.stops = {{.ratio = 0, .colour = white}, {.ratio = 40, .colour = FxRgb::Of(blast2_color)},
            {.ratio = 200, .colour = white, .alpha = 0}};
    }
    return disc;
}

FxTable ExplodeInEffect::BlastTracks(Form form) const
{
    const std::int64_t p = F();
    const double s = Em();
    const bool swf = form == Form::kSwf;
    FxTable table;
    for (std::size_t k = 0; k < std::size(kFragments); ++k) {
        const Fragment& f = kFragments[k];
        const std::int32_t x = Twips(f.x * s), y = Twips(f.y * s);
        const bool last = k + 1 == std::size(kFragments);
        table.tracks.push_back({
            .depth = static_cast<std::uint16_t>(k + 1),
            .character = f.shape == 1 ? blast1_id : blast2_id,
            .start
            = {.x = x, .y = y, .scale_x = f.scale_x, .scale_y = f.scale_y, .angle0 = f.angle0, .angle1 = f.angle1},
            .steps = {{.frames = p - 1,
                .flags = kMove | kScale | kRotate | kAlpha,
                .to = {.x = Twips(x + f.dx * s),
                    .y = Twips(y + f.dy * s),
                    .scale_x = f.end_scale_x,
                    .scale_y = f.end_scale_y,
                    .angle0 = f.end_angle0,
                    .angle1 = f.end_angle1,
                    .alpha = 0.4},
                .tween_kind = 6}},
            // The movie takes every fragment away; the document's layers
            // just end, the last one with the stop a frame later.
            .remove_frame = swf || last ? std::max<std::int64_t>(p, 1) : -1,
            .place_colour = FxColour::kNone,
            .rest_rule = false,
            .fla_colour = FxFlaColour::kPlain,
            .fla_hold = false,
        });
    }
    return table;
}

FxTable ExplodeInEffect::Tracks(Form form) const
{
    const std::int64_t p = F();
    const std::int64_t a = T(0.75 * static_cast<double>(p));
    const std::int64_t b = p - a;
    const std::int64_t length = 2 * p + 1;
    const double s = Em();
    FxState spots[4];
    for (int i = 0; i < 4; ++i)
        spots[i] = {.x = Twips(kSpots[i][0] * s), .y = Twips(kSpots[i][1] * s)};
    auto small = [](FxState spot) {
        spot.scale_x = spot.scale_y = 0.1;
        return spot;
    };
    FxTrack letter{.depth = 1, .character = letter_clip_id, .name = L"ltr", .layer_name = L"Letter"};
    letter.start = small(spots[0]);
    // Every section grows the letter on its spot, waits, flies it home and
    // stops; the next one begins with a jump to its own spot. Where the
    // runs have no frames, a section's one frame shows the letter home.
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            letter.steps.push_back(
                {.kind = FxStep::Kind::kJump, .to = p > 0 ? small(spots[i]) : FxState{}, .stop = true});
        letter.steps.push_back({.frames = a, .flags = kScale, .to = spots[i], .named = i > 0});
        letter.steps.push_back({.kind = FxStep::Kind::kHold, .frames = b});
        letter.steps.push_back({.frames = p, .flags = kMove, .to = {}, .tween_kind = 0});
    }
    letter.end.stop = true;
    // The clip ends with the last section, whatever the blast layer holds.
    FxTable table{.tracks = {letter}, .stop = FxTable::Stop::kNone, .end_frame = 4 * length - 1};
    // Each section's blast, turned at random as it is placed: a depth of
    // its own in the movie, one layer for all four in the document.
    const std::wstring turn = L"setProperty(\"blast\", _rotation, Number(random(360)));";
    if (form == Form::kSwf) {
        for (int i = 0; i < 4; ++i)
            table.tracks.push_back({
                .depth = static_cast<std::uint16_t>(i + 2),
                .character = blast_anim_id,
                .name = L"blast",
                .start_frame = i * length,
                .start = spots[i],
                .end = {.actions =
                            [] {
                                return FxActionList()
                                    .Assemble(LR"(Push("blast", 10.0f, 360) RandomNumber ToNumber SetProperty)")
                                    .Finish();
                            }},
                .remove_frame = i * length + p + 1,
                .actions_before_placement = true,
            });
    } else {
        FxTrack blast{.depth = 2, .character = blast_anim_id, .name = L"blast", .start = spots[0], .fla_hold = false};
        for (int i = 0; i < 4; ++i) {
            blast.steps.push_back({.kind = FxStep::Kind::kHold, .frames = p + 1, .named = i > 0, .script = {turn}});
            blast.steps.push_back({.kind = FxStep::Kind::kGap, .frames = p, .to = spots[std::min(i + 1, 3)]});
        }
        table.tracks.push_back(blast);
    }
    table.tracks.push_back(RandomSectionJump(4, length));
    return table;
}
