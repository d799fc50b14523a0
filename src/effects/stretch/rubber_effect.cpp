#include "effects/stretch/rubber_effect.h"

#include <iterator>

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

// Every bounce lasts the same, whatever the speed.
constexpr std::int32_t kBounceMs = 200;

// The heights the letter bounces back through, the last its own.
constexpr double kBounces[] = {0.7, 1.7, 0.8, 1.2, 1.0};
constexpr std::uint32_t kBounceCount = std::size(kBounces);

} // namespace

RubberEffect::RubberEffect()
{
    SetName(L"Rubber", true);
    InitDefaults();
}

const FxParamTable* RubberEffect::Params() const
{
    // Neither time filters its keys.
    static const FxParamRow rows[] = {
        SpeedRow(1000, 0),
        FxMsRow("rubber_delay", FxField<&RubberEffect::rubber_delay>(), 500, L"Turn Delay:", 60),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t RubberEffect::UnitFrames() const
{
    const std::uint32_t bounces = fxlimits::Mul(kBounceCount, MsToFrames(kBounceMs));
    return fxlimits::Add(fxlimits::Add(F(), MsToFrames(rubber_delay)), bounces);
}

std::uint32_t RubberEffect::UnitMs() const
{
    return fxlimits::Add(fxlimits::Add(SpeedTimes(1), fxlimits::NonNegative(rubber_delay)), kBounceCount * kBounceMs);
}

FxTable RubberEffect::Tracks(Form form) const
{
    const std::int64_t s = MsToFrames(kBounceMs);
    // The document pulls the letter to eight times its height, the movie
    // to ten; the pull's keyframe names the letter again after the rest.
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .steps = {{.kind = FxStep::Kind::kHold, .frames = MsToFrames(rubber_delay)},
            {.frames = F(),
                .flags = kScale,
                .to = {.scale_x = 0.5, .scale_y = form == Form::kFla ? 8.0 : 10.0},
                .named = true}},
        .place_matrix = FxMatrix::kNone,
    };
    for (double height : kBounces)
        letter.steps.push_back({.frames = s, .flags = kScale, .to = {.scale_y = height}});
    return {.tracks = {letter}};
}
