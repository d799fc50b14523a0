#include "effects/cyber_wave/wave_effect.h"

using namespace fxtable;

namespace {

// The arc, frame by frame, relative to the letter's place: twips, and one
// angle in degrees that turns both axes.
struct WaveFrame {
    std::int32_t x, y;
    double angle;
};

constexpr WaveFrame kArc[] = {
    {-1200, 0, 0.0},
    {-1140, -120, 16.8},
    {-1040, -220, 21.3},
    {-920, -280, 14.6},
    {-800, -320, 12.3},
    {-680, -340, 5.3},
    {-560, -340, -3.0},
    {-440, -320, -10.3},
    {-320, -280, -15.6},
    {-200, -220, -19.3},
    {-100, -120, -16.1},
};

} // namespace

WaveEffect::WaveEffect()
{
    SetName(L"Wave", true);
    InitDefaults();
}

const FxParamTable* WaveEffect::Params() const
{
    // No parameters of its own: only the defaults of the shared fields.
    static const FxParamTable table{.rows = {}, .default_apply_delay = 100, .default_apply = kLetter};
    return &table;
}

FxTable WaveEffect::Tracks(Form) const
{
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.x = kArc[0].x, .y = kArc[0].y},
    };
    // One jump a frame; every keyframe of the arc names its instance.
    for (std::size_t i = 1; i < std::size(kArc); ++i) {
        const WaveFrame& f = kArc[i];
        letter.steps.push_back({.kind = FxStep::Kind::kJump,
            .to = {.x = f.x, .y = f.y, .angle0 = f.angle, .angle1 = f.angle},
            .named = true});
    }
    // The landing writes the identity with its scale pair: a run of one
    // frame would keep the rotate pair of the turned frame before it.
    letter.steps.push_back({.kind = FxStep::Kind::kJump, .matrix = FxMatrix::kScale, .named = true});
    return {.tracks = {std::move(letter)}};
}
