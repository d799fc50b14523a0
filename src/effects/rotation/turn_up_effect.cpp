#include "effects/rotation/turn_up_effect.h"

using namespace fxtable;

TurnUpEffect::TurnUpEffect()
{
    SetName(L"Turn Up", true);
    InitDefaults();
}

const FxParamTable* TurnUpEffect::Params() const { return SpeedParams<1000, 200, 0>(); }

FxTable TurnUpEffect::Tracks(Form form) const
{
    const auto size = static_cast<std::int32_t>(PointSize());
    // Half the font size below, turned as a whole; the document starts at
    // half the width.
    const FxState start{
        .y = (20 * size) >> 1, .scale_x = form == Form::kSwf ? 1.0 : 0.5, .angle0 = 180, .angle1 = 180, .alpha = 0.0};
    return {
        .tracks = {LetterTrack(letter_clip_id, start,
            {{.frames = F(), .easing = 100, .flags = kMove | kScale | kRotate | kAlpha, .to = {}, .tween_kind = 6}})}};
}
