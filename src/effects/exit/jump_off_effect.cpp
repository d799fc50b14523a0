/*
 * Moves a unit down into a squashed crouch, back up to shape and then off the top of the stage.
 * ExitTrack converts the speed to frames, splits them into three steps and picks the step list by
 * form, since the movie and the FLA divide the time differently. The x stays the unit's own
 * throughout, and CrouchY takes the depth of the crouch from the item's font.
 */
#include "effects/exit/jump_off_effect.h"

#include <cstdint>

#include "animation/fx_limits.h"
#include "core/font.h"

using namespace fxtable;

JumpOffEffect::JumpOffEffect()
{
    control_base = 100;
    SetName(L"Jump Off", true);
    InitDefaults();
}

const FxParamTable* JumpOffEffect::Params() const
{
    static const FxParamRow rows[] = {FxSpeedRow("speed", 1000, FxField<&JumpOffEffect::speed>())};
    static const FxParamTable table = FxExitParams(rows);
    return &table;
}

std::int32_t JumpOffEffect::CrouchY() const
{
    // Without a font the size counts as 0 and the crouch is at y 0. A size of 24 gives 480 twips,
    // halved to 240.
    const std::int64_t size = build_item.font ? build_item.font->GetSize() : 0;
    return static_cast<std::int32_t>((size * 20) >> 1);
}

FxTrack JumpOffEffect::ExitTrack(const PlacedUnit& state, FxForm form) const
{
    const std::int64_t f = MsToFrames(speed);
    // Half of the f - 1 tween frames, rounded down. With f = 12, h is 5: the movie's steps last 5,
    // 5 and 11 frames, the FLA's 5, 6 and 6.
    const std::int64_t h = (f - 1) >> 1;
    const std::int32_t x = state.x;
    const FxState gone = {.x = x, .y = -StageHeight(), .alpha = 0.0};
    if (form == FxForm::kFla) {
        // The symbol crouches, springs up and flies off in three keyframes
        // of equal length after the crouch; its squash is 0.1 high.
        return {
            .start = Recorded(state),
            .steps = {
                {.frames = h, .easing = 40, .to = {.x = x, .y = CrouchY(), .scale_x = 4.0, .scale_y = 0.1}},
                {.frames = f - 1 - h, .to = {.x = x}},
                {.frames = f - 1 - h, .easing = 80, .to = gone},
            },
            .remove_frame = 0,
            .fla_colour = FxFlaColour::kPlain,
        };
    }
    return {
        .start = Recorded(state),
        .steps = {
            // Crouch, spring back to shape on the origin line, fly off upwards.
            {.frames = h, .easing = 40, .flags = kMove | kScale, .to = {.x = x, .y = CrouchY(), .scale_x = 4.0, .scale_y = 0.01}},
            {.frames = h, .flags = kMove | kScale, .to = {.x = x}},
            {.frames = f - 1, .easing = 80, .flags = kMove | kScale | kAlpha, .to = gone},
        },
        .remove_frame = 0,
    };
}
