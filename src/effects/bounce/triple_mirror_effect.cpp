#include "effects/bounce/triple_mirror_effect.h"

#include <iterator>

#include "animation/fx_layer_keys.h"
#include "animation/fx_limits.h"
#include "core/font.h"
#include "fla/fla_timeline.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/swf_values.h"

namespace {

// A placement (or, without a character, a move) at depth, translated to
// (x, y) when with_matrix, with an alpha colour transform.
std::unique_ptr<PlaceObject2Tag> At(
    std::uint16_t depth, std::uint16_t character, bool with_matrix, std::int32_t x, std::int32_t y, double alpha)
{
    auto place = std::make_unique<PlaceObject2Tag>();
    place->depth = depth;
    if (character)
        place->SetCharacterId(character);
    else
        place->move = true;
    if (with_matrix)
        place->SetMatrix(text_fx::MakeSwfMatrix(x, y, 1.0, 1.0, 0, 0));
    auto cx = std::make_unique<SwfCxformWithAlpha>();
    cx->SetAlpha(alpha);
    place->SetColorTransform(std::move(cx));
    return place;
}

FxLayerKey Glyph(std::int64_t frames, std::uint16_t glyph, std::int32_t x, std::int32_t y, double alpha)
{
    FxLayerKey key;
    key.frames = frames;
    key.symbol = glyph;
    key.x = x;
    key.y = y;
    key.alpha = alpha;
    return key;
}

} // namespace

TripleMirrorEffect::TripleMirrorEffect()
{
    SetName(L"Triple Mirror", true);
    InitDefaults();
}

const FxParamTable* TripleMirrorEffect::Params() const
{
    static const FxParamRow rows[] = {FxSpeedRow("speed", 500, FxField<&TripleMirrorEffect::speed>())};
    // This panel leaves 20 rather than 8 above the exit rows.
    static const FxParamTable table{
        .rows = rows, .default_apply_delay = 500, .default_apply = kLetter, .exit_rows_below = 20};
    return &table;
}

std::uint16_t TripleMirrorEffect::PlaceUnitSwf(
    text_item*, std::uint32_t, std::uint16_t c, std::uint32_t s, std::int32_t x, std::int32_t y, SwfFileWriter*)
{
    const std::int32_t w = static_cast<std::int32_t>(20 * (build_item.font ? build_item.font->GetSize() : 0));
    const std::uint32_t n = UnitFrames();
    if (!fxlimits::Fits16(static_cast<std::uint64_t>(s) + n)) {
        FailBuild(L"A unit's animation passes 65535 frames.");
        return 0;
    }
    const std::uint16_t d1 = NextDepth();
    const std::uint16_t d2 = NextDepth();
    const std::uint16_t d3 = NextDepth();
    if (!d1 || !d2 || !d3)
        return 0;
    const auto start = static_cast<std::int32_t>(s);
    if (n == 0) {
        // No frames to move in: the unit alone, at rest.
        sprite->AddTag(At(d1, c, true, x, y, 1.0), start);
    } else {
        sprite->AddTag(At(d1, c, true, x, y, 0.0), start);
        sprite->AddTag(At(d2, c, true, x, y, 0.7), start);
        sprite->AddTag(At(d3, c, true, x, y, 0.7), start);
        const std::int32_t dx = w / static_cast<std::int32_t>(n);
        double a = 0.0, g = 0.7;
        std::int32_t l = x, r = x;
        for (std::uint32_t j = 1; j <= n; ++j) {
            a += 1.0 / n;
            g -= 0.7 / n;
            l -= dx;
            r += dx;
            const auto frame = static_cast<std::int32_t>(s + j);
            sprite->AddTag(At(d1, 0, false, 0, 0, a), frame);
            sprite->AddTag(At(d2, 0, true, l, y, g), frame);
            sprite->AddTag(At(d3, 0, true, r, y, g), frame);
        }
        sprite->AddTag(std::make_unique<RemoveObject2Tag>(d2), static_cast<std::int32_t>(s + n));
        sprite->AddTag(std::make_unique<RemoveObject2Tag>(d3), static_cast<std::int32_t>(s + n));
    }
    swf_units[d1] = std::make_unique<PlacedUnit>();
    swf_units[d1]->Set(c, x, y, 1.0, 1.0, 0, 0);
    return d1;
}

FlaLayer* TripleMirrorEffect::PlaceUnitFla(
    text_item*, std::uint32_t, std::uint16_t c, std::uint32_t s, std::int32_t x, std::int32_t y, FlaTimeline* timeline)
{
    const std::int32_t w = static_cast<std::int32_t>(20 * (build_item.font ? build_item.font->GetSize() : 0));
    const std::int64_t f = MsToFrames(speed);
    auto copy = [&](std::int32_t to) {
        FxLayerKey slide = Glyph(f - 1, c, x, y, 0.7);
        slide.tween = true;
        return std::vector<FxLayerKey>{fxlayer::Gap(s), slide, Glyph(1, c, to, y, 0.0)};
    };
    FlaLayer* left = timeline->AddLayer();
    FlaLayer* right = timeline->AddLayer();
    FlaLayer* unit = timeline->AddLayer();
    FxLayerKey fade = Glyph(f, c, x, y, 0.0);
    fade.tween = true;
    FxLayerKey rest = Glyph(1, c, x, y, 1.0);
    const std::int64_t hold = static_cast<std::int64_t>(in_frames) - (f + s);
    if (hold > 0)
        rest.stored_duration = hold;
    if (!fxlayer::AddKeys(*left, copy(x - w)) || !fxlayer::AddKeys(*right, copy(x + w))
        || !fxlayer::AddKeys(*unit, {fxlayer::Gap(s), fade, rest})) {
        FailBuild(L"A unit's animation passes 65535 frames.");
        return unit;
    }
    fla_units[unit] = std::make_unique<PlacedUnit>();
    fla_units[unit]->Set(c, x, y, 1.0, 1.0, 0, 0);
    return unit;
}
