#include "effects/rotation/h_spinner_effect.h"

#include "animation/fx_padded_clip.h"

using namespace fxtable;

namespace {

// Each half turn: its frames, and the height and y-axis angle it starts
// from and ends at. Without the rotate flag a run draws every frame with
// its start angle, so a run that starts at 180 stays upside down.
struct HalfTurn {
    std::int64_t frames;
    double from_height, from_angle;
    double to_height, to_angle;
};

constexpr HalfTurn kHalfTurns[] = {
    {3, 1.0, 180, 0.01, 180},
    {4, 0.01, 0, 1.0, 0},
    {5, 1.0, 0, 0.01, 0},
    {6, 0.01, 180, 1.0, 180},
    {7, 1.0, 180, 0.01, 180},
    {8, 0.01, 0, 1.0, 0},
};

constexpr FxState Flat(double height, double angle) { return {.scale_y = height, .angle1 = angle}; }

} // namespace

HSpinnerEffect::HSpinnerEffect()
{
    SetName(L"Spinner Horizontal", true);
    InitDefaults();
}

const FxParamTable* HSpinnerEffect::Params() const { return SpeedParams<100, 100, 0>(); }

std::vector<FxSymbol> HSpinnerEffect::Symbols()
{
    return {FxSymbol::StyleLetter(&letter_clip_id),
        fxsymbols::PaddedClip(*this, &effect_clip_id, std::wstring(SymbolPrefix()) + L"%u",
            [this](Form form) { return Tracks(form); }, {.empty_first_layer = true})};
}

FxTable HSpinnerEffect::Tracks(Form) const
{
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = Flat(kHalfTurns[0].from_height, kHalfTurns[0].from_angle),
        .place_colour = FxColour::kNone,
    };
    for (const HalfTurn& turn : kHalfTurns) {
        FxStep step{.frames = turn.frames, .flags = kScale, .to = Flat(turn.to_height, turn.to_angle)};
        // The turns that flip the letter over start again from the other side.
        if (&turn != &kHalfTurns[0] && turn.from_angle != (&turn - 1)->to_angle)
            step.from = Flat(turn.from_height, turn.from_angle);
        letter.steps.push_back(step);
    }
    return {.tracks = {letter}};
}
