#include "effects/stretch/big_hop_in_effect.h"

using namespace fxtable;

BigHopInEffect::BigHopInEffect()
{
    SetName(L"Big Hop In", true);
    InitDefaults();
}

FxTable BigHopInEffect::Tracks(Form) const
{
    const std::int64_t u = F();
    const std::int64_t l1 = u / 2;
    const std::int64_t l2 = (u - l1) / 2;
    const std::int32_t em = Em();
    constexpr std::uint32_t kFlags = kMove | kScale | kAlpha;
    // The hop stretches the letter twenty times wide but only half again as
    // tall: the wide smear is the look of the effect. The document sets the
    // alpha on the instance rather than with a colour transform.
    FxTrack letter
        = LetterTrack(letter_clip_id, {.x = -5 * em, .y = 2 * em, .scale_x = 0.5, .scale_y = 0.5, .alpha = 0.0},
            {
                {.frames = l1,
                    .easing = 100,
                    .flags = kFlags,
                    .to = {.x = 2 * em, .y = -2 * em, .scale_x = 20.0, .scale_y = 1.5}},
                {.frames = l2, .easing = -100, .flags = kFlags, .to = {.scale_x = 0.75, .scale_y = 0.75, .alpha = 0.3}},
                {.frames = u - l1 - l2, .flags = kFlags},
            });
    letter.fla_colour = FxFlaColour::kPlain;
    return {.tracks = {std::move(letter)}};
}
