#include "effects/rotation/small_roll_effect.h"

#include "core/font.h"

using namespace fxtable;

SmallRollEffect::SmallRollEffect()
{
    SetName(L"Small Roll", true);
    InitDefaults();
}

const FxParamTable* SmallRollEffect::Params() const { return SpeedParams<1000, 200, 0>(); }

FxTable SmallRollEffect::Tracks(Form form) const
{
    const std::int32_t size = build_item.font ? static_cast<std::int32_t>(build_item.font->GetSize()) : 0;
    const std::int32_t s20 = 20 * size;
    // The movie starts stretched across, the document stretched both ways.
    const FxState start{.x = -s20,
        .y = s20 >> 2,
        .scale_x = 4.0,
        .scale_y = form == Form::kSwf ? 1.0 : 4.0,
        .angle0 = -120,
        .angle1 = -120,
        .alpha = 0.0};
    return {
        .tracks = {{
            .character = letter_clip_id,
            .name = L"ltr",
            .layer_name = L"Letter",
            .start = start,
            .steps
            = {{.frames = F(), .easing = -80, .flags = kMove | kScale | kRotate | kAlpha, .to = {}, .tween_kind = 6}},
        }}};
}
