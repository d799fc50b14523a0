#include "effects/exit/fade_out_effect.h"
#include "animation/fx_limits.h"

#include <algorithm>
#include <cstdint>

FadeOutEffect::FadeOutEffect()
{
    control_base = 100;
    fades_out = 1;
    SetName(L"Fade Out", true);
    InitDefaults();
}

const FxParamTable* FadeOutEffect::Params() const
{
    static const FxParamRow rows[] = {FxSpeedRow("speed", 1000, FxField<&FadeOutEffect::speed>())};
    static const FxParamTable table = FxExitParams(rows, 1000);
    return &table;
}

FxTrack FadeOutEffect::ExitTrack(const PlacedUnit& state, FxForm form) const
{
    // m steps of 1/m down to transparent; the layer ends with the
    // transparent keyframe.
    const std::int64_t m = static_cast<std::int64_t>(UnitFrames()) - 1;
    FxTrack track = {.start = Recorded(state)};
    if (form == FxForm::kFla) {
        FxState end = Position(state);
        end.alpha = 0.0;
        track.steps = {{.frames = m, .to = end, .tween_kind = 0}};
        return track;
    }
    // The movie's steps are the alpha alone, no step for one frame or none.
    const double step = m > 0 ? 1.0 / static_cast<double>(m) : 0.0;
    double alpha = 1.0;
    for (std::int64_t i = 0; i < m; ++i) {
        alpha = std::max(0.0, alpha - step);
        track.steps.push_back({.kind = FxStep::Kind::kJump,
            .to = {.alpha = alpha},
            .matrix = FxMatrix::kNone,
            .colour = FxColour::kAlphaMultiplier});
    }
    track.remove_frame = 0;
    return track;
}
