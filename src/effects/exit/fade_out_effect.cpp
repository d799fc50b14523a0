#include "effects/exit/fade_out_effect.h"

#include <algorithm>
#include <cstdint>

#include "animation/fx_exit_unit.h"
#include "animation/fx_limits.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"

FadeOutEffect::FadeOutEffect()
{
    control_base = 100;
    fades_out = 1;
    SetName(L"Fade Out", true);
    InitDefaults();
}

text_fx* FadeOutEffect::Clone() const
{
    auto* copy = new FadeOutEffect;
    copy->CopyFrom(this);
    return copy;
}

const FxParamTable* FadeOutEffect::Params() const
{
    static const FxParamRow rows[] = {FxSpeedRow("speed", 1000, FxField<&FadeOutEffect::speed>())};
    static const FxParamTable table{
        .rows = rows, .first_control_id = 6100, .default_apply_delay = 1000, .default_apply = kLetter};
    return &table;
}

std::uint32_t FadeOutEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t FadeOutEffect::UnitMs() const { return speed < 0 ? 0 : static_cast<std::uint32_t>(speed); }

void FadeOutEffect::PlaceOutUnitSwf(
    std::uint32_t index, TextUnit* unit, PlacedUnit* state, std::uint16_t*, std::uint16_t*)
{
    if (!unit || !state || !sprite)
        return;
    fxexit::ReplaceLetterSwf(*this, index, *unit, *state, fxexit::Replacement::kFullMatrix);
    // m steps of 1/m down to transparent; no step at all for one frame or none.
    const std::int64_t m = static_cast<std::int64_t>(UnitFrames()) - 1;
    std::uint64_t frame = unit->start;
    if (m > 0) {
        if (!fxlimits::Fits16(frame + static_cast<std::uint64_t>(m))) {
            FailBuild(L"An item lasts more than 65535 frames.");
            return;
        }
        const double step = 1.0 / static_cast<double>(m);
        double alpha = 1.0;
        for (std::int64_t i = 0; i < m; ++i, ++frame) {
            alpha = std::max(0.0, alpha - step);
            auto place = std::make_unique<PlaceObject2Tag>();
            place->move = true;
            place->depth = unit->depth;
            auto fade = std::make_unique<SwfCxformWithAlpha>();
            fade->SetAlphaMultiplier(static_cast<std::int16_t>(static_cast<std::int32_t>(alpha * 256 + 0.5)), true);
            place->SetColorTransform(std::move(fade));
            sprite->AddTag(std::move(place), static_cast<std::int32_t>(frame));
        }
    }
    fxexit::RemoveUnitAt(*this, *unit, frame);
}

void FadeOutEffect::PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* state)
{
    if (!unit || !state)
        return;
    // The layer ends with the transparent keyframe: no empty one follows.
    std::vector<fxexit::ExitKeyframe> keys(2);
    fxexit::ExitKeyframe& exit = keys[0];
    exit.frames = static_cast<std::int64_t>(UnitFrames()) - 1;
    exit.tween = true;
    exit.named = true;
    exit.x = state->x;
    exit.y = state->y;
    exit.matrix = MakeFlaMatrix(state->x, state->y, state->scale_x, state->scale_y, state->angle0, state->angle1);
    fxexit::ExitKeyframe& end = keys[1];
    end.x = state->x;
    end.y = state->y;
    end.fade = fxexit::Fade::kTransform;
    fxexit::AddExitKeyframesFla(*this, index, *unit, *state, keys);
}
