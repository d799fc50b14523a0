/*
 * Describes two copies of a letter that first unfold upwards at either side and then slide
 * together along the line. Tracks splits the unit's frames between the two moves and leaves the
 * table to motioncopies::Meeting.
 */
#include "effects/motion/come_together_step_effect.h"

#include "effects/motion/meeting_copies.h"

using namespace fxtable;

ComeTogetherStepEffect::ComeTogetherStepEffect()
{
    SetName(L"Come Together Step", true);
    InitDefaults();
}

const FxParamTable* ComeTogetherStepEffect::Params() const
{
    static const FxParamRow rows[] = {SpeedRow(1000, 0)};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

FxTable ComeTogetherStepEffect::Tracks(Form form) const
{
    const std::int64_t u = UnitFrames();
    const std::int64_t a = u / 2;
    // The slide takes the odd frame: u = 13 gives 6 and 7, and u = 1 gives 0 and 1.
    const std::int64_t b = u - a;
    const std::int32_t h = Em();
    // The document's copies have no colour transform where they meet, so
    // there they also fade to full opacity while they slide.
    const double met_alpha = form == Form::kFla ? 1.0 : 0.5;
    auto steps = [&](std::int32_t side) {
        return std::vector<FxStep>{
            {.frames = a, .flags = kMove | kScale | kAlpha, .to = {.x = side, .alpha = 0.5}},
            {.frames = b, .flags = kMove, .to = {.alpha = met_alpha}, .tween_kind = 0},
        };
    };
    // Each start's x must equal the side given to steps, or that copy would drift sideways while
    // it rises.
    return motioncopies::Meeting(form, letter_clip_id, {.x = h, .y = h, .scale_y = 0.01, .alpha = 0.0}, steps(h),
        {.x = -h, .y = h, .scale_y = 0.01, .alpha = 0.0}, steps(-h));
}
