/*
 * Hands two start states and the steps they share to motioncopies::Meeting, which returns the
 * finished table for the form asked for.
 */
#include "effects/motion/zipper_effect.h"

#include "effects/motion/meeting_copies.h"

using namespace fxtable;

ZipperEffect::ZipperEffect()
{
    SetName(L"Zipper", true);
    InitDefaults();
}

const FxParamTable* ZipperEffect::Params() const
{
    static const FxParamRow rows[] = {SpeedRow(1000, 0)};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

FxTable ZipperEffect::Tracks(Form form) const
{
    const std::int64_t n = F();
    const std::int32_t s = Em();
    // Both copies run this one step; as it names no position or scale, it ends at the letter's own
    // place and size, where the mirrored starts meet.
    const std::vector<FxStep> close
        = {{.frames = n, .easing = 80, .flags = kMove | kScale | kAlpha, .to = {.alpha = 0.5}}};
    return motioncopies::Meeting(form, letter_clip_id, {.x = -2 * s, .y = -2 * s, .scale_x = 0.2, .alpha = 0.2}, close,
        {.x = -2 * s, .y = 2 * s, .scale_x = 0.2, .alpha = 0.2}, close);
}
