#include "effects/stretch/zoom_flash_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

struct ZoomStep {
    double scale; // both ways
    double alpha;
};

// Where each step ends: a jump from ten times the size to seven, then half
// a size a step, flashing between half and full opacity.
constexpr ZoomStep kSteps[] = {
    {7.0, 1.0},
    {6.5, 0.5},
    {6.0, 1.0},
    {5.5, 0.5},
    {5.0, 1.0},
    {4.5, 0.5},
    {4.0, 1.0},
    {3.5, 0.5},
    {3.0, 1.0},
    {2.5, 0.5},
    {2.0, 1.0},
    {1.5, 0.5},
    {1.0, 1.0},
};

} // namespace

ZoomFlashEffect::ZoomFlashEffect()
{
    SetName(L"Zoom Flash", true);
    InitDefaults();
}

std::uint32_t ZoomFlashEffect::UnitFrames() const { return fxlimits::Mul(13, F()); }

FxTable ZoomFlashEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.scale_x = 10.0, .scale_y = 10.0, .alpha = 0.0},
    };
    for (const ZoomStep& step : kSteps)
        letter.steps.push_back({.frames = f,
            .flags = kScale | kAlpha,
            .to = {.scale_x = step.scale, .scale_y = step.scale, .alpha = step.alpha}});
    return {.tracks = {letter}};
}
