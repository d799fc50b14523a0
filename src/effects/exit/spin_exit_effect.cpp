#include "effects/exit/spin_exit_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "animation/fx_exit_unit.h"
#include "animation/fx_limits.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "ui/edit_text.h"

namespace {

// trunc(v), held within 32 bits.
std::int32_t Trunc32(double v)
{
    if (!(v > -2147483648.0))
        return std::numeric_limits<std::int32_t>::min();
    if (!(v < 2147483647.0))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

// The matrix of one frame: turned by k whole degrees at a uniform scale.
std::unique_ptr<SwfMatrix> SpinMatrix(std::int32_t k, double scale, std::int32_t x, std::int32_t y)
{
    auto m = std::make_unique<SwfMatrix>();
    if (k != 0) {
        const float r = static_cast<float>(k * 0.017453292519943295);
        const double sn = std::sin(r);
        const double cs = std::cos(r);
        m->SetRotateSkew0(Trunc32(sn * scale * 65536 + 0.5), true);
        m->SetRotateSkew1(Trunc32(-sn * scale * 65536 + 0.5), true);
        m->scaleX = m->scaleY = Trunc32(cs * scale * 65536 + 0.5);
    } else {
        m->scaleX = m->scaleY = Trunc32(scale * 65536 + 0.5);
    }
    m->hasScale = true;
    m->translateX = x;
    m->translateY = y;
    return m;
}

} // namespace

SpinExitEffect::SpinExitEffect(bool travels, const wchar_t* display_name)
    : travels_(travels)
{
    SetName(display_name, true);
    InitDefaults();
}

text_fx* SpinAwayEffect::Clone() const
{
    auto* copy = new SpinAwayEffect;
    copy->CopyFrom(this);
    return copy;
}

text_fx* SpinOutEffect::Clone() const
{
    auto* copy = new SpinOutEffect;
    copy->CopyFrom(this);
    return copy;
}

const FxParamTable* SpinExitEffect::Params() const
{
    static const FxParamRow kSpeed = FxSpeedRow("speed", 2000, FxField<&SpinExitEffect::speed>());
    static const FxParamRow kRotateCount = {.attribute = "rotate_count",
        .field = FxField<&SpinExitEffect::rotate_count>(),
        .default_value = 1,
        .label = L"Rotate:",
        .label_width = 40,
        .field_width = 25,
        .key_filter = kFilterDigits};
    static const FxParamRow kRotateCw = {.attribute = "rotate_cw",
        .field = FxField<&SpinExitEffect::rotate_cw>(),
        .kind = FxParamKind::kBool,
        .default_value = 1,
        .min_value = 0,
        .max_value = 1,
        .label = L"Counter-Clockwise",
        .label_width = 150,
        .same_row = true,
        .inverted = true};
    static const FxParamRow kEndX = {.attribute = "end_x",
        .field = FxField<&SpinExitEffect::end_x>(),
        .default_value = 100,
        .label = L"End X:",
        .label_width = 45,
        .field_width = 40,
        .key_filter = kFilterSignedInteger};
    static const FxParamRow kEndY = {.attribute = "end_y",
        .field = FxField<&SpinExitEffect::end_y>(),
        .default_value = -100,
        .label = L"End Y:",
        .label_width = 45,
        .field_width = 40,
        .key_filter = kFilterSignedInteger,
        .same_row = true};
    // Saved in this order; "Spin Out" has no end point.
    static const FxParamRow away_rows[] = {kSpeed, kRotateCount, kRotateCw, kEndX, kEndY};
    static const FxParamRow out_rows[] = {kSpeed, kRotateCount, kRotateCw};
    // The panel shows the turn first, the speed below it.
    static constexpr std::uint8_t kPanelOrder[] = {1, 2, 0, 3, 4};
    static const FxParamTable away{.rows = away_rows,
        .panel_order = kPanelOrder,
        .first_control_id = 6100,
        .default_apply_delay = 500,
        .default_apply = kLetter};
    static const FxParamTable out{.rows = out_rows,
        .panel_order = kPanelOrder,
        .first_control_id = 6100,
        .default_apply_delay = 500,
        .default_apply = kLetter};
    return travels_ ? &away : &out;
}

std::uint32_t SpinExitEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t SpinExitEffect::UnitMs() const { return speed < 0 ? 0 : static_cast<std::uint32_t>(speed); }

void SpinExitEffect::PlaceOutUnitSwf(
    std::uint32_t index, TextUnit* unit, PlacedUnit* state, std::uint16_t*, std::uint16_t*)
{
    if (!unit || !state || !sprite)
        return;
    fxexit::ReplaceLetterSwf(*this, index, *unit, *state, fxexit::Replacement::kTranslate);
    // An exit of no frames still ends gone: it gets the one frame of the
    // final state, as a one-frame exit would.
    const std::int64_t f = std::max<std::int64_t>(UnitFrames(), 1);
    if (!fxlimits::Fits16(static_cast<std::uint64_t>(unit->start) + static_cast<std::uint64_t>(f))) {
        FailBuild(L"An item lasts more than 65535 frames.");
        return;
    }
    const double inv = 1.0 / static_cast<double>(f);
    const double step = (rotate_cw ? 1.0 : -1.0) * rotate_count * 360.0 / static_cast<double>(f);
    const std::int32_t x0 = state->x, y0 = state->y;
    const std::int32_t dxs = Trunc32((end_x * 20.0 - x0) / static_cast<double>(f));
    const std::int32_t dys = Trunc32((end_y * 20.0 - y0) / static_cast<double>(f));
    double scale = 1.0, alpha = 1.0, angle = 0.0;
    std::int64_t x = x0, y = y0;
    for (std::int64_t i = 0; i < f; ++i) {
        if (travels_) {
            scale -= inv;
            x += dxs;
            y += dys;
        }
        alpha = std::max(0.0, alpha - inv);
        angle += step;
        const std::int32_t k = Trunc32(angle) % 360;
        auto place = std::make_unique<PlaceObject2Tag>();
        place->move = true;
        place->depth = unit->depth;
        place->SetMatrix(SpinMatrix(k, scale, Trunc32(static_cast<double>(x)), Trunc32(static_cast<double>(y))));
        auto fade = std::make_unique<SwfCxformWithAlpha>();
        fade->SetAlphaMultiplier(static_cast<std::int16_t>(Trunc32(alpha * 256 + 0.5)), true);
        place->SetColorTransform(std::move(fade));
        sprite->AddTag(std::move(place), static_cast<std::int32_t>(unit->start + i));
    }
}

void SpinExitEffect::PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* state)
{
    if (!unit || !state)
        return;
    std::vector<fxexit::ExitKeyframe> keys(2);
    fxexit::ExitKeyframe& spin = keys[0];
    spin.frames = UnitFrames();
    spin.tween = true;
    spin.tween_kind = 6;
    spin.rotation = rotate_cw ? 1 : 2;
    spin.rotation_count = static_cast<std::uint16_t>(std::clamp(rotate_count, 0, 65535));
    // A fresh instance of the letter clip: it gets its name and its letter,
    // or it would show the clip's own initial text.
    spin.named = true;
    spin.x = state->x;
    spin.y = state->y;
    fxexit::ExitKeyframe& end = keys[1];
    if (travels_) {
        end.x = Trunc32(end_x * 20.0);
        end.y = Trunc32(end_y * 20.0);
        end.matrix = MakeFlaMatrix(end.x, end.y, 0.1, 0.1, 0, 0);
        end.fade = fxexit::Fade::kInstanceAlpha;
    } else {
        end.x = state->x;
        end.y = state->y;
        end.fade = fxexit::Fade::kTransform;
    }
    fxexit::AddExitKeyframesFla(*this, index, *unit, *state, keys);
}
