#include "effects/bounce/glyph_placing_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "animation/fx_layer_keys.h"
#include "animation/fx_limits.h"
#include "core/font.h"
#include "fla/fla_timeline.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/swf_values.h"
#include "ui/edit_text.h"

namespace {

std::unique_ptr<PlaceObject2Tag> PlaceGlyph(
    std::uint16_t depth, std::uint16_t glyph, std::int32_t x, std::int32_t y, double sx = 1.0, double sy = 1.0)
{
    auto place = std::make_unique<PlaceObject2Tag>();
    place->depth = depth;
    place->SetCharacterId(glyph);
    place->SetMatrix(text_fx::MakeSwfMatrix(x, y, sx, sy, 0, 0));
    return place;
}

TweenRecord Move(std::uint32_t flags, std::int32_t x0, std::int32_t y0, double sx0, double sy0, std::int32_t x1,
    std::int32_t y1, double sx1, double sy1)
{
    TweenRecord r;
    r.flags = flags;
    r.start_x = x0;
    r.start_y = y0;
    r.start_scale_x = sx0;
    r.start_scale_y = sy0;
    r.end_x = x1;
    r.end_y = y1;
    r.end_scale_x = sx1;
    r.end_scale_y = sy1;
    return r;
}

// A key holding the glyph at (x, y), scaled when the scales are not 1.
FxLayerKey Glyph(
    std::int64_t frames, std::uint16_t glyph, std::int32_t x, std::int32_t y, double sx = 1.0, double sy = 1.0)
{
    FxLayerKey key;
    key.frames = frames;
    key.symbol = glyph;
    key.x = x;
    key.y = y;
    key.matrix = sx != 1.0 || sy != 1.0;
    key.scale_x = sx;
    key.scale_y = sy;
    return key;
}

FxLayerKey Tweened(FxLayerKey key, std::int16_t ease)
{
    key.tween = true;
    key.tween_kind = 2;
    key.ease = ease;
    return key;
}

// The last key of a layer: it lasts up to and including frame in_frames.
FxLayerKey Holding(FxLayerKey key, std::uint32_t in_frames, std::int64_t from)
{
    const std::int64_t rest = static_cast<std::int64_t>(in_frames) - from;
    key.frames = 1;
    if (rest > 0)
        key.stored_duration = rest;
    return key;
}

constexpr std::uint32_t kMove = TweenRecord::kMove;
constexpr std::uint32_t kScale = TweenRecord::kScale;
constexpr std::uint32_t kAlpha = TweenRecord::kAlpha;

std::int64_t T(double v) { return static_cast<std::int64_t>(std::trunc(v)); }

} // namespace

// ---- "Bounce Split"

BounceSplitEffect::BounceSplitEffect()
{
    SetName(L"Bounce Split", true);
    InitDefaults();
}

const FxParamTable* BounceSplitEffect::Params() const
{
    static const FxParamRow rows[] = {
        {.attribute = "drop_speed",
            .field = FxField<&BounceSplitEffect::drop_speed>(),
            .kind = FxParamKind::kMs,
            .default_value = 2000,
            .min_value = 0,
            .label = L"Speed:",
            .label_width = 40,
            .field_width = 50,
            .key_filter = kFilterUnsignedDecimal,
            .same_row = true,
            .control_id = 6100},
        {.attribute = "drop_distance",
            .field = FxField<&BounceSplitEffect::drop_distance>(),
            .default_value = 100,
            .label = L"Distance:",
            .label_width = 50,
            .field_width = 50,
            .key_filter = kFilterDigits,
            .control_id = 6103},
    };
    // The one row shows the distance first, numbered after the speed's
    // three controls.
    static constexpr std::uint8_t kPanelOrder[] = {1, 0};
    static const FxParamTable table{.rows = rows,
        .panel_order = kPanelOrder,
        .first_control_id = 6100,
        .default_apply_delay = 100,
        .default_apply = kLetter};
    return &table;
}

std::uint32_t BounceSplitEffect::UnitFrames() const { return MsToFrames(2 * static_cast<std::int64_t>(drop_speed)); }

std::uint32_t BounceSplitEffect::UnitMs() const
{
    return fxlimits::Mul(2, drop_speed < 0 ? 0 : static_cast<std::uint32_t>(drop_speed));
}

std::uint16_t BounceSplitEffect::PlaceUnitSwf(
    text_item*, std::uint32_t, std::uint16_t g, std::uint32_t st, std::int32_t x, std::int32_t y, SwfFileWriter*)
{
    const std::int64_t f = MsToFrames(drop_speed);
    const std::int64_t g2 = T(f * 0.2);
    const std::int64_t q = std::max<std::int64_t>(f / 2 - 1, 0);
    const std::int32_t up = y - 20 * drop_distance;
    const std::int32_t half_em
        = static_cast<std::int32_t>(20 * (build_item.font ? build_item.font->GetSize() : 0)) >> 1;
    if (!fxlimits::Fits16(st + 2 * static_cast<std::uint64_t>(f) + 1)) {
        FailBuild(L"A unit's animation passes 65535 frames.");
        return 0;
    }
    const std::uint16_t d1 = NextDepth();
    if (d1 == 0)
        return 0;
    // The glyph falls, squashes and springs back. Without frames to fall
    // in it is simply placed where it rests.
    const bool falls = f - 2 * g2 > 0;
    sprite->AddTag(
        falls ? PlaceGlyph(d1, g, x, up, 1.0, 1.75) : PlaceGlyph(d1, g, x, y), static_cast<std::int32_t>(st));
    std::uint32_t c = st + 1;
    TweenRecord r = Move(kMove | kScale, x, up, 1.0, 1.75, x, y, 1.0, 1.0);
    TweenFrames(sprite, r, d1, &c, static_cast<std::int32_t>(f - 2 * g2), -80);
    r.ContinueFrom(r);
    r.end_y = y + half_em;
    r.end_scale_x = 3.25;
    r.end_scale_y = 0.05;
    TweenFrames(sprite, r, d1, &c, static_cast<std::int32_t>(g2), 40);
    r.ContinueFrom(r);
    r.end_y = y;
    r.end_scale_x = r.end_scale_y = 1.0;
    TweenFrames(sprite, r, d1, &c, static_cast<std::int32_t>(g2), 0);

    // As it lands, a half-transparent copy leaps up and falls back fading.
    c -= 1;
    const std::uint16_t d2 = NextDepth();
    if (d2 == 0)
        return 0;
    auto copy = PlaceGlyph(d2, g, x, y);
    auto half = std::make_unique<SwfCxformWithAlpha>();
    half->SetAlpha(0.5);
    copy->SetColorTransform(std::move(half));
    sprite->AddTag(std::move(copy), static_cast<std::int32_t>(c));
    c += 1;
    TweenRecord leap = Move(kMove | kScale, x, y, 1.0, 1.0, x, up, 2.0, 0.6);
    TweenFrames(sprite, leap, d2, &c, static_cast<std::int32_t>(f - q - 1), 100);
    leap.ContinueFrom(leap);
    leap.flags = kMove | kScale | kAlpha;
    leap.start_mult[3] = 0.5;
    leap.end_x = x;
    leap.end_y = y;
    leap.end_scale_x = 4.0;
    leap.end_scale_y = 0.4;
    leap.end_mult[3] = 0.0;
    TweenFrames(sprite, leap, d2, &c, static_cast<std::int32_t>(q), -100);
    sprite->AddTag(std::make_unique<RemoveObject2Tag>(d2), static_cast<std::int32_t>(c));

    swf_units[d1] = std::make_unique<PlacedUnit>();
    swf_units[d1]->Set(g, x, y, 1.0, 1.0, 0, 0);
    return d1;
}

FlaLayer* BounceSplitEffect::PlaceUnitFla(
    text_item*, std::uint32_t, std::uint16_t g, std::uint32_t st, std::int32_t x, std::int32_t y, FlaTimeline* timeline)
{
    const std::int64_t f = MsToFrames(drop_speed);
    const std::int64_t g2 = T(f * 0.2);
    const std::int64_t q = std::max<std::int64_t>(f / 2 - 1, 0);
    const std::int32_t up = y - 20 * drop_distance;
    const std::int32_t half_em
        = static_cast<std::int32_t>(20 * (build_item.font ? build_item.font->GetSize() : 0)) >> 1;

    FlaLayer* glyph = timeline->AddLayer();
    const bool fits = fxlayer::AddKeys(*glyph,
        {
            fxlayer::Gap(st),
            Tweened(Glyph(f - 2 * g2, g, x, up, 1.0, 1.75), -80),
            Tweened(Glyph(g2, g, x, y), 40),
            Tweened(Glyph(g2, g, x, y + half_em, 3.25, 0.05), 0),
            Holding(Glyph(1, g, x, y), in_frames, f + st),
        });

    FxLayerKey leap = Tweened(Glyph(f - q - 1, g, x, y), 100);
    leap.alpha = 0.5;
    FxLayerKey fall = Tweened(Glyph(q, g, x, up, 2.0, 0.6), -100);
    fall.alpha = 0.5;
    FxLayerKey gone = Glyph(1, g, x, y, 4.0, 0.4);
    gone.alpha = 0.0;
    FlaLayer* copy = timeline->AddLayer();
    if (!fits || !fxlayer::AddKeys(*copy, {fxlayer::Gap(st + f), leap, fall, gone})) {
        FailBuild(L"A unit's animation passes 65535 frames.");
        return glyph;
    }
    fla_units[glyph] = std::make_unique<PlacedUnit>();
    fla_units[glyph]->Set(g, x, y, 1.0, 1.0, 0, 0);
    return glyph;
}

// ---- "Blow In Out"

BlowInOutEffect::BlowInOutEffect()
{
    SetName(L"Blow In Out", true);
    InitDefaults();
}

const FxParamTable* BlowInOutEffect::Params() const
{
    static const FxParamRow rows[] = {FxSpeedRow("blow_speed", 500, FxField<&BlowInOutEffect::blow_speed>())};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

std::uint32_t BlowInOutEffect::UnitFrames() const { return MsToFrames(2 * static_cast<std::int64_t>(blow_speed)); }

std::uint32_t BlowInOutEffect::UnitMs() const
{
    return fxlimits::Mul(2, blow_speed < 0 ? 0 : static_cast<std::uint32_t>(blow_speed));
}

void BlowInOutEffect::FarPoint(std::int32_t x, std::int32_t y, std::int32_t* x0, std::int32_t* y0) const
{
    const std::int32_t cx = unit_bounds.left + (unit_bounds.right - unit_bounds.left) / 2;
    const std::int32_t cy = unit_bounds.top + (unit_bounds.bottom - unit_bounds.top) / 2;
    *x0 = 2 * x - cx;
    *y0 = 2 * y - cy;
}

std::uint16_t BlowInOutEffect::PlaceUnitSwf(
    text_item*, std::uint32_t, std::uint16_t g, std::uint32_t st, std::int32_t x, std::int32_t y, SwfFileWriter*)
{
    const std::int64_t f = MsToFrames(blow_speed);
    std::int32_t x0 = 0, y0 = 0;
    FarPoint(x, y, &x0, &y0);
    if (!fxlimits::Fits16(st + 2 * static_cast<std::uint64_t>(f) + 1)) {
        FailBuild(L"A unit's animation passes 65535 frames.");
        return 0;
    }
    const std::uint16_t d = NextDepth();
    if (d == 0)
        return 0;
    auto copy = PlaceGlyph(d, g, x0, y0);
    auto clear = std::make_unique<SwfCxformWithAlpha>();
    clear->SetAlphaMultiplier(0, true);
    copy->SetColorTransform(std::move(clear));
    sprite->AddTag(std::move(copy), static_cast<std::int32_t>(st));
    std::uint32_t c = st + 1;
    TweenRecord r = Move(kMove | kScale | kAlpha, x0, y0, 6.0, 6.0, x, y, 1.0, 1.0);
    r.start_mult[3] = 0.0;
    TweenFrames(sprite, r, d, &c, static_cast<std::int32_t>(f), -80);
    r.ContinueFrom(r);
    r.end_x = x0;
    r.end_y = y0;
    r.end_scale_x = r.end_scale_y = 6.0;
    r.end_mult[3] = 0.0;
    TweenFrames(sprite, r, d, &c, static_cast<std::int32_t>(f - 1), 80);
    sprite->AddTag(std::make_unique<RemoveObject2Tag>(d), static_cast<std::int32_t>(c));

    const std::uint16_t stays = NextDepth();
    if (stays == 0)
        return 0;
    sprite->AddTag(PlaceGlyph(stays, g, x, y), static_cast<std::int32_t>(st + f));
    swf_units[stays] = std::make_unique<PlacedUnit>();
    swf_units[stays]->Set(g, x, y, 1.0, 1.0, 0, 0);
    return stays;
}

FlaLayer* BlowInOutEffect::PlaceUnitFla(
    text_item*, std::uint32_t, std::uint16_t g, std::uint32_t st, std::int32_t x, std::int32_t y, FlaTimeline* timeline)
{
    const std::int64_t f = MsToFrames(blow_speed);
    std::int32_t x0 = 0, y0 = 0;
    FarPoint(x, y, &x0, &y0);
    FxLayerKey in = Tweened(Glyph(f, g, x0, y0, 6.0, 6.0), -80);
    in.alpha = 0.0;
    in.alpha_kind = FxLayerKey::Alpha::kPlain;
    FxLayerKey out = in;
    out.tween = false;
    out.ease = 0;
    out.tween_kind = 0;
    out.frames = 1;
    FlaLayer* copy = timeline->AddLayer();
    const bool fits = fxlayer::AddKeys(*copy, {fxlayer::Gap(st), in, Tweened(Glyph(f - 1, g, x, y), 80), out});
    FlaLayer* stays = timeline->AddLayer();
    if (!fits || !fxlayer::AddKeys(*stays, {fxlayer::Gap(st + f), Holding(Glyph(1, g, x, y), in_frames, f + st)})) {
        FailBuild(L"A unit's animation passes 65535 frames.");
        return stays;
    }
    fla_units[stays] = std::make_unique<PlacedUnit>();
    fla_units[stays]->Set(g, x, y, 1.0, 1.0, 0, 0);
    return stays;
}
