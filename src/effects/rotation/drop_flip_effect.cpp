#include "effects/rotation/drop_flip_effect.h"

using namespace fxtable;

DropFlipEffect::DropFlipEffect()
{
    SetName(L"Drop Flip", true);
    InitDefaults();
}

const FxParamTable* DropFlipEffect::Params() const
{
    // Distances stay within ±100000 pixels so that twips keep to 32 bits.
    static const FxParamRow rows[] = {
        SpeedRow(2000, 0),
        FxDistanceRow(FxField<&DropFlipEffect::distance>(), 100, 50),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

FxTable DropFlipEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    // 70 % of the frames in double precision: 90 frames fall in 62.
    const std::int64_t fall = T(static_cast<double>(f) * 0.7);
    const std::int32_t d = distance * 20;
    // The movie starts stretched across, the document stretched up; both
    // hang upside down above the place, invisible.
    const FxState start = form == Form::kSwf
        ? FxState{.y = -d, .scale_x = 4.0, .scale_y = 1.0, .angle1 = 180, .alpha = 0.0}
        : FxState{.y = -d, .scale_x = 1.5, .scale_y = 4.0, .angle1 = 180, .alpha = 0.0};
    return {.tracks = {LetterTrack(letter_clip_id, start,
                {
                    {.frames = fall,
                        .flags = kMove | kScale | kRotate | kAlpha,
                        .to = {.scale_x = 2.2, .scale_y = 0.55},
                        .tween_kind = 6},
                    {.frames = f - fall, .flags = kScale, .to = {}},
                })}};
}
