#include "effects/graphic_a/fire_effect.h"

#include <algorithm>

using namespace fxtable;
using Kind = FxStep::Kind;

FireEffect::FireEffect()
{
    SetName(L"Fire", true);
    InitDefaults();
}

const FxParamTable* FireEffect::Params() const
{
    static const FxParamRow rows[] = {SpeedRow(300)};
    static const FxParamTable table{
        .rows = rows, .default_apply_delay = 600, .default_apply = kLetter, .exit_rows_below = 20};
    return &table;
}

void FireEffect::ForgetPictures()
{
    fire_anim_id = flame_shape_id = flame_bitmap_id = smoke_bitmap_id = smoke_shape_id = 0;
}

std::vector<FxSymbol> FireEffect::FormSymbols(Form form)
{
    std::vector<FxSymbol> symbols{FxSymbol::StyleLetter(&letter_clip_id)};
    // The flame stands on the origin, the smoke is centred on it; the
    // document draws both at twice the movie's size.
    const bool flame = AddBitmapRectangle(symbols, form, 1003, BitmapKind::kJpeg3, {-430, -1000, 860, 1000},
        {-860, -2000, 1720, 2000}, &flame_bitmap_id, &flame_shape_id, L"Fire_Flame%u");
    const bool smoke = AddBitmapRectangle(symbols, form, 1004, BitmapKind::kJpeg3, {-480, -530, 960, 1060},
        {-960, -1060, 1920, 2120}, &smoke_bitmap_id, &smoke_shape_id, L"Fire_Smoke%u");
    if (flame || smoke)
        symbols.push_back(TableSymbol(&fire_anim_id, L"FireFlame_Anim%u", [this](Form f) { return FireTable(f); }));
    symbols.push_back(EffectClip());
    return symbols;
}

FxTable FireEffect::FireTable(Form form) const
{
    const bool swf = form == Form::kSwf;
    const std::int64_t f = F();
    const std::int32_t z = Em();
    FxTable table;
    if (smoke_shape_id != 0) {
        // Three puffs rise from the fire by two font sizes each and fade;
        // the document counts their runs from the frame before.
        const struct {
            std::int32_t x, y, end_y;
            double scale_x, scale_y;
            std::int64_t frames;
        } puffs[] = {
            {0, -1060, -1060 - 2 * z, 0.3, 0.3, swf ? T(1.5 * f) : T(1.5 * f - 1.0) + 1},
            {static_cast<std::int32_t>(T(0.2 * z)), -z, -3 * z, 1.0, 1.0, 2 * f},
            {static_cast<std::int32_t>(T(-0.1 * z)), -z, -3 * z, 0.5, 1.5, swf ? T(2.5 * f) : T(2.5 * f - 1.0) + 1},
        };
        std::uint16_t depth = 2;
        for (const auto& p : puffs)
            table.tracks.push_back({
                .depth = depth++,
                .character = smoke_shape_id,
                .start_frame = f,
                .start = {.x = p.x, .y = p.y},
                .steps = {{.frames = p.frames,
                    .flags = kMove | kScale | kAlpha,
                    .to = {.x = p.x, .y = p.end_y, .scale_x = p.scale_x, .scale_y = p.scale_y, .alpha = 0.0}}},
                .place_colour = FxColour::kNone,
                .rest_rule = false,
                .fla_hold = false,
            });
    }
    if (flame_shape_id != 0) {
        // Five flickers of one step each, then the flame shrinks and fades.
        const struct {
            std::int32_t y;
            double scale_x, scale_y;
        } shapes[] = {{200, 1.5, 2.0}, {0, 0.6, 0.5}, {200, 0.2, 3.0}, {0, 0.3, 1.0}, {0, 1.0, 0.3}};
        FxTrack flame{
            .depth = 6,
            .character = flame_shape_id,
            .layer_name = L"Flame",
            .start = {.scale_x = 0.1, .scale_y = 0.35},
            .place_colour = FxColour::kNone,
            .rest_rule = false,
        };
        for (const auto& s : shapes)
            flame.steps.push_back(
                {.frames = f, .flags = kMove | kScale, .to = {.y = s.y, .scale_x = s.scale_x, .scale_y = s.scale_y}});
        flame.steps.push_back(
            {.frames = f - 1, .flags = kMove | kScale | kAlpha, .to = {.scale_x = 0.01, .scale_y = 0.1, .alpha = 0.0}});
        table.tracks.push_back(flame);
    }
    return table;
}

FxTable FireEffect::Tracks(Form form) const
{
    const bool swf = form == Form::kSwf;
    const std::int64_t f = F();
    const std::int32_t z = Em();
    // The letter stays unseen for one step, then rises from a flat sliver:
    // the movie places the sliver, the document shows the letter's own
    // size until the sliver's keyframe.
    FxTrack letter{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = swf ? FxState{.scale_x = 0.25, .scale_y = 0.01, .alpha = 0.0} : FxState{.alpha = 0.0},
        .steps = {{.kind = Kind::kHold, .frames = swf ? f - 1 : f},
            {.frames = f,
                .flags = kScale | kAlpha,
                .to = {},
                .from = FxState{.scale_x = 0.25, .scale_y = 0.01, .alpha = 0.0}}},
    };
    FxTable clip{.tracks = {letter}};
    if (fire_anim_id == 0)
        return clip;
    // The fire half a font size below the letter's middle, scaled for the
    // font; its own offset is not scaled.
    const double k = PointSize() * 0.03125;
    const std::int64_t removal = RemovalFrame(6 * f);
    clip.tracks.push_back({
        .depth = 2,
        .character = fire_anim_id,
        .layer_name = L"Fire",
        .start = {.y = z >> 1, .scale_x = k, .scale_y = k},
        .steps = {{.kind = Kind::kHold, .frames = 6 * f}},
        .remove_frame = removal,
        .place_colour = FxColour::kNone,
        .fla_hold = false,
    });
    if (swf)
        return clip;
    clip.tracks.push_back({
        .layer_name = L"Actions",
        .start_frame = std::max<std::int64_t>(removal, 2 * f),
        .end = {.stop = true},
        .fla_hold = false,
    });
    clip.stop = FxTable::Stop::kNone;
    return clip;
}
