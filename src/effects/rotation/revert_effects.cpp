#include "effects/rotation/revert_effects.h"

#include "animation/fx_limits.h"

using namespace fxtable;

RevertEffect::RevertEffect()
{
    SetName(L"Revert", true);
    symbol_prefix = L"Revert_FX";
    InitDefaults();
}

Revert2Effect::Revert2Effect()
{
    level_ = true;
    SetName(L"Revert 2", true);
    symbol_prefix = L"Revert2_FX";
    InitDefaults();
}

const FxParamTable* RevertBase::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(1000, 0),
        FxMsRow("revert_delay", FxField<&RevertBase::revert_delay>(), 500, L"Turn Delay:", 60),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t RevertBase::UnitFrames() const
{
    return fxlimits::Add(fxlimits::Add(fxlimits::Mul(2, F()), MsToFrames(revert_delay)), 1);
}

std::uint32_t RevertBase::UnitMs() const { return fxlimits::Add(SpeedTimes(2), fxlimits::NonNegative(revert_delay)); }

FxTable RevertBase::Tracks(Form) const
{
    const std::int64_t f = F();
    const std::int64_t d = MsToFrames(revert_delay);
    // The narrowest the letter gets, half a step short of nothing; without
    // frames to narrow in it keeps its size rather than an endless scale.
    const double e = f > 0 ? 1.0 / static_cast<double>(2 * f) : 1.0;
    // The letter at a width (or height) along the turning axis, mirrored
    // across it or not.
    auto state = [this](double size, bool mirrored) {
        const double angle = mirrored ? 180 : 0;
        return level_ ? FxState{.scale_y = size, .angle1 = angle} : FxState{.scale_x = size, .angle0 = angle};
    };
    // The runs keep the mirror through their start angles; the flip is a
    // bare move to the unmirrored sliver, and the document's flip keyframe
    // still shows it mirrored.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = state(1.0, true),
                .steps = {
                    {.kind = FxStep::Kind::kHold, .frames = d},
                    {.frames = f, .flags = kScale, .to = state(e, true), .named = true},
                    {.kind = FxStep::Kind::kJump, .to = state(e, false)},
                    {.frames = f, .flags = kScale, .to = state(1.0, false)},
                },
            }}};
}
