#include "effects/graphic_b/ping_effect.h"

#include "animation/fx_action_list.h"
#include "animation/fx_limits.h"
#include "swf/do_action_tag.h"

using namespace fxtable;
using Kind = FxStep::Kind;

PingEffect::PingEffect()
{
    SetName(L"Ping", true);
    InitDefaults();
}

const FxParamTable* PingEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(500),
        // Every phase of the star lasts this long; no control shows it and
        // no file stores it.
        {.field = FxField<&PingEffect::ping_step>(), .kind = FxParamKind::kMs, .default_value = 200, .min_value = 0},
        FxColorRow("ping_color", FxField<&PingEffect::ping_color>(), 0xFFFFFF),
        FxCheckRow("random_ping", FxField<&PingEffect::random_ping>(), L"Random Ping", true, 90, true),
    };
    static const FxParamTable table{
        .rows = rows, .default_apply_delay = 500, .default_apply = kLetter, .exit_rows_below = 20};
    return &table;
}

std::uint32_t PingEffect::UnitFrames() const { return fxlimits::Add(fxlimits::Add(F(), fxlimits::Mul(6, A())), 2); }

std::uint32_t PingEffect::UnitMs() const
{
    return fxlimits::Add(fxlimits::Add(fxlimits::NonNegative(speed), fxlimits::Mul(6, ping_step)), 2);
}

void PingEffect::ForgetPictures() { star_bitmap_id = star_clip_id = ping_clip_id = 0; }

std::vector<FxSymbol> PingEffect::FormSymbols(Form form)
{
    std::vector<FxSymbol> symbols{FxSymbol::StyleLetter(&letter_clip_id)};
    // The star's 150 x 162 pixels centred on the clip's origin; the
    // document draws it at twice the movie's size.
    if (AddBitmapRectangle(symbols, form, 1005, BitmapKind::kJpeg3, {-1500, -1620, 3000, 3240},
            {-3000, -3240, 6000, 6480}, &star_bitmap_id, &star_clip_id, L"Ping_Star%u"))
        symbols.push_back(TableSymbol(&ping_clip_id, L"Ping_Anim%u", [this](Form f) { return PingTable(f); }));
    symbols.push_back(EffectClip());
    return symbols;
}

FxTable PingEffect::PingTable(Form) const
{
    const std::int64_t a = A();
    const double s = PointSize() / 64;
    // Scale and turn of the star at the end of each phase; the first and
    // last two phases tween with the document's kind 6, the two around the
    // largest size with kind 2.
    const struct {
        double scale, angle;
        std::uint8_t kind;
    } phases[] = {{0.25, 25, 6}, {0.4, 10, 6}, {1.5, 10, 2}, {0.4, 10, 2}, {0.25, 25, 6}, {0.1, 40, 6}};
    FxTrack star{
        .depth = 1,
        .character = star_clip_id,
        .start_frame = 1,
        .start = {.scale_x = 0.1 * s, .scale_y = 0.1 * s, .angle0 = 40, .angle1 = 40},
        .remove_frame = 6 * a + 2,
        .place_colour = FxColour::kNone,
        .stops_before = true,
        .fla_hold = false,
    };
    for (const auto& p : phases)
        star.steps.push_back({.frames = a,
            .flags = kScale | kRotate,
            .to = {.scale_x = p.scale * s, .scale_y = p.scale * s, .angle0 = p.angle, .angle1 = p.angle},
            .tween_kind = p.kind});
    return {.tracks = {star}};
}

FxTable PingEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    const std::int64_t a = A();
    FxTrack letter{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.scale_x = 0.25, .scale_y = 0.25, .alpha = 0.0},
        .steps = {{.frames = n, .flags = kScale | kAlpha, .to = {}}},
    };
    // The clip lasts the unit and stops on its last frame, with the letter
    // at rest since frame N.
    const std::int64_t end = n + 6 * a + 2;
    FxTable clip{.tracks = {letter}, .stop = FxTable::Stop::kNone, .end_frame = end};
    if (ping_clip_id == 0) {
        clip.tracks.push_back({.layer_name = L"Actions", .start_frame = end, .end = {.stop = true}, .fla_hold = false});
        return clip;
    }
    // The ping clip stands, stopped on its empty frame, from the frame
    // before the letter arrives (the first frame when it arrives at once),
    // is told to play in the frame it arrives and is taken away once the
    // star has gone.
    const std::int64_t placed = n > 0 ? n - 1 : 0;
    clip.tracks.push_back({
        .depth = 2,
        .character = ping_clip_id,
        .name = L"ping",
        .layer_name = L"Ping",
        .start_frame = placed,
        .start = {.y = -(Em() / 4)},
        .remove_frame = end - 1,
        .place_colour = FxColour::kSolid,
        .solid_colour = ping_color,
        .fla_colour = FxFlaColour::kSolid,
        .fla_hold = false,
        .fla_ends_at_removal = true,
    });
    const bool random = random_ping;
    FxActions play = [random] {
        FxActionList actions;
        // Two stars in three: random(3) > 0.
        if (random)
            actions.Assemble(LR"(Push(0.0, 3) RandomNumber Less2 NOT If skip)");
        actions.Assemble(LR"(SetTarget "ping" Play SetTarget "")");
        if (random)
            actions.Label("skip");
        return actions.Finish();
    };
    std::vector<std::wstring> script = random
        ? std::vector<std::wstring>{L"if ( random(3) > 0) {", L"\ttellTarget(\"ping\") {", L"\t\tplay();", L"\t}", L"}"}
        : std::vector<std::wstring>{L"tellTarget(\"ping\") {", L"\tplay();", L"}"};
    clip.tracks.push_back({
        .layer_name = L"Actions",
        .start_frame = n,
        .steps = {{.kind = Kind::kHold, .frames = end - n, .actions = play, .script = script}},
        .end = {.stop = true},
        .fla_hold = false,
    });
    return clip;
}
