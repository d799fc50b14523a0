#include "effects/cyber_wave/scan_effects.h"

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

struct ScanRow {
    const wchar_t* name;
    const wchar_t* symbol_prefix;
    const wchar_t* beam_name;
    std::uint32_t units; // the unit's length in speeds
};

const ScanRow kKinds[] = {
    {L"Scan", L"Scan_FX", L"Scan_Beam%u", 1},
    {L"Scan 2", L"Scan2_FX", L"Scan2_Beam%u", 2},
};

// The beam at a height, in every frame a tenth of its own height.
FxState BeamAt(std::int32_t y, double alpha) { return {.y = y, .scale_y = 0.1, .alpha = alpha}; }

} // namespace

ScanBase::ScanBase(Kind kind)
    : kind_(kind)
{
    SetName(kKinds[kind_].name, true);
    InitDefaults();
}

const FxParamTable* ScanBase::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(1000),
        FxColorRow("scan_color", FxField<&ScanBase::scan_color>(), 0xFFFFFFFF),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t ScanBase::UnitFrames() const { return fxlimits::Mul(kKinds[kind_].units, F()); }

std::uint32_t ScanBase::UnitMs() const { return SpeedTimes(kKinds[kind_].units); }

const wchar_t* ScanBase::SymbolPrefix() const { return kKinds[kind_].symbol_prefix; }

std::vector<FxSymbol> ScanBase::Symbols()
{
    // The beam comes before the letter clip.
    const ScanRow& row = kKinds[kind_];
    return {
        fxdisc::Symbol(*this, &beam_id, row.beam_name, [this](Form form) { return Beam(form); }),
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id,
            .fla_name = std::wstring(row.symbol_prefix) + L"%u",
            .table = [this](Form form) { return Tracks(form); }},
    };
}

FxRadialDisc ScanBase::Beam(Form form) const
{
    // One and a half ems; the document draws twice the radius with the
    // same gradient.
    const std::int32_t r = static_cast<std::int32_t>(T(20 * PointSize() * 1.5));
    const std::int32_t r2 = static_cast<std::int32_t>(T(40 * PointSize() * 1.5));
    return {.radius = form == Form::kSwf ? r : r2,
        .gradient_size = form == Form::kSwf ? 2 * r : r2,
        .stops = {{.ratio = 0, .colour = FxRgb::Of(scan_color)}, {.ratio = 255, .alpha = 0}}};
}

FxTable ScanBase::Tracks(Form form) const
{
    const std::int64_t n = F();
    const std::int64_t h = n >> 1;
    const std::int64_t k = n - h;
    const std::int32_t d = static_cast<std::int32_t>(T(20 * PointSize() * 0.6));
    const bool swf = form == Form::kSwf;
    constexpr std::uint32_t kSweep = kMove | kScale | kAlpha;
    // The letter only fades; the document's keyframes carry the tween flag
    // alone and set the alpha on the instance.
    FxTrack letter = FadingLetterTrack(letter_clip_id);
    letter.fla_colour = FxFlaColour::kPlain;
    FxTrack beam{
        .depth = 2,
        .character = beam_id,
        .start = BeamAt(-d, 0.2),
        .rest_rule = false,
        .fla_colour = FxFlaColour::kPlain,
        .fla_hold = false,
    };
    if (kind_ == kScan) {
        // Hidden for the first half, faded in over the second; the beam
        // sweeps down once and goes the frame after.
        letter.steps = {{.kind = FxStep::Kind::kHold, .frames = h},
            {.frames = k, .flags = kAlpha, .to = {.alpha = 1.0}, .tween_kind = 0}};
        beam.steps = {{.frames = h, .flags = kSweep, .to = BeamAt(0, 1.0), .tween_kind = 0},
            {.frames = k - 1, .flags = kSweep, .to = BeamAt(d, 0.0), .tween_kind = 0}};
        beam.remove_frame = swf ? 1 + h + std::max<std::int64_t>(k - 1, 0) : -1;
    } else {
        // Half in over one speed, the rest over the next; the beam sweeps
        // down, back to the middle and up while it fades, and goes in its
        // last frame.
        letter.steps = {{.frames = n, .flags = kAlpha, .to = {.alpha = 0.5}, .tween_kind = 0},
            {.frames = n, .flags = kAlpha, .to = {.alpha = 1.0}, .tween_kind = 0}};
        beam.steps = {{.frames = n, .flags = kSweep, .to = BeamAt(d, 1.0), .tween_kind = 0},
            {.frames = h, .flags = kSweep, .to = BeamAt(0, 1.0), .tween_kind = 0},
            {.frames = k - 1, .flags = kSweep, .to = BeamAt(-d, 0.0), .tween_kind = 0}};
        if (swf)
            beam.remove_frame = std::max<std::int64_t>(FxTable::LastFrame(beam), 1);
    }
    // The Stop comes a frame after the letter's last state.
    return {.tracks = {std::move(letter), std::move(beam)}, .swf_stop_delay = swf ? 1 : 0};
}
