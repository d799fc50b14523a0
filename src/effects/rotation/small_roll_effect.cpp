/*
 * Describes one eased tween that spans the whole unit, from a displaced, turned and stretched
 * start to the default state.
 */
#include "effects/rotation/small_roll_effect.h"

using namespace fxtable;

SmallRollEffect::SmallRollEffect()
{
    SetName(L"Small Roll", true);
    InitDefaults();
}

const FxParamTable* SmallRollEffect::Params() const { return SpeedParams<1000, 200, 0>(); }

FxTable SmallRollEffect::Tracks(Form form) const
{
    // Twenty twips to the point: a size of 48 gives 960, so the letter starts 960 to the left and
    // 240 below.
    const std::int32_t s20 = 20 * static_cast<std::int32_t>(PointSize());
    // The movie starts stretched across, the document stretched both ways.
    const FxState start{.x = -s20,
        .y = s20 >> 2,
        .scale_x = 4.0,
        .scale_y = form == Form::kSwf ? 1.0 : 4.0,
        .angle0 = -120,
        .angle1 = -120,
        .alpha = 0.0};
    return {
        .tracks = {LetterTrack(letter_clip_id, start,
            {{.frames = F(), .easing = -80, .flags = kMove | kScale | kRotate | kAlpha, .to = {}, .tween_kind = 6}})}};
}
