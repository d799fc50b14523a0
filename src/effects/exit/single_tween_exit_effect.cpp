#include "effects/exit/single_tween_exit_effect.h"

#include <cstdint>

#include "animation/fx_exit_unit.h"
#include "ui/edit_text.h"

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
constexpr std::uint32_t kMove = TweenRecord::kMove, kScale = TweenRecord::kScale, kRotate = TweenRecord::kRotate,
                        kAlpha = TweenRecord::kAlpha;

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

text_fx* FallAwayEffect::Clone() const
{
    auto* copy = new FallAwayEffect;
    copy->CopyFrom(this);
    return copy;
}

text_fx* HelicopterEffect::Clone() const
{
    auto* copy = new HelicopterEffect;
    copy->CopyFrom(this);
    return copy;
}

text_fx* ScaleAwayEffect::Clone() const
{
    auto* copy = new ScaleAwayEffect;
    copy->CopyFrom(this);
    return copy;
}

text_fx* SlideAwayEffect::Clone() const
{
    auto* copy = new SlideAwayEffect;
    copy->CopyFrom(this);
    return copy;
}

text_fx* SlideDownEffect::Clone() const
{
    auto* copy = new SlideDownEffect;
    copy->CopyFrom(this);
    return copy;
}

const FxParamTable* SingleTweenExitEffect::Params() const
{
    static const FxParamRow kSpeed = FxSpeedRow("speed", 1000, FxField<&SingleTweenExitEffect::speed>());
    // Only "Slide Away" shows and saves its stretch.
    static const FxParamRow stretch_rows[] = {
        kSpeed,
        {.attribute = "out_stretch",
            .field = FxField<&SingleTweenExitEffect::out_stretch>(),
            .kind = FxParamKind::kDouble,
            .default_value = 3.0,
            .min_value = -1e6,
            .max_value = 1e6,
            .label = L"Stretch:",
            .label_width = 40,
            .field_width = 50,
            .key_filter = kFilterUnsignedDecimal},
    };
    static const FxParamRow plain_rows[] = {kSpeed};
    static const FxParamTable stretching{
        .rows = stretch_rows, .first_control_id = 6100, .default_apply_delay = 200, .default_apply = kLetter};
    static const FxParamTable plain{
        .rows = plain_rows, .first_control_id = 6100, .default_apply_delay = 200, .default_apply = kLetter};
    return kind_ == kSlideAway ? &stretching : &plain;
}

std::uint32_t SingleTweenExitEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t SingleTweenExitEffect::UnitMs() const { return speed < 0 ? 0 : static_cast<std::uint32_t>(speed); }

TweenRecord SingleTweenExitEffect::Record(const PlacedUnit& state) const
{
    const SingleTween& row = kSingleTweens[kind_];
    TweenRecord r;
    r.flags = row.flags;
    r.start_x = r.end_x = state.x;
    r.start_y = r.end_y = state.y;
    if (row.target == Target::kTextCentre) {
        // The centre of the text's box, each half truncated toward zero.
        r.end_x = unit_bounds.left + (unit_bounds.right - unit_bounds.left) / 2;
        r.end_y = unit_bounds.top + (unit_bounds.bottom - unit_bounds.top) / 2;
    }
    r.start_scale_x = state.scale_x;
    r.start_scale_y = state.scale_y;
    r.end_scale_x = row.end_scale_x == kStretch ? out_stretch : row.end_scale_x;
    r.end_scale_y = row.end_scale_y;
    if (row.recorded_angles) {
        r.start_angle0 = state.angle0;
        r.start_angle1 = state.angle1;
    }
    r.end_angle0 = r.end_angle1 = row.end_angle;
    if (row.fades)
        r.end_mult[3] = 0.0;
    return r;
}

void SingleTweenExitEffect::PlaceOutUnitSwf(
    std::uint32_t index, TextUnit* unit, PlacedUnit* state, std::uint16_t*, std::uint16_t*)
{
    if (!unit || !state)
        return;
    const SingleTween& row = kSingleTweens[kind_];
    fxexit::ReplaceLetterSwf(*this, index, *unit, *state,
        row.recorded_angles ? fxexit::Replacement::kFullMatrix : fxexit::Replacement::kTranslate);
    std::uint32_t frame = unit->start;
    fxexit::TweenUnit(*this, *unit, Record(*state), &frame, static_cast<std::int32_t>(UnitFrames()) - 1, 0);
    fxexit::RemoveUnitAt(*this, *unit, frame);
}

void SingleTweenExitEffect::PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* state)
{
    if (!unit || !state)
        return;
    const SingleTween& row = kSingleTweens[kind_];
    const TweenRecord r = Record(*state);
    std::vector<fxexit::ExitKeyframe> keys(3);
    fxexit::ExitKeyframe& exit = keys[0];
    exit.frames = static_cast<std::int64_t>(UnitFrames()) - 1;
    exit.tween = true;
    exit.tween_kind = row.fla_tween_kind;
    if (row.fla_spins) {
        exit.rotation = 1;
        exit.rotation_count = 1;
    }
    exit.named = true;
    exit.x = state->x;
    exit.y = state->y;
    if (row.recorded_angles)
        exit.matrix = MakeFlaMatrix(state->x, state->y, state->scale_x, state->scale_y, state->angle0, state->angle1);
    fxexit::ExitKeyframe& end = keys[1];
    end.x = r.end_x;
    end.y = r.end_y;
    end.matrix = MakeFlaMatrix(r.end_x, r.end_y, r.end_scale_x, r.end_scale_y, 0, 0);
    if (row.fades)
        end.fade = fxexit::Fade::kTransform;
    keys[2].empty = true;
    fxexit::AddExitKeyframesFla(*this, index, *unit, *state, keys);
}
