#include "effects/stretch/frequency_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

// The heights the letter pulses through, in order.
constexpr double kHeights[] = {3.0, 1.5, 0.1, 0.3, 0.7, 0.3, 0.1, 1.0, 1.5, 2.0, 1.5, 1.0, 0.1, 0.5, 1.3, 1.9, 2.5, 2.2,
    1.5, 0.8, 0.1, 0.5, 1.1, 1.4, 2.0, 2.4, 2.6, 3.6, 4.0, 3.8, 3.0, 2.0, 1.0};

} // namespace

FrequencyEffect::FrequencyEffect()
{
    SetName(L"Frequency", true);
    InitDefaults();
}

const FxParamTable* FrequencyEffect::Params() const
{
    // The scale is held where every height stays within a 16.16 matrix
    // term; a negative one turns the letter upside down.
    static const FxParamRow rows[] = {
        SpeedRow(200),
        {.attribute = "frequency_scale",
            .field = FxField<&FrequencyEffect::frequency_scale>(),
            .kind = FxParamKind::kDouble,
            .default_value = 1.0,
            .min_value = -1000,
            .max_value = 1000,
            .label = L"Scale:",
            .label_width = 40,
            .field_width = 40,
            .key_filter = 6},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t FrequencyEffect::UnitFrames() const { return fxlimits::Mul(34, F()); }

FxTable FrequencyEffect::Tracks(Form form) const
{
    const std::int64_t n = F();
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .place_matrix = FxMatrix::kNone,
    };
    for (double height : kHeights)
        letter.steps.push_back({.frames = n, .flags = kScale, .to = {.scale_y = height * frequency_scale}});
    // The movie snaps back to the normal height in one frame and stops on
    // the next; the document tweens back over a speed of its own.
    if (form == Form::kFla) {
        letter.steps.push_back({.frames = n, .flags = kScale});
        return {.tracks = {letter}};
    }
    letter.steps.push_back({.kind = FxStep::Kind::kJump, .matrix = FxMatrix::kScale});
    return {.tracks = {letter}, .swf_stop_delay = 1};
}
