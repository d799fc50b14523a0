#include "effects/exit/explode2_effect.h"
#include "animation/fx_limits.h"

#include <cstdint>

using namespace fxtable;

namespace {

// Where each path ends, in halves of the stage (w, h = half width and half
// height): x = trunc(fx × w), y = trunc(fy × h).
struct FlightPath {
    double fx, fy;
    double scale;
    double angle0, angle1;
};

// The clip's start script picks one of the first five; the sixth is built
// and never played.
constexpr FlightPath kPaths[] = {
    {1.0, -1.0, 2.0, 15, 140},
    {1.0, 1.0, 4.0, 45, -200},
    {-1.0, -1.0, 6.0, 80, 45},
    {-1.0, 1.0, 8.0, 140, 15},
    {1.2, 1.5, 10.0, -20, 240},
    {0.8, 1.2, 12.0, -50, -15},
};
constexpr int kPlayedPaths = 5;

} // namespace

Explode2Effect::Explode2Effect()
{
    SetName(L"Explode 2", true);
    InitDefaults();
}

const FxParamTable* Explode2Effect::Params() const
{
    static const FxParamRow rows[] = {FxSpeedRow("speed", 2000, FxField<&Explode2Effect::speed>())};
    static const FxParamTable table{
        .rows = rows, .first_control_id = 6103, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

std::uint32_t Explode2Effect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t Explode2Effect::UnitMs() const { return fxlimits::NonNegative(speed); }

std::vector<FxSymbol> Explode2Effect::Symbols()
{
    return {
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id, .fla_name = L"Explode2_Tween%u", .table = [this](FxForm) { return Paths(); }},
    };
}

// The clip is the paths one after another, each n + 1 frames from the
// letter at rest to its end, where it stops; a jump back to the start opens
// the next. Its first frame picks a path at random.
FxTable Explode2Effect::Paths() const
{
    const std::int64_t n = UnitFrames();
    const std::int32_t w = StageWidth() / 2;
    const std::int32_t h = StageHeight() / 2;
    FxTrack letter = Bare(letter_clip_id);
    letter.end.stop = true;
    letter.fla_colour = FxFlaColour::kPlain;
    for (const FlightPath& path : kPaths) {
        if (&path != kPaths)
            letter.steps.push_back(
                {.kind = FxStep::Kind::kJump, .matrix = FxMatrix::kScale, .colour = FxColour::kAlpha, .stop = true});
        letter.steps.push_back({.frames = n,
            .flags = kMove | kScale | kRotate | kAlpha,
            .to = {.x = static_cast<std::int32_t>(path.fx * w),
                .y = static_cast<std::int32_t>(path.fy * h),
                .scale_x = path.scale,
                .scale_y = path.scale,
                .angle0 = path.angle0,
                .angle1 = path.angle1,
                .alpha = 0.0},
            .tween_kind = 6,
            .named = true});
    }
    return {.tracks = {letter, RandomSectionJump(kPlayedPaths, n + 1)}, .stop = FxTable::Stop::kNone};
}
