/*
 * Turns a unit while it fades, and for the travelling variant also shrinks it and moves it to an
 * end point. The travels_ flag set by the constructor selects both the parameter table and the
 * motion. For the FLA, ExitTrack emits one tween and leaves the turning to its rotation settings.
 * For the movie it adds up position, scale, angle and alpha frame by frame and emits a jump step
 * for each frame.
 */
#include "effects/exit/spin_exit_effect.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "animation/fx_limits.h"
#include "swf/swf_units.h"

namespace {

// The angle in whole degrees within one turn, truncated toward zero.
std::int32_t WholeDegrees(double angle)
{
    // The comparison is negated so that NaN is caught here as well, since casting NaN or an
    // out-of-range double to an integer is undefined. The result in that case is -128.
    if (!(angle > -2147483648.0))
        return std::numeric_limits<std::int32_t>::min() % 360;
    // Angles from INT32_MAX upwards end here and give 127.
    if (!(angle < 2147483647.0))
        return std::numeric_limits<std::int32_t>::max() % 360;
    // The remainder keeps the sign of the angle: -370.5 is cut to -370 and gives -10.
    return static_cast<std::int32_t>(angle) % 360;
}

} // namespace

SpinExitEffect::SpinExitEffect(bool travels, const wchar_t* display_name)
    : travels_(travels)
{
    SetName(display_name, true);
    InitDefaults();
}

const FxParamTable* SpinExitEffect::Params() const
{
    static const FxParamRow kSpeed = FxSpeedRow("speed", 2000, FxField<&SpinExitEffect::speed>());
    static const FxParamRow kRotateCount = {.attribute = "rotate_count",
        .field = FxField<&SpinExitEffect::rotate_count>(),
        .default_value = 1,
        .label = L"Rotate:",
        .label_width = 40,
        .field_width = 25,
        .key_filter = kFilterDigits};
    // The label names the opposite sense of the field, hence the inverted flag: the default 1
    // means clockwise.
    static const FxParamRow kRotateCw = {.attribute = "rotate_cw",
        .field = FxField<&SpinExitEffect::rotate_cw>(),
        .kind = FxParamKind::kBool,
        .default_value = 1,
        .min_value = 0,
        .max_value = 1,
        .label = L"Counter-Clockwise",
        .label_width = 150,
        .same_row = true,
        .inverted = true};
    static const FxParamRow kEndX = {.attribute = "end_x",
        .field = FxField<&SpinExitEffect::end_x>(),
        .default_value = 100,
        .label = L"End X:",
        .label_width = 45,
        .field_width = 40,
        .key_filter = kFilterSignedInteger,
        .typed_min = -kFxTypedPixels,
        .typed_max = kFxTypedPixels};
    static const FxParamRow kEndY = {.attribute = "end_y",
        .field = FxField<&SpinExitEffect::end_y>(),
        .default_value = -100,
        .label = L"End Y:",
        .label_width = 45,
        .field_width = 40,
        .key_filter = kFilterSignedInteger,
        .same_row = true,
        .typed_min = -kFxTypedPixels,
        .typed_max = kFxTypedPixels};
    // Saved in this order; "Spin Out" has no end point.
    static const FxParamRow away_rows[] = {kSpeed, kRotateCount, kRotateCw, kEndX, kEndY};
    static const FxParamRow out_rows[] = {kSpeed, kRotateCount, kRotateCw};
    // The panel shows the turn first, the speed below it.
    static constexpr std::uint8_t kPanelOrder[] = {1, 2, 0, 3, 4};
    static const FxParamTable away{.rows = away_rows,
        .panel_order = kPanelOrder,
        .first_control_id = 6100,
        .default_apply_delay = 500,
        .default_apply = kLetter};
    static const FxParamTable out{.rows = out_rows,
        .panel_order = kPanelOrder,
        .first_control_id = 6100,
        .default_apply_delay = 500,
        .default_apply = kLetter};
    return travels_ ? &away : &out;
}

std::uint32_t SpinExitEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t SpinExitEffect::UnitMs() const { return fxlimits::NonNegative(speed); }

FxTrack SpinExitEffect::ExitTrack(const PlacedUnit& state, FxForm form) const
{
    // Multiplying by 20.0 works in double, so a large pixel value can't overflow an integer before
    // ToTwips. Only the FLA branch uses ex and ey; the movie derives its steps from the end point
    // again below.
    const std::int32_t ex = swfunits::ToTwips(end_x * 20.0);
    const std::int32_t ey = swfunits::ToTwips(end_y * 20.0);
    FxTrack track = {.start = Position(state)};
    if (form == FxForm::kFla) {
        // The symbol turns by the tween's rotation; its letter stays on.
        FxState end = travels_ ? FxState{.x = ex, .y = ey, .scale_x = 0.1, .scale_y = 0.1} : Position(state);
        end.alpha = 0.0;
        // The rotation count is a 16-bit field, so the clamp keeps the cast from wrapping: 70000
        // becomes 65535 and a negative count becomes 0.
        track.steps = {{.frames = UnitFrames(),
            .to = end,
            .tween_kind = 6,
            .rotation = static_cast<std::uint8_t>(rotate_cw ? 1 : 2),
            .rotation_count = static_cast<std::uint16_t>(std::clamp(rotate_count, 0, 65535))}};
        track.fla_colour = travels_ ? FxFlaColour::kPlain : FxFlaColour::kTransform;
        return track;
    }
    // An exit of no frames still ends gone: it gets the one frame of the
    // final state, as a one-frame exit would.
    const std::int64_t f = std::max<std::int64_t>(UnitFrames(), 1);
    const double inv = 1.0 / static_cast<double>(f);
    // Degrees per frame: one clockwise turn over 24 frames gives 15. A negative count reverses the
    // sense here.
    const double step = (rotate_cw ? 1.0 : -1.0) * rotate_count * 360.0 / static_cast<double>(f);
    // The step is a whole number of twips, and its rounding is repeated in each frame. A distance
    // of 2000 twips over 24 frames would need 83 1/3 a frame, so the last frame can miss the end
    // point by a few twips.
    const std::int32_t dx = swfunits::ToTwips((end_x * 20.0 - state.x) / static_cast<double>(f));
    const std::int32_t dy = swfunits::ToTwips((end_y * 20.0 - state.y) / static_cast<double>(f));
    double scale = 1.0, alpha = 1.0, angle = 0.0;
    // The sums are 64-bit because repeated steps could leave the 32-bit range before ToTwips
    // narrows them.
    std::int64_t x = state.x, y = state.y;
    for (std::int64_t i = 0; i < f; ++i) {
        if (travels_) {
            scale -= inv;
            x += dx;
            y += dy;
        }
        // Subtracting 1/f repeatedly can end slightly below zero through rounding, so alpha is
        // held at 0.
        alpha = std::max(0.0, alpha - inv);
        angle += step;
        // Only the emitted angle is cut to whole degrees; the running sum keeps its fraction, so
        // the error doesn't build up. At 7.5 degrees a frame the angles are 7, 15, 22, 30.
        const double turn = WholeDegrees(angle);
        track.steps.push_back({.kind = FxStep::Kind::kJump,
            .to = {.x = swfunits::ToTwips(static_cast<double>(x)),
                .y = swfunits::ToTwips(static_cast<double>(y)),
                .scale_x = scale,
                .scale_y = scale,
                .angle0 = turn,
                .angle1 = turn,
                .alpha = alpha},
            .matrix = FxMatrix::kScale,
            .colour = FxColour::kAlphaMultiplier});
    }
    return track;
}
