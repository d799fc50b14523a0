#include "effects/stretch/stretch_step_effects.h"

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

struct StretchStepRow {
    const wchar_t* name;
    const wchar_t* symbol_prefix;
    std::int32_t second_y; // where the second step ends, in ems above the line
};

constexpr StretchStepRow kWays[] = {
    {L"Stretch Step", L"StretchStep_FX", 2},
    {L"Stretch Step 2", L"StretchStep2_FX", 0},
};

} // namespace

StretchStepBase::StretchStepBase(Way way)
    : way_(way)
{
    SetName(kWays[way_].name, true);
    InitDefaults();
}

const FxParamTable* StretchStepBase::Params() const
{
    // Only the defaults differ; both speeds take digits and one point.
    static const FxParamTable* const tables[] = {SpeedParams<500, 200>(), SpeedParams<1000, 500>()};
    return tables[way_];
}

std::uint32_t StretchStepBase::UnitFrames() const { return fxlimits::Mul(4, F()); }

const wchar_t* StretchStepBase::SymbolPrefix() const { return kWays[way_].symbol_prefix; }

FxTable StretchStepBase::Tracks(Form) const
{
    const std::int64_t f = F();
    const std::int32_t em = Em();
    constexpr std::uint32_t kFlags = kMove | kScale | kAlpha;
    // The start is placed with its translation alone; the document sets
    // the alpha on the instance.
    FxTrack letter = LetterTrack(letter_clip_id, {.x = 2 * em, .y = -2 * em},
        {
            {.frames = f, .flags = kFlags, .to = {.x = em, .y = -2 * em, .scale_x = 0.2, .scale_y = 4.5, .alpha = 0.5}},
            {.frames = f, .flags = kFlags, .to = {.y = -kWays[way_].second_y * em}},
            {.frames = f, .flags = kFlags, .to = {.y = -em, .scale_x = 4.5, .scale_y = 0.2, .alpha = 0.5}},
            {.frames = f, .flags = kFlags},
        });
    letter.place_colour = FxColour::kNone;
    letter.fla_colour = FxFlaColour::kPlain;
    return {.tracks = {std::move(letter)}};
}
