#include "effects/motion/dimension_effect.h"

using namespace fxtable;

namespace {

// The shadows, outermost last: how far out each starts its diamond (of an
// em), its scale and alpha, and its leg (of an em).
constexpr struct {
    const wchar_t* name;
    double offset;
    double scale;
    double alpha;
    double leg;
} kShadows[] = {
    {L"shadow1ltr", 0.02, 1.2, 0.5, 1.1},
    {L"shadow2ltr", 0.05, 1.4, 0.4, 1.2},
    {L"shadow3ltr", 0.07, 1.6, 0.3, 1.3},
    {L"shadow4ltr", 0.11, 1.8, 0.2, 1.4},
};

} // namespace

DimensionEffect::DimensionEffect()
{
    SetName(L"Dimension", true);
    InitDefaults();
}

const FxParamTable* DimensionEffect::Params() const
{
    static const FxParamRow rows[] = {SpeedRow(500, 0)};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

FxTable DimensionEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const std::int32_t h = Em();
    const bool fla = form == Form::kFla;
    // The letter waits a leg, goes round in four and waits a leg; in the
    // document its first wait is a tween keyframe and its last keyframe
    // lasts to the end. The clip stops one frame after the last wait,
    // before the shadows are taken away.
    FxTrack letter{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .place_matrix = FxMatrix::kNone,
    };
    if (fla)
        letter.steps.push_back({.frames = f, .tween_kind = 0});
    else
        letter.steps.push_back({.kind = FxStep::Kind::kHold, .frames = f});
    for (const FxState& to : {FxState{.x = -h}, FxState{.y = h}, FxState{.x = h}, FxState{}})
        letter.steps.push_back({.frames = f, .flags = kMove, .to = to, .tween_kind = 0});
    if (!fla) {
        letter.steps.push_back({.kind = FxStep::Kind::kHold, .frames = f + 1});
        letter.end.stop = true;
    }
    FxTable clip{.tracks = {letter}, .stop = fla ? FxTable::Stop::kAtEnd : FxTable::Stop::kNone};

    const std::int64_t gone = 6 * f + 1;
    for (std::size_t j = 0; j < std::size(kShadows); ++j) {
        const auto& row = kShadows[j];
        const double s = row.scale;
        const double a = row.alpha;
        const double d = h * row.leg;
        const std::int32_t o = static_cast<std::int32_t>(T(h * row.offset));
        const std::int32_t p4 = static_cast<std::int32_t>(T(o + d));
        auto at = [&](std::int64_t x, std::int64_t y) {
            return FxState{.x = static_cast<std::int32_t>(x),
                .y = static_cast<std::int32_t>(y),
                .scale_x = s,
                .scale_y = s,
                .alpha = a};
        };
        FxTrack shadow{
            .depth = static_cast<std::uint16_t>(j + 2),
            .character = letter_clip_id,
            .name = row.name,
            .start = {.alpha = a},
            .steps = {{.frames = f, .flags = kMove | kScale, .to = at(-o, 0)},
                {.frames = f, .flags = kMove | kScale, .to = at(T(-o - d), 0), .tween_kind = 0},
                {.frames = f, .flags = kMove | kScale, .to = at(0, T(d)), .tween_kind = 0},
                {.frames = f, .flags = kMove | kScale, .to = at(p4, 0), .tween_kind = 0},
                {.frames = f, .flags = kMove | kScale, .to = at(T(p4 - d), 0), .tween_kind = 0},
                {.frames = f, .flags = kMove | kScale, .to = {.alpha = a}}},
            .remove_frame = gone,
            .place_matrix = FxMatrix::kNone,
            .letter = FxTrack::Letter::kCopy,
            .fla_colour = FxFlaColour::kPlain,
            .fla_hold = false,
        };
        // In the document only the outermost shadow's layer goes on to the
        // frame that carries "stop();".
        if (fla && j + 1 < std::size(kShadows))
            shadow.remove_frame = -1;
        clip.tracks.push_back(shadow);
    }
    return clip;
}
