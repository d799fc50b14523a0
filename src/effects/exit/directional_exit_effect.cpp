/*
 * Turns a placed unit into one eased step from its recorded state to a point set by the stage
 * size. The direction, fixed at construction, picks the one coordinate to replace; the other stays
 * as placed, so the path is straight. The speed gives the unit's milliseconds and, through
 * UnitFrames, the step's frames.
 */
#include "effects/exit/directional_exit_effect.h"
#include "animation/fx_limits.h"

#include <cstdint>

using namespace fxtable;

DirectionalExitEffect::DirectionalExitEffect(Direction direction, const wchar_t* display_name)
    : direction_(direction)
{
    control_base = 100;
    SetName(display_name, true);
    InitDefaults();
}

const FxParamTable* DirectionalExitEffect::Params() const
{
    static const FxParamRow rows[] = {
        FxSpeedRow("speed", 1000, FxField<&DirectionalExitEffect::speed>()),
        FxCheckRow("fade_away", FxField<&DirectionalExitEffect::fade_away>(), L"Fade", true, 80),
    };
    // Built once and shared by all four directions, so no row may depend on direction_.
    static const FxParamTable table = FxExitParams(rows);
    return &table;
}

std::uint32_t DirectionalExitEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t DirectionalExitEffect::UnitMs() const { return fxlimits::NonNegative(speed); }

FxTrack DirectionalExitEffect::ExitTrack(const PlacedUnit& state, FxForm form) const
{
    // Off the stage edge, one stage width or height from the origin.
    FxState end = Position(state);
    switch (direction_) {
    case kDown: end.y = StageHeight(); break;
    case kLeft: end.x = -StageWidth(); break;
    case kRight: end.x = StageWidth(); break;
    case kUp: end.y = -StageHeight(); break;
    }
    end.alpha = 0.0;
    // The cast comes before the subtraction: zero frames give -1, where unsigned arithmetic would
    // wrap to 4294967295.
    const std::int64_t frames = static_cast<std::int64_t>(UnitFrames()) - 1;
    if (form == FxForm::kFla) {
        // The symbol keeps the letter opaque unless it fades.
        if (!fade_away)
            end.alpha = 1.0;
        return {
            .start = Recorded(state),
            .steps = {{.frames = frames, .easing = -80, .to = end, .tween_kind = 0}},
            .remove_frame = 0,
            .fla_colour = FxFlaColour::kPlain,
        };
    }
    // The movie keeps the letter's scales on its way.
    end.scale_x = state.scale_x;
    end.scale_y = state.scale_y;
    // The target alpha is 0 even without fading; leaving kAlpha out of the flags keeps it out of
    // the step.
    return {
        .start = Recorded(state),
        .steps = {{.frames = frames, .easing = -80, .flags = fade_away ? kMove | kAlpha : kMove, .to = end}},
        .remove_frame = 0,
    };
}
