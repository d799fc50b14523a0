/*
 * Fades a unit where it stands while its scale grows on one axis or on both. The kind set by the
 * constructor decides which parameters are shown, which end scales apply and which state the tween
 * starts from. ExitTrack then builds one step, with an explicit starting state for the movie only.
 */
#include "effects/exit/stretch_fade_exit_effect.h"
#include "animation/fx_limits.h"

#include <cstdint>

using namespace fxtable;

StretchFadeExitEffect::StretchFadeExitEffect(Kind kind, const wchar_t* display_name)
    : kind_(kind)
{
    control_base = 100;
    SetName(display_name, true);
    InitDefaults();
}

const FxParamTable* StretchFadeExitEffect::Params() const
{
    static const FxParamRow kSpeed = FxSpeedRow("speed", 1000, FxField<&StretchFadeExitEffect::speed>());
    static const FxParamRow stretch_rows[] = {
        kSpeed,
        FxStretchRow(FxField<&StretchFadeExitEffect::out_stretch>(), 3.0),
    };
    // "Blow Out" has no stretch of its own.
    static const FxParamRow blow_rows[] = {kSpeed};
    static const FxParamTable stretching = FxExitParams(stretch_rows);
    static const FxParamTable blowing = FxExitParams(blow_rows);
    return kind_ == kBlow ? &blowing : &stretching;
}

std::uint32_t StretchFadeExitEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t StretchFadeExitEffect::UnitMs() const { return fxlimits::NonNegative(speed); }

FxTrack StretchFadeExitEffect::ExitTrack(const PlacedUnit& state, FxForm form) const
{
    FxState end = Position(state);
    switch (kind_) {
    case kTall: end.scale_y = out_stretch; break;
    case kWide: end.scale_x = out_stretch; break;
    // The factor is fixed, so out_stretch has no effect on this kind.
    case kBlow: end.scale_x = end.scale_y = 3.0; break;
    }
    end.alpha = 0.0;
    // "Blow Out" grows from the upright letter whatever the entry left.
    const FxState start = kind_ == kBlow ? Position(state) : Recorded(state);
    // The count is widened before the subtraction, so 0 frames gives -1 and not a huge unsigned
    // number; 12 frames give 11 tween steps.
    const std::int64_t frames = static_cast<std::int64_t>(UnitFrames()) - 1;
    if (form == FxForm::kFla)
        return {.start = start, .steps = {{.frames = frames, .to = end}}, .remove_frame = 0};
    // The movie's tween begins at the entry's scales. They go into a copy, so the start state used
    // for the placement stays as chosen above.
    FxState from = start;
    from.scale_x = state.scale_x;
    from.scale_y = state.scale_y;
    return {
        .start = start,
        .steps = {{.frames = frames, .flags = kScale | kAlpha, .to = end, .from = from}},
        .remove_frame = 0,
    };
}
