#include "effects/motion/sprint_effects.h"

#include <algorithm>
#include <limits>

using namespace fxtable;

namespace {

// side: where the copy comes from and the offsets' sign; unit_side: where
// the unit comes from; lean: angle 1 in degrees during the dash.
constexpr struct {
    const wchar_t* name;
    const wchar_t* symbol;
    std::int32_t side;
    std::int32_t unit_side;
    double lean;
} kTwins[] = {
    {L"Sprint From Left", L"SprintFromLeft_FX", -1, -1, -15},
    {L"Sprint From Right", L"SprintFromRight_FX", 1, 1, 15},
    {L"Sprint To Middle", L"SprintToMiddle_FX", -1, 1, -15},
    {L"Sprint To Middle Hang", L"SprintToMiddleHang_FX", -1, 1, 15},
};

} // namespace

void SprintEffect::Init(std::size_t twin)
{
    twin_ = twin;
    SetName(kTwins[twin].name, true);
    symbol_prefix = kTwins[twin].symbol;
    InitDefaults();
}

const FxParamTable* SprintEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(1000, 0),
        {.attribute = "bend_speed",
            .field = FxField<&SprintEffect::bend_speed>(),
            .kind = FxParamKind::kMs,
            .default_value = 300,
            .min_value = 0},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t SprintEffect::UnitFrames() const
{
    const std::int64_t frames = std::int64_t{F()} + MsToFrames(2 * std::int64_t{std::max(bend_speed, 0)});
    return static_cast<std::uint32_t>(std::min<std::int64_t>(frames, std::numeric_limits<std::uint32_t>::max()));
}

std::uint32_t SprintEffect::UnitMs() const { return Ms(std::max(speed, 0) + 2.0 * std::max(bend_speed, 0)); }

FxTable SprintEffect::Tracks(Form form) const
{
    const auto& twin = kTwins[twin_];
    const std::int64_t d1 = F();
    const std::int64_t d2 = MsToFrames(std::max(bend_speed, 0));
    const double t = twin.side * 20.0 * PointSize();
    const auto a = static_cast<std::int32_t>(T(t * 0.2));
    const auto b = static_cast<std::int32_t>(T(t * 0.1));
    const std::int32_t w = StageWidth();
    const double lean = twin.lean;
    const bool fla = form == Form::kFla;
    // The dash keeps its lean in the clip (its run does not turn) and ends
    // upright for the copy, leaning back for the unit; the document's
    // keyframes after the dash still lean the first way, so there the lean
    // turns across the first swing.
    const double copy_dash_end = fla ? lean : 0.0;
    const double unit_dash_end = fla ? lean : -lean;

    FxTrack copy{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"sprintltr",
        .layer_name = L"Sprint",
        .start = {.x = a + twin.side * w, .angle1 = lean, .alpha = 0.0},
        .steps = {{.frames = d1 + 1,
                      .easing = -80,
                      .flags = kMove | kAlpha,
                      .to = {.x = a + b, .angle1 = copy_dash_end, .alpha = 0.7},
                      .tween_kind = 0},
            {.frames = d2 - 1,
                .flags = kMove | kRotate | kAlpha,
                .to = {.x = static_cast<std::int32_t>(T(a / 2.0)) - b, .angle1 = -lean, .alpha = 0.5},
                .tween_kind = 0},
            {.frames = d2 - 2,
                .flags = kMove | kRotate | kAlpha,
                .to = {.angle1 = -lean, .alpha = 0.3},
                .tween_kind = 0}},
        .letter = FxTrack::Letter::kCopy,
        .letter_at = FxTrack::LetterAt::kBeforePlacement,
        .fla_hold = false,
    };
    FxTrack unit{
        .depth = 2,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.x = twin.unit_side * w, .angle1 = lean, .alpha = 0.0},
        .steps = {{.frames = d1 + 1,
                      .easing = -80,
                      .flags = kMove | kAlpha,
                      .to = {.x = b, .angle1 = unit_dash_end},
                      .tween_kind = 0},
            {.frames = d2 - 1, .flags = kMove | kRotate | kAlpha, .to = {.x = -b, .angle1 = -lean}, .tween_kind = 0},
            {.frames = d2 - 1, .flags = kMove | kRotate | kAlpha, .to = {}, .tween_kind = 0}},
    };
    // The copy is gone in the clip's last frame, before the unit's last
    // move and the Stop.
    if (!fla)
        copy.remove_frame = FxTable::LastFrame(unit);
    return {.tracks = {copy, unit}};
}
