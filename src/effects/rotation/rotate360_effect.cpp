#include "effects/rotation/rotate360_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

// A state of the tumble: the x axis turned by angle0 and the y axis by
// angle1, both axes scaled alike, and the brightness.
struct Tumble {
    double angle0 = 0.0;
    double angle1 = 0.0;
    double scale_x = 1.0;
    double scale_y = 1.0;
    double brightness = 1.0;
};

// Each quarter's whole change, found from the state it starts in; a
// frame's step is that change divided by the quarter's frames. The first
// and last quarters turn by a fixed quarter turn; the middle two steer
// toward their end state, so the rounding of the first does not add up.
struct Quarter {
    Tumble (*change)(const Tumble& from);
};

constexpr Quarter kQuarters[] = {
    {[](const Tumble&) {
        return Tumble{-90, 90, 1.5, 1.5, -0.75};
    }},
    {[](const Tumble& at) {
        return Tumble{-180 - at.angle0, 180 - at.angle1, 4.0 - at.scale_x, 4.0 - at.scale_y, 0.75};
    }},
    {[](const Tumble& at) {
        return Tumble{at.angle0 + 90, at.angle1 - 90, 2.5 - at.scale_x, 2.5 - at.scale_y, -0.75};
    }},
    {[](const Tumble& at) {
        return Tumble{-90, 90, 1.0 - at.scale_x, 1.0 - at.scale_y, 0.75};
    }},
};

// The document's keyframes: the letter at the end of each quarter.
constexpr Tumble kKeyStates[] = {
    {-90, 90, 2.5, 2.5, 0.25},
    {180, -180, 4.0, 4.0, 1.0},
    {90, -90, 2.5, 2.5, 0.25},
    {0, 0, 1.0, 1.0, 1.0},
};

FxState At(const Tumble& t, std::int32_t x, std::int32_t y)
{
    return {.x = x,
        .y = y,
        .scale_x = t.scale_x,
        .scale_y = t.scale_y,
        .angle0 = t.angle0,
        .angle1 = t.angle1,
        .tint = t.brightness};
}

} // namespace

Rotate360Effect::Rotate360Effect()
{
    uses_letter_clip = 0;
    SetName(L"360", true);
    InitDefaults();
}

const FxParamTable* Rotate360Effect::Params() const
{
    static const FxParamRow rows[] = {FxSpeedRow("rotate_speed", 3000, FxField<&SpeedClipEffect::speed>(), 0)};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 1000, .default_apply = kLetter};
    return &table;
}

FxTable Rotate360Effect::UnitTable(
    Form form, std::uint32_t, std::uint16_t glyph, std::uint32_t start, std::int32_t x, std::int32_t y) const
{
    // Four quarters of N frames; what M leaves over (1 to 3 frames) the
    // letter spends at rest.
    const std::int64_t n = F() >> 2;
    FxTrack letter{
        .character = glyph,
        .start_frame = start,
        .start = {.x = x, .y = y},
        .place_colour = FxColour::kNone,
        .fla_colour = FxFlaColour::kTint,
    };
    if (form == Form::kFla) {
        for (const Tumble& end : kKeyStates)
            letter.steps.push_back({.frames = n, .to = At(end, x, y), .tween_kind = 6});
        return {.tracks = {letter}};
    }
    if (static_cast<std::uint64_t>(start) + 4 * static_cast<std::uint64_t>(n) > fxlimits::kMax16) {
        // Past what a sprite holds: one pause of that length, which the
        // table refuses before anything is written.
        letter.steps.push_back({.kind = FxStep::Kind::kHold, .frames = 4 * n});
        return {.tracks = {letter}};
    }
    // The movie moves the glyph every frame, each quarter's steps added to
    // the state reached so far.
    Tumble t;
    for (const Quarter& quarter : kQuarters) {
        const Tumble whole = quarter.change(t);
        const double d = static_cast<double>(n);
        const Tumble step{
            whole.angle0 / d, whole.angle1 / d, whole.scale_x / d, whole.scale_y / d, whole.brightness / d};
        for (std::int64_t i = 0; i < n; ++i) {
            t.angle0 += step.angle0;
            t.angle1 += step.angle1;
            t.scale_x += step.scale_x;
            t.scale_y += step.scale_y;
            t.brightness += step.brightness;
            letter.steps.push_back({.kind = FxStep::Kind::kJump,
                .to = At(t, x, y),
                .matrix = FxMatrix::kScaleRotate,
                .colour = FxColour::kTint});
        }
    }
    return {.tracks = {letter}};
}
