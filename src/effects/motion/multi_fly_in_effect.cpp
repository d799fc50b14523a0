#include "effects/motion/multi_fly_in_effect.h"

#include <algorithm>
#include <cstdint>
#include <limits>

using namespace fxtable;

namespace {

// Where each flight starts: x and y in units of F (twice the font size in
// twips), G = -1.5 F and P = -0.5 F; scales and angles.
enum Coord : std::uint8_t { kMinusF, kPlusF, kG, kMinusG, kP };

constexpr struct {
    const wchar_t* name;
    Coord x, y;
    double scale_x, scale_y;
    double angle0, angle1;
} kFlights[] = {
    {L"ltr", kMinusF, kG, 2.5, 2.5, 30, 60},
    {L"fly2ltr", kG, kMinusF, 2.5, 2.5, -30, -60},
    {L"fly3ltr", kG, kPlusF, 2.5, 2.5, 0, 45},
    {L"fly4ltr", kMinusF, kMinusG, 2.5, 2.5, 0, -45},
    {L"fly5ltr", kP, kPlusF, 3.0, 2.5, 45, 0},
    {L"fly6ltr", kP, kMinusF, 3.0, 2.5, -45, 0},
};

} // namespace

MultiFlyInEffect::MultiFlyInEffect()
{
    SetName(L"Multi Fly In", true);
    InitDefaults();
}

const FxParamTable* MultiFlyInEffect::Params() const
{
    static const FxParamRow rows[] = {SpeedRow(500, 0)};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

std::uint32_t MultiFlyInEffect::UnitFrames() const
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(6ull * F(), std::numeric_limits<std::uint32_t>::max()));
}

FxTable MultiFlyInEffect::Tracks(Form form) const
{
    const std::int64_t m = F();
    const double f = 2.0 * Em();
    const std::int32_t coord[]
        = {static_cast<std::int32_t>(-f), static_cast<std::int32_t>(f), static_cast<std::int32_t>(T(-f * 1.5)),
            static_cast<std::int32_t>(-T(-f * 1.5)), static_cast<std::int32_t>(T(-f * 0.5))};
    FxTable clip{.stop = FxTable::Stop::kNone};
    // Without flight frames no copy would ever be seen: the letter alone
    // stands at rest.
    const std::size_t flights = m > 0 ? std::size(kFlights) : 1;
    for (std::size_t i = 0; i < flights; ++i) {
        const auto& row = kFlights[i];
        const bool first = i == 0;
        // Copy k shows up one frame before the flight before it ends.
        const std::int64_t start = first ? 0 : static_cast<std::int64_t>(i) * m - 1;
        FxTrack flight{
            .depth = static_cast<std::uint16_t>(i + 1),
            .character = letter_clip_id,
            .name = row.name,
            .layer_name = first ? L"Letter" : L"",
            .start_frame = start,
            .start = {.x = coord[row.x],
                .y = coord[row.y],
                .scale_x = row.scale_x,
                .scale_y = row.scale_y,
                .angle0 = row.angle0,
                .angle1 = row.angle1,
                .alpha = 0.0},
            .steps = {{.frames = m, .easing = 100, .flags = kMove | kScale | kRotate | kAlpha, .tween_kind = 6}},
            .letter = first ? FxTrack::Letter::kNone : FxTrack::Letter::kCopy,
            .fla_colour = FxFlaColour::kPlain,
            .fla_hold = first,
        };
        // In the clip each later copy is taken away the frame after it
        // arrives; in the document its layer simply ends there.
        if (!first && form == Form::kSwf)
            flight.remove_frame = start + m + 1;
        clip.tracks.push_back(flight);
    }
    // "stop();" on a layer of its own, after every removal in the clip.
    FxTrack stop{.start_frame = static_cast<std::int64_t>(flights) * m, .end = {.stop = true}};
    stop.fla_hold = false;
    clip.tracks.push_back(stop);
    return clip;
}
