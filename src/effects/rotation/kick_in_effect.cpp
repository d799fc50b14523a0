#include "effects/rotation/kick_in_effect.h"

using namespace fxtable;

KickInEffect::KickInEffect()
{
    SetName(L"Kick In", true);
    InitDefaults();
}

const FxParamTable* KickInEffect::Params() const { return SpeedParams<2000, 200, 0>(); }

FxTable KickInEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    // The settling takes 70 % of the frames in double precision (62 of
    // 90), the ballooning what is left.
    const std::int64_t settle = T(static_cast<double>(f) * 0.7);
    const std::uint32_t flags = kScale | kRotate | kAlpha;
    const FxState ballooned{.scale_x = 6.0, .scale_y = 4.0, .angle0 = -60, .angle1 = -55, .alpha = 0.2};
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .steps = {
                    {.frames = f - settle, .flags = flags, .to = ballooned, .tween_kind = 6},
                    {.frames = settle, .flags = flags, .to = {}, .tween_kind = 6},
                },
                // The letter shows first as the letter clip itself.
                .place_matrix = FxMatrix::kNone,
                .place_colour = FxColour::kNone,
            }}};
}
