#include "effects/motion/shocked_effects.h"

#include <algorithm>
#include <limits>

using namespace fxtable;

namespace {

// The phases of a flight of n frames (or milliseconds): the rebounds a and
// b and the after-shocks' flight c.
struct Phases {
    std::int64_t n, a, b, c;
    explicit Phases(std::int64_t total)
        : n(total)
        , a(T(0.3 * static_cast<double>(total)))
        , b(T(0.2 * static_cast<double>(total)))
        , c(T(0.6 * static_cast<double>(total)))
    {
    }
    // Where the unit comes to rest, or where the last after-shock is gone.
    std::int64_t End() const { return std::max(n + 3 * a + 2 * b, n + 2 * a + c + 1); }
};

std::uint32_t Clamp32(std::int64_t value)
{
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

ShockedLeftEffect::ShockedLeftEffect()
{
    SetName(L"Shocked Left", true);
    InitDefaults();
}

ShockedRightEffect::ShockedRightEffect()
{
    side_ = 1;
    SetName(L"Shocked Right", true);
    InitDefaults();
}

const FxParamTable* ShockedEffect::Params() const
{
    static const FxParamRow rows[] = {SpeedRow(500, 0)};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLine};
    return &table;
}

std::uint32_t ShockedEffect::UnitFrames() const { return Clamp32(Phases(F()).End()); }

// The same measure taken of the milliseconds, so its "+ 1" is a millisecond.
std::uint32_t ShockedEffect::UnitMs() const { return Clamp32(Phases(std::max(speed, 0)).End()); }

FxTable ShockedEffect::Tracks(Form form) const
{
    const Phases p(F());
    const std::int64_t u = p.End();
    const double s = T(side_ * 20 * PointSize() * 0.7);
    const auto S = static_cast<std::int32_t>(s);
    const auto G = static_cast<std::int32_t>(T(s * 2.2));
    const auto Q = static_cast<std::int32_t>(T(s * 0.4));
    const auto R = static_cast<std::int32_t>(T(s * 0.25));
    const std::int32_t x0 = -side_ * StageWidth();

    FxTrack unit{
        .depth = 4,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.x = x0, .alpha = 0.0},
        .steps = {{.frames = p.n, .flags = kMove | kAlpha, .to = {.x = S}, .tween_kind = 0},
            {.frames = p.a, .flags = kMove, .to = {.x = -S}, .tween_kind = 0},
            {.frames = p.a, .flags = kMove, .to = {.x = Q}, .tween_kind = 0},
            {.frames = p.a, .flags = kMove, .to = {.x = -R}, .tween_kind = 0},
            {.frames = p.b, .flags = kMove, .to = {.x = R}, .tween_kind = 0},
            {.frames = p.b, .flags = kMove, .to = {}, .tween_kind = 0}},
        .fla_colour = FxFlaColour::kPlain,
    };
    FxTable clip{.stop = FxTable::Stop::kNone, .end_frame = u};
    // The after-shocks leave at the first three turning points and fly on
    // the way the unit was moving; each takes the letter where it is placed.
    const struct {
        const wchar_t* name;
        std::int64_t at;
        std::int32_t x, to;
    } shocks[] = {
        {L"shock1", p.n, S, S + G},
        {L"shock2", p.n + p.a, -S, -S - G},
        {L"shock3", p.n + 2 * p.a, Q, Q + G},
    };
    std::uint16_t depth = 1;
    for (const auto& shock : shocks) {
        FxTrack copy{
            .depth = depth++,
            .character = letter_clip_id,
            .name = shock.name,
            .start_frame = shock.at,
            .start = {.x = shock.x, .alpha = 0.7},
            .steps = {{.frames = p.c, .flags = kMove | kAlpha, .to = {.x = shock.to, .alpha = 0.0}, .tween_kind = 0}},
            .letter = FxTrack::Letter::kCopy,
            .fla_colour = FxFlaColour::kPlain,
            .fla_hold = false,
        };
        if (form == Form::kSwf)
            copy.remove_frame = shock.at + p.c + 1;
        clip.tracks.push_back(copy);
    }
    // The unit's tags lead each frame of the clip; the document lists the
    // after-shocks' layers first.
    if (form == Form::kSwf)
        clip.tracks.insert(clip.tracks.begin(), unit);
    else
        clip.tracks.push_back(unit);
    // "stop();" on a layer of its own, after everything in the clip.
    FxTrack stop{.start_frame = u, .end = {.stop = true}};
    stop.fla_hold = false;
    clip.tracks.push_back(stop);
    return clip;
}
