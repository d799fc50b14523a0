/*
 * Describes two half-transparent copies of a letter that start a stage width to either side and
 * slide to the same point. Tracks supplies only the starts and the slide; motioncopies::Meeting
 * makes the table from them.
 */
#include "effects/motion/come_together_effect.h"

#include "effects/motion/meeting_copies.h"

using namespace fxtable;

ComeTogetherEffect::ComeTogetherEffect()
{
    SetName(L"Come Together", true);
    InitDefaults();
}

const FxParamTable* ComeTogetherEffect::Params() const
{
    static const FxParamRow rows[] = {SpeedRow(1000, 0)};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLine};
    return &table;
}

FxTable ComeTogetherEffect::Tracks(Form form) const
{
    const std::int64_t n = F();
    const std::int32_t w = StageWidth();
    // Both slide in with an ease out, half transparent all the way.
    const std::vector<FxStep> slide
        = {{.frames = n, .easing = 80, .flags = kMove, .to = {.alpha = 0.5}, .tween_kind = 0}};
    // One slide serves both copies, since its target leaves x at 0 whichever side they start from.
    return motioncopies::Meeting(form, letter_clip_id, {.x = w, .alpha = 0.5}, slide, {.x = -w, .alpha = 0.5}, slide);
}
