#include "effects/graphic_b/mirror_effect.h"

MirrorEffect::MirrorEffect()
{
    uses_letter_clip = 1;
    SetName(L"Mirror", true);
    InitDefaults();
}

const FxParamTable* MirrorEffect::Params() const
{
    // No values of its own: the panel shows the base rows alone.
    static const FxParamTable table{.rows = {}, .default_apply_delay = 200, .default_apply = text_fx::kLetter};
    return &table;
}

FxTable MirrorEffect::Tracks(Form) const
{
    // The reflection is a copy of the letter with a name of its own, flipped
    // top to bottom about the letter's origin, then moved one em down; its
    // frame holds the Stop. The document sets its alpha on the instance.
    return {.tracks = {{
                           .character = letter_clip_id,
                           .name = L"ltr",
                           .layer_name = L"Letter",
                           .place_matrix = FxMatrix::kNone,
                       },
                {
                    .depth = 2,
                    .character = letter_clip_id,
                    .name = L"mirrorltr",
                    .start = {.y = Em(), .angle1 = 180.0, .alpha = 0.4},
                    .end = {.stop = true},
                    .letter = FxTrack::Letter::kCopy,
                    .fla_colour = FxFlaColour::kPlain,
                }},
        .stop = FxTable::Stop::kNone};
}
