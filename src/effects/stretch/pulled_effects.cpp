#include "effects/stretch/pulled_effects.h"

using namespace fxtable;

namespace {

struct PulledRow {
    const wchar_t* name;
    const wchar_t* symbol_prefix;
    double side; // the start's side: 1 right of the place, -1 left
};

constexpr PulledRow kWays[] = {
    {L"Pulled Left", L"PulledLeft_FX", 1},
    {L"Pulled Right", L"PulledRight_FX", -1},
};

} // namespace

PulledEffect::PulledEffect(Way way)
    : way_(way)
{
    SetName(kWays[way_].name, true);
    symbol_prefix = kWays[way_].symbol_prefix;
    InitDefaults();
}

const FxParamTable* PulledEffect::Params() const
{
    // The pull is typed with decimals, a point or a comma (digits alone
    // would turn "2,5" into 25); a value from a file is held where the
    // letter's width stays within a 16.16 matrix term and its offset far
    // inside 32 bits. A negative one mirrors the letter and starts it on
    // the other side.
    static const FxParamRow rows[] = {
        SpeedRow(1000),
        {.attribute = "pull_amount",
            .field = FxField<&PulledEffect::pull_amount>(),
            .kind = FxParamKind::kDouble,
            .default_value = 10.0,
            .min_value = -1000,
            .max_value = 1000,
            .label = L"Pull:",
            .label_width = 35,
            .field_width = 40,
            .key_filter = 6},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

FxTable PulledEffect::Tracks(Form) const
{
    const auto x0 = static_cast<std::int32_t>(T(kWays[way_].side * Em() * (0.5 * pull_amount)));
    // The document's tween is of kind 6.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.x = x0, .scale_x = pull_amount, .alpha = 0.0},
                .steps = {{.frames = F(), .flags = kMove | kScale | kAlpha, .tween_kind = 6}},
            }}};
}
