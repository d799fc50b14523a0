#include "effects/stretch/funnel_effects.h"

using namespace fxtable;

namespace {

// Where each member starts, in units of the distance (along its way) and
// of the shift (across it), and which way it is stretched.
struct FunnelRow {
    const wchar_t* name;
    const wchar_t* symbol_prefix;
    std::int32_t x_by_distance, y_by_distance;
    bool wide; // ten times as wide; ten times as tall otherwise
};

constexpr FunnelRow kWays[] = {
    {L"Funnel Down", L"FunnelDown_FX", 0, -1, true},
    {L"Funnel Up", L"FunnelUp_FX", 0, 1, true},
    {L"Funnel Left", L"FunnelLeft_FX", 1, 0, false},
    {L"Funnel Right", L"FunnelRight_FX", -1, 0, false},
};

} // namespace

FunnelEffect::FunnelEffect(Way way)
    : way_(way)
{
    SetName(kWays[way_].name, true);
    symbol_prefix = kWays[way_].symbol_prefix;
    InitDefaults();
}

const FxParamTable* FunnelEffect::Params() const
{
    // The distance takes digits only, the shift a sign as well; values from
    // files are held where their twips stay far inside 32 bits.
    static const FxParamRow rows[] = {
        SpeedRow(1000),
        FxDistanceRow(FxField<&FunnelEffect::distance>(), 100, 40, 4),
        {.attribute = "start_at",
            .field = FxField<&FunnelEffect::start_at>(),
            .default_value = 0,
            .min_value = -100000,
            .max_value = 100000,
            .label = L"Start At:",
            .label_width = 40,
            .field_width = 40,
            .key_filter = 3,
            .same_row = true},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

FxTable FunnelEffect::Tracks(Form) const
{
    const FunnelRow& row = kWays[way_];
    const std::int32_t along = 20 * distance;
    const std::int32_t across = 20 * start_at;
    FxState start{.alpha = 0.0};
    if (row.wide) {
        start.x = across;
        start.y = row.y_by_distance * along;
        start.scale_x = 10.0;
    } else {
        start.x = row.x_by_distance * along;
        start.y = across;
        start.scale_y = 10.0;
    }
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = start,
                .steps = {{.frames = F(), .flags = kMove | kScale | kAlpha}},
            }}};
}
