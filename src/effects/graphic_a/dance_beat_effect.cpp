#include "effects/graphic_a/dance_beat_effect.h"

#include "animation/fx_padded_clip.h"

namespace {

constexpr double kLow = 0.9; // the rest of the beat
constexpr double kDip = 0.6; // its last frame

} // namespace

DanceBeatEffect::DanceBeatEffect()
{
    SetName(L"Dance Beat", true);
    InitDefaults();
}

const FxParamTable* DanceBeatEffect::Params() const
{
    static const FxParamRow rows[] = {SpeedRow(400, 0)};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = text_fx::kWord};
    return &table;
}

std::vector<FxSymbol> DanceBeatEffect::Symbols()
{
    return {FxSymbol::StyleLetter(&letter_clip_id),
        fxsymbols::PaddedClip(*this, &effect_clip_id, L"DanceBeat_FX%u", [this](Form form) { return Tracks(form); },
            {.empty_first_layer = true})};
}

FxTable DanceBeatEffect::Tracks(Form form) const
{
    const std::int64_t u = F();
    const std::int64_t a = u / 3;
    const FxState low{.scale_x = kLow, .scale_y = kLow};
    const FxState dip{.scale_x = kDip, .scale_y = kDip};
    FxTrack t = fxtable::PlainLetterTrack(letter_clip_id);
    // A beat of no frames shows the letter still at full size.
    if (u > 0 && form == Form::kSwf) {
        // With a = 0 both moves of the first third fall into the placement's frame.
        t.moves_with_placement = a == 0;
        t.steps = {
            {.kind = FxStep::Kind::kHold, .frames = a - 1},
            {.kind = FxStep::Kind::kJump, .to = low},
            {.kind = FxStep::Kind::kHold, .frames = u - a - 1},
            {.kind = FxStep::Kind::kJump, .to = dip},
        };
        if (a == 0)
            t.steps.erase(t.steps.begin());
    } else if (u > 0) {
        // Keyframes of a, u - a and one frame, none of them tweened.
        t.steps = {
            {.kind = FxStep::Kind::kHold, .frames = a},
            {.kind = FxStep::Kind::kHold, .frames = u - a, .from = low, .named = true},
            {.kind = FxStep::Kind::kTween, .frames = 0, .to = dip},
        };
    }
    return {.tracks = {t}, .stop = FxTable::Stop::kNone};
}
