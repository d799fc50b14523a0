#include "effects/exit/single_tween_exit_effect.h"
#include "animation/fx_limits.h"

#include <cstdint>

using namespace fxtable;

namespace {

enum class Target { kInPlace, kTextCentre };

// What each effect of the family does to a unit. A scale of kStretch stands
// for the effect's out_stretch.
struct SingleTween {
    std::uint32_t flags;
    bool recorded_angles; // starts from the entry's angles (else upright)
    Target target;
    double end_scale_x, end_scale_y;
    double end_angle;
    bool fades;
    std::uint8_t fla_tween_kind;
    bool fla_spins; // one clockwise turn in the FLA tween
};

constexpr double kStretch = -1.0;

constexpr SingleTween kSingleTweens[] = {
    /* Fall Away  */ {kMove | kScale | kAlpha, false, Target::kTextCentre, 0.01, 0.01, 0, true, 2, false},
    /* Helicopter */ {kMove | kScale | kRotate | kAlpha, false, Target::kTextCentre, 10.0, 10.0, 359, true, 6, true},
    /* Scale Away */ {kScale | kAlpha, true, Target::kInPlace, 0.01, 0.01, 0, true, 2, false},
    /* Slide Away */ {kScale | kAlpha, true, Target::kInPlace, kStretch, 0.0, 0, true, 2, false},
    /* Slide Down */ {kScale, false, Target::kInPlace, 1.0, 0.01, 0, false, 2, false},
};

} // namespace

SingleTweenExitEffect::SingleTweenExitEffect(Kind kind, const wchar_t* display_name)
    : kind_(kind)
{
    control_base = 100;
    SetName(display_name, true);
    InitDefaults();
}

const FxParamTable* SingleTweenExitEffect::Params() const
{
    static const FxParamRow kSpeed = FxSpeedRow("speed", 1000, FxField<&SingleTweenExitEffect::speed>());
    // Only "Slide Away" shows and saves its stretch.
    static const FxParamRow stretch_rows[] = {
        kSpeed,
        FxStretchRow(FxField<&SingleTweenExitEffect::out_stretch>(), 3.0),
    };
    static const FxParamRow plain_rows[] = {kSpeed};
    static const FxParamTable stretching = FxExitParams(stretch_rows);
    static const FxParamTable plain = FxExitParams(plain_rows);
    return kind_ == kSlideAway ? &stretching : &plain;
}

std::uint32_t SingleTweenExitEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t SingleTweenExitEffect::UnitMs() const { return fxlimits::NonNegative(speed); }

FxTrack SingleTweenExitEffect::ExitTrack(const PlacedUnit& state, FxForm form) const
{
    const SingleTween& row = kSingleTweens[kind_];
    FxState end = Position(state);
    if (row.target == Target::kTextCentre) {
        // The centre of the text's box, each half truncated toward zero.
        end.x = unit_bounds.left + (unit_bounds.right - unit_bounds.left) / 2;
        end.y = unit_bounds.top + (unit_bounds.bottom - unit_bounds.top) / 2;
    }
    end.scale_x = row.end_scale_x == kStretch ? out_stretch : row.end_scale_x;
    end.scale_y = row.end_scale_y;
    end.alpha = row.fades ? 0.0 : 1.0;
    const FxState start = row.recorded_angles ? Recorded(state) : Position(state);
    const std::int64_t frames = static_cast<std::int64_t>(UnitFrames()) - 1;
    if (form == FxForm::kFla) {
        return {
            .start = start,
            .steps = {{.frames = frames,
                .to = end,
                .tween_kind = row.fla_tween_kind,
                .rotation = static_cast<std::uint8_t>(row.fla_spins ? 1 : 0),
                .rotation_count = static_cast<std::uint16_t>(row.fla_spins ? 1 : 0)}},
            .remove_frame = 0,
        };
    }
    // The run starts from the entry's scales, and from its angles where the
    // letter keeps them.
    FxState from = start;
    from.scale_x = state.scale_x;
    from.scale_y = state.scale_y;
    end.angle0 = end.angle1 = row.end_angle;
    return {
        .start = start,
        .steps = {{.frames = frames, .flags = row.flags, .to = end, .from = from}},
        .remove_frame = 0,
    };
}
